// The demo firm's peak-margin files of the day (NSE cash snapshots 01-04 and 06, F&O 01-04
// and the NSE member file) in the samples' "peak" folder, a few clients whose NSE peak margin
// of the day is above the penalty's start threshold, and the firm's member codes of the peak
// imports in the settings; the penalty master's default rate.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;
struct ConnectInfo;

// Writes the files into <folder>/peak, and the day's last cash and F&O snapshots into
// <folder>/latest_margin (the latest-margin import's folder); returns how many.
int writePeakSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// NSE margin rows of the day, peak above 5,000,000, for three clients without one.
void addPeakPenaltyRows(Db& db, const QString& owner, const QDate& date);

// The penalty master's default rate ("ALL", 18 % a year, penalty on), saved through the
// program's own master as a user would, so that Peak Short Penalty can post on the demo.
void addPenaltyMasterRate(const ConnectInfo& info, const QString& owner, const QDate& today);

// The member codes the peak imports read (Firms/...), where the settings do not have them.
void addPeakSettings(Settings& settings);

}  // namespace tamvex
