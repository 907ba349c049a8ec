// The exchange's early pay-in file that the early pay-in screen's import reads in the demo
// firm: some clients' sales of the latest NN settlement delivered early, in the NSE layout.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Writes EarlyPayin/EarlyPayin_NSE_ddmmyyyy.csv under `folder` (a folder of its own: the
// import reads every file of the folder it is pointed at) from the sales of the latest NN
// settlement that starts on or before `date`; returns the file's path, or empty text when
// there are no such sales.
QString writeEarlyPayinSample(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
