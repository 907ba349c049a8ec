// The demo firm's peak-margin files of the day (NSE cash snapshots 01-04 and 06, F&O 01-04
// and the NSE member file) in the samples' "peak" folder, a few clients whose NSE peak margin
// of the day is above the penalty's start threshold, and the firm's member codes of the peak
// imports in the settings.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;

// Writes the files into <folder>/peak; returns how many.
int writePeakSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// NSE margin rows of the day, peak above 5,000,000, for three clients without one.
void addPeakPenaltyRows(Db& db, const QString& owner, const QDate& date);

// The member codes the peak imports read (Firms/...), where the settings do not have them.
void addPeakSettings(Settings& settings);

}  // namespace tamvex
