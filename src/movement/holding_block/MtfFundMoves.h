// The MTF fund moves of the stock movement screen's tab "Movement New" and its "Vou Post":
// the builders write the day's fund moves of an exchange straight from the risk figures (money
// into MTF for a short client, back out for a surplus), and "Vou Post" posts every unposted
// fund move of a date as a two-leg voucher between the client and its MTF ledger account.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct FundBuildOptions {
    QDate holdingDate;     // WDATE of the fund moves; ledger balance up to it (T)
    QDate nextWorkingDay;  // ledger balance up to it (T1)
    QString exchange;
    bool reverse = false;  // the reverse builder (REVFLAG "Y"), else the movement builder
    double minimum = 0;    // smallest MTF net taken; 0 takes every client
};

struct FundBuildResult {
    bool posted = false;  // the day's movement fund moves of the exchange are posted: nothing done
    qint64 written = 0;
};

// "Rev Mini Amount": the number the text begins with; "0" (or no number) means no limit.
double revMiniAmount(const QString& text);

// Replaces the day's unposted fund moves of the exchange and kind, in one transaction locked
// per date, exchange and kind. One grouped pass over the ledger.
FundBuildResult buildMtfFundMoves(Session& session, const FundBuildOptions& options);

// WDATE, CLIENTCD, AMOUNT, MTF_NET_SHORT of the day's fund moves of the exchange and kind.
Result listMtfFundMoves(Session& session, const QDate& holdingDate, const QString& exchange, bool reverse);

struct VouPostOptions {
    QDate holdingDate;  // the fund moves of this date; TR_DATE and VALUE_DATE of the vouchers
    QDate postingDate;  // WDATE of the vouchers
    bool temp = false;  // vouchers into PARTYTRNTEMP
    QString userId;
};

struct VouPostResult {
    qint64 rows = 0;   // fund moves marked posted
    qint64 pairs = 0;  // vouchers written
};

// Narrations of the fund-move vouchers.
QString fundMoveNarration(bool reverse, double amount, const QString& exchange);

// Posts every unposted fund move of the date (any exchange, any kind) and marks it posted, in
// one transaction locked per date. DbError on failure, with nothing written.
VouPostResult postMtfFundMoves(Session& session, const VouPostOptions& options);

}  // namespace tamvex::movement
