// "MTF Posting": the fund to move between each client's trading ledger account and its MTF
// ledger account ("M-" + client code), worked out from the risk figures of RMS_PCR and the
// client's RMS_MTF row of the MTF date, and posted as two-leg vouchers.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

inline constexpr const char* kMtfPostingMenu = "stk_mt";
// The mark of this screen's vouchers (CHQNO), beside the bill-number prefix it shares with the
// stock movement screen's "Vou Post".
inline constexpr const char* kMtfPostingCheque = "MTFTRF";
// Fund moves of at most this amount are not posted.
inline constexpr double kMtfPostingFloor = 1000;

// CLIENTCD, MB, NL, TL, MS, MSE, MNS, HL, NMSE, MTFIN, MTFOUT, EXCHANGE, CASH_COMP of every
// client whose MSE is neither 0 nor empty, by client code.
Result mtfFigures(Session& session, const QDate& mtfDate);

struct MtfPostingMove {
    QString client, exchange;
    double mtfIn = 0, mtfOut = 0;
};
// The clients whose |MTFIN| + |MTFOUT| is above 1,000.
std::vector<MtfPostingMove> mtfFundMoves(Session& session, const QDate& mtfDate);

struct MtfPostingOptions {
    QDate mtfDate;      // TR_DATE and VALUE_DATE of the vouchers
    QDate postingDate;  // WDATE of the vouchers
};

struct MtfPostingResult {
    qint64 vouchers = 0;  // pairs posted
};

// Replaces this screen's vouchers of the two dates (CHQNO "MTFTRF", BILLNO "MTF-…") with one
// pair per fund move, under the run's lock, in one transaction. Nothing to post: nothing is
// changed and 0 is returned.
MtfPostingResult postMtfPostingMoves(Session& session, const MtfPostingOptions& options);

}  // namespace tamvex::movement
