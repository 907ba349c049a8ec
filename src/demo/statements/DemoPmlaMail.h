// The demo firm's input for the PMLA lists and the client mail screen: the market's traded
// quantities of the rate rows, the clients' declared income, the exchange's F&O contract files
// of the latest derivatives trade day and a client balance file.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {

class Db;

// Fills the traded quantities of the owner's RATEFILE and CLGRATE rows and the income and net
// worth of the clients that have none; returns the rows changed.
qint64 addPmlaMailDemoRows(Db& db, const QString& owner);

// Writes PMLA/FO_ddmmyyyy.csv and PMLA/OP_ddmmyyyy.csv (the futures and the options traded on
// the latest day on or before `date` that has such trades) and ClientMail/Balance_ddmmyyyy.csv (clients with an
// address) under `folder`; returns the paths written.
QStringList writePmlaMailSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
