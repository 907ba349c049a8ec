// The demo rows that the supervision report's trial balance reads beyond the ledgers and
// margins: the securities deposited with the clearing corporation and the clearing member,
// the clearing repledges and the opening bank vouchers (the collateral items of a date come
// from importing the sample clearing statements); and the runs of the statement screen that
// leave what its history shows and what the daily reports of the last day read.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;
struct ConnectInfo;

// Adds them to the owner's schema for the trading days given (the ledgers, rates and
// margins must be there); returns the rows written. Set-based where it reads other rows.
qint64 addSupervisionDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

struct DemoSupervisionRuns {
    int statements = 0;
    QDate lastFriday;  // the last Friday on or before the last trading day
    QDate firstDay;    // the Monday from which every day was saved
};

// Over a session of its own, in the capital-market or commodity mode: "Calc Data", "Save Calc
// Data" and "Show Save Data" (as "Calc & Save Data" runs them) for every calendar day from the
// Monday of the week before the last trading day's to `today`, the day the firm is made (the
// screens' default date), holidays and week-ends included, and for those of the last
// `fridays` Fridays on or before the last trading day that lie before them; each builds the
// client balance tables of its date.
DemoSupervisionRuns runDemoSupervision(const ConnectInfo& info, const QString& owner, bool commodity, const std::vector<QDate>& days,
                                       const QDate& today, int fridays = 4);

}  // namespace tamvex
