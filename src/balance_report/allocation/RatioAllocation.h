// The Calc of "Rplg<=FinBal": each client's credit balance spread over the segments it is
// actively registered in by the ratio masters, the broker's bank balance given to the
// largest shares (BankSplit), and the firm's own rows given the broker's remaining cash.
// The date's rows of EN_BAL_RPLG, EN_PEAKBAL_N, EN_PEAK_FINAL_N and EN_PEAK_UNALLO are
// replaced in one transaction.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::balance {

struct RatioInputs {
    QDate date;
    QDate mtmT1;          // the broker's cash and bank balance are read for this date
    QString proClient;    // the firm's own codes, comma-separated, as typed
    QString ledgerTable;  // "DRCRCODE" or "DRCRCODE_REAL"
    QString memberId;
};

// Throws DbError (and LockTimeout); nothing of the date changes then.
void showdata_SUMV(Session& session, const RatioInputs& in);

}  // namespace tamvex::balance
