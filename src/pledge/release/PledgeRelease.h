// The pay-in pledge release: which pledged client securities must be released so that a
// settlement's pay-in can be met (SHOWDATA), or, for the firm Kavro, the unpledge quantity
// report of the sales of a date (share). Both only read.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace pledge {

struct ReleaseOptions {
    QDate date;        // "Date ": POA holding date (SHOWDATA); start of the sale settlements (share)
    QString settNo;    // "SettNo": the settlement of the pay-in (SHOWDATA)
    QDate payoutDate;  // "Payout Date ": start of the T+1 buy settlements (share)
};

// CLIENTTO, SCRIPCD, PAYINOBLI, PLEDGE, RELEASE, TYPE1.
Result payinReleaseRows(Session& session, const ReleaseOptions& o);

// CLIENTCD, SCRIPCD, T_SALE, PAYIN, T1_BUY, CUSA, DP_QTY, PLEDGE_QTY, UNPLEDGE_QTY.
Result unpledgeQuantityRows(Session& session, const ReleaseOptions& o);

// The depository databases whose POA holdings a run of this profile would count but cannot
// reach (no link set, or not in this data source), as the user is told: "the NSDL depository".
QStringList absentPoaSources(Session& session);

// Kavro's settings (Firms/KavroMergeFrom, Firms/KavroMergeTo: a source code whose rows count
// under a target code; Firms/KavroUnpaidAccount: the client unpaid securities account). The
// report refuses (supv::Refusal, naming the setting) without the unpaid securities account.
struct KavroAccounts {
    QString mergeFrom, mergeTo, unpaidAccount;
};
KavroAccounts kavroAccounts(Session& session);

// The link of Kavro's CDSL depository database.
inline constexpr const char* kKavroCdslLink = "CDSLDATA";

}  // namespace pledge
}  // namespace tamvex
