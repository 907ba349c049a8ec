// The day's ASM/OTM margin file and collateral response file for the "NMASS files" area of
// "Latest Margin", written to the samples folder (not imported): the clients of the day's
// EN_NMASS rows, an additional F&O margin for those with an FO row, a cash figure per client
// and segment.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "demo/DemoImports.h"

namespace tamvex {

class Db;

std::vector<ImportSample> writeMarginResponseSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
