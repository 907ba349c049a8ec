// The NSE clearing (DC) files of the latest NN settlement that the BG File screen imports in
// the demo firm, and the trading-member master row its ASBA posting reads.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {

class Db;

// Writes DC/<type>_<NSE settlement>.csv (six files) and DC/README.txt under `folder`, from the
// clients' trades of the latest NN settlement that starts on or before `date`, and adds the
// TMMASTER row of the firm's NSE member code; returns the files written (none without trades).
QStringList writeBgFileSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
