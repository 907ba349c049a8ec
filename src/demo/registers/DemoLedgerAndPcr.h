// What the dispatch register and the compliance ledger read: BALANCEFILE, the money ledger's
// amounts per account and day (the dispatch register lists the accounts that moved), and the
// day's PCR figures made by the PCR run (the compliance ledger shows them).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
struct ConnectInfo;

// BALANCEFILE from the ledger: one row per account and day with the day's debits and credits.
// Returns the rows added.
qint64 addRegisterBalances(Db& db, const QString& owner);

// The PCR run of the day on the NSE (DORVAPCR); returns the dates processed.
int runDemoPcr(const ConnectInfo& info, const QString& owner, const QDate& today);

}  // namespace tamvex
