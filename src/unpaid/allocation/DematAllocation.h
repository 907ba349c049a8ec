// The unpaid securities of a settlement's pay-in date: the pool account "CUSPA" ("U" rows of
// DEMATLGR, the client in CLIENTTO) allocated to the clients into DEMAT_ALLOCATION, one line
// per settlement, client and scrip, and the "Unpaid Selling Qty" report read back from it.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/schema/OwnTable.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace unpaid {

// The installation's access code that unlocks the ledger posting of the screen; empty by
// default, and an empty code unlocks nothing.
inline constexpr const char* kAccessCodeSetting = "Firms/UnpaidPostingAccessCode";

// Makes sure the screen's own table (kDematAllocation of the securities tables) has its layout.
void ensureUnpaidTables(Session& session);

// "NN2412" -> "NN2411", "NN2410" -> "NN249": the first four characters and the number of the
// fifth and sixth less one. Empty when those two are not both digits.
QString payoutSettno(const QString& settno);

// PAYINDATE of the settlement in SETTFILE; invalid when it is not there.
QDate settlementPayinDate(Session& session, const QString& settno);
// The settlement whose pay-in left unpaid securities in the pool account last, on or before
// `day`: of the settlements paid in that day, the one the pool rows name, else the greatest.
struct UnpaidSettlement {
    QString settNo;
    QDate payin;
};
std::optional<UnpaidSettlement> latestUnpaidSettlement(Session& session, const QDate& day);

// The latest WDATE of FOMARGIN; invalid when the table has none.
QDate latestMarginDate(Session& session);

struct AllocationOptions {
    QDate payin;        // pay-in date: DDATE of the pool rows, WDATE of the rows written
    QString client;     // one client only, when set
    QString ignore;     // client codes separated by commas, left out (each piece as typed)
    QDate pendingFrom;  // first ledger date of the pending sales
    QDate rateDate;     // closing rate, else clearing rate, of this date
    QString type = QStringLiteral("BOTH");  // "POA", "NON-POA", "BOTH"
};

// The rates of `rateDate` from the two rate tables for the scrips of the subquery `scrips`, as
// the allocation runs value them; their binds added to `binds`.
valuation::ScripRates scripRatesOn(const QString& rateFile, const QString& clgRate, const QDate& rateDate, const QString& scrips,
                                   Binds& binds);

// Replaces the date's rows (both kinds) by its "B" lines in one transaction, under the lock
// of the date. Returns the lines written.
qint64 allocateUnpaid(Session& session, const AllocationOptions& o);

struct SellingReportOptions {
    QDate payin;
    QString client;
    QString filter;  // "To be Sell Only", "Net Qty Only", or anything else for no filter
};

// The "Unpaid Selling Qty" rows of the date, columns SETTNO ... NET.
Result sellingReport(Session& session, const SellingReportOptions& o);

}  // namespace unpaid
}  // namespace tamvex
