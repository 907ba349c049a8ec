// The Calc of Kavro ("Rplg<=FinBal" unticked): each master client's pledge shortfall charge
// (75% of its peak margin a week before less its pledged value, never below 0) into
// EN_BALMST.CHRG, and the day's rows of EN_PEAK_FINAL_N: each client's credit balance (or,
// without "FIN BAL", its charges) in one segment it is registered in. One transaction.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::balance {

struct ShortfallInputs {
    QDate date;
    QDate ucc;             // "UCC Date": the registrations the segments come from
    bool finBal = false;   // "FIN BAL": master clients keep their balance
    QString memberId;
};

// The margin date: the latest FOMARGIN date on or before a week before the date (that day
// itself when there is none).
QDate marginDate(Session& session, const QDate& date);

void showdata_KAVRO(Session& session, const ShortfallInputs& in);

}  // namespace tamvex::balance
