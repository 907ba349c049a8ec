// The demo firm's inputs of the client collateral end of day ("Client EOD") on the day the
// firm is made (the screen's default date): the firm's own margin file of the day, written to
// the samples folder and imported through "Latest Margin", and the collateral master's row of
// the day (the firm's cash, deposits and guarantees with the clearing corporations).
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "demo/DemoImports.h"

namespace tamvex {

class Db;
struct ConnectInfo;

// Writes the margin file of the day into the folder: the firm's own account and forty clients
// with a balance of the day; returns it.
std::vector<ImportSample> writeClientEodSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// Imports the written file for the date; returns the files imported.
int importClientEodSamples(const ConnectInfo& info, const QString& owner, const QString& folder,
                           const std::vector<ImportSample>& samples, const QDate& date);

// The collateral master's row of the date, when there is none; returns the rows written.
qint64 addClientEodDemoData(Db& db, const QString& owner, const QDate& date);

}  // namespace tamvex
