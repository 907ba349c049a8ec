// The demo firm's clearing margin files of the day (NSE, BSE, MCX), made for its own
// clients and scrips, and the day's files imported through the margin file import, so
// that the margin screens have the day's margins; PARA.FOLDERS names the samples folder, so
// the import screen's default file is the day's NSE file.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "demo/DemoImports.h"

namespace tamvex {

class Db;
struct ConnectInfo;

// Writes the three files into the folder; returns them.
std::vector<ImportSample> writeMarginSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// Imports the written files for the date; returns the files imported.
int importMarginSamples(const ConnectInfo& info, const QString& owner, const QString& folder,
                        const std::vector<ImportSample>& samples, const QDate& date);

}  // namespace tamvex
