// Collateral to be released by the clearing corporation for a settlement's pay-in: per client
// and scrip the sale quantity against the pool account "CUSPA" and the power-of-attorney stock
// at the firm's depositories; the shortfall is asked back from the repledged stock (the
// exchange release) or from the pool account (the CUSPA release). One query each, nothing
// written.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace unpaid {

// The firm's clearing member and trading member codes of every release request line; empty
// by default, and a request list refuses to run without them.
inline constexpr const char* kRrqMemberSetting = "Firms/RRQ_MEMBER_CODE";
inline constexpr const char* kRrqTmSetting = "Firms/RRQ_TM_CODE";

// The list of a release request run, by the first ticked box.
enum class ReleaseList { ExchWise, Cuspa, ClientWise };

struct ReleaseOptions {
    QDate payin;           // pool balances before it, repledges up to it
    QString settno;        // the sale settlement
    QString payoutSettno;  // the payout settlement
    QString npPayin;       // a further settlement whose pending pay-in is sold; optional
    QString npPayout;      // a further settlement whose pending payout counts; optional
    QDate rateDate;        // collateral prices and haircuts of this date
    bool netSaleQty = false;  // sale quantities from the last net sell import (DEMAT_ALLO1)
    bool freePoa = false;     // only free depository holdings count
    bool summary = false;     // valuation report: one line per client
    QString memberCode;       // release request lines: RRQ_MEMBER_CODE
    QString tmCode;           // release request lines: RRQ_TM_CODE
};

// Makes sure the clearing corporation's statements it values at exist (empty when never imported).
void ensureReleaseTables(Session& session);

// The LIKE pattern of a settlement: its first character, "%", its characters 3 to 6
// ("NN0512" -> "N%0512").
QString releaseSettlementPattern(const QString& settno);

// "CM Coll Release Report": the release lines valued at the collateral price and haircut of
// the rate date (or the per-client summary).
Result collateralRelease(Session& session, const ReleaseOptions& o);

// One of the three release lists. The release request (ExchWise) needs both firm codes:
// supv::Refusal naming the empty setting otherwise.
Result releaseList(Session& session, const ReleaseOptions& o, ReleaseList list);

}  // namespace unpaid
}  // namespace tamvex
