// The demo firm's clearing allocation files of the day in the samples' "allocation" folder
// (NSE cash and F&O, ICCL, MCX and NCDEX) and the member codes their names carry.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;

// Writes the files into <folder>/allocation; returns how many.
int writeAllocationSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// The NSE clearing member and ICCL clearing codes, where the settings do not have them.
void addAllocationSettings(Settings& settings);

}  // namespace tamvex
