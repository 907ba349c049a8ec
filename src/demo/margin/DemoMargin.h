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

// The inputs of the margin postings for the day: the control accounts OFSBID and ASMM01,
// an OFS settlement ("NH") starting on the day with its clients' bids in OFSMARGIN, and the
// day's ASM margin file in the folder. Returns the ASM file's name.
QString writeMarginPostingSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// The weekly settlement ("NW") that the day's NSE margin file names, ending on the day, so
// the branch margin report counts the file's margins.
void addMarginFileSettlement(Db& db, const QString& owner, const QDate& date);

// Penalty rows of the day and the day before for a few clients (PENALTY_LTR1 is filled
// outside the system), so the penalty letters have letters to show.
void addPenaltyLetterRows(Db& db, const QString& owner, const QDate& date);

}  // namespace tamvex
