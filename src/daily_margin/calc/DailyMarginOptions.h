// What one "Calc" of the Margin Detail (MARGIN Calc) screen runs with, as its boxes hold it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex::dmargin {

struct DailyMarginOptions {
    QDate runDate;           // "Date"
    QDate t1Date;            // "MTM T1 Date": the previous bill date; invalid: no carry back
    QDate rateDate;          // "Rate Date": securities valued at this date's rates
    QDate realisedBy;        // the fifth working day after the run date (bank receipts realised)
    QString settNo;          // "SETTNO": the NG settlement starting on the run date
    bool balRealDateWise = false;  // "Bal-Real Date Wise"
    QStringList proClients;  // PRO_CLIENT split at each comma, not trimmed

    // The earlier Margin Detail screen's run: balances with the two bill dates' MTM, its own
    // requirement run over the range from the older bill date.
    bool earlierScreen = false;
    QDate t2Date;  // "MTM T2 Date": the bill date before "MTM T1 Date"

    // The rules after 01-05-2023, from the run date itself.
    bool afterMay2023() const { return runDate > QDate(2023, 5, 1); }
};

// PRO_CLIENT's codes: split at every comma, nothing trimmed; empty text gives none.
QStringList splitProClients(const QString& setting);

}  // namespace tamvex::dmargin
