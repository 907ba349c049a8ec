// What the Zarvo menu's screens read in the demo firm: the MCX concentration-margin workbooks,
// the MCX detail file and the securities-in-ban file of the day in the samples' "zarvo"
// folder; the trading member mapped to a client, the trading-member names, a mutual-fund
// client's user-defined codes and its contracts; and the firm's Zarvo settings.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;

// The files dated `date` under `folder`/zarvo; returns the files written.
int writeZarvoSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// The input rows; returns the rows added.
qint64 addZarvoDemoRows(Db& db, const QString& owner);

// The firm's own MCX member, the mail signature and the custodian code, where the settings
// do not have them.
void addZarvoSettings(Settings& settings);

}  // namespace tamvex
