// The demo firm's clearing allocation files of the day in the samples' "allocation" folder
// (NSE cash and F&O, ICCL, MCX and NCDEX allocations; a snapshot, an end-of-day margin and a
// short-allocation report of each source) and the member codes their names carry.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;

// Writes the files into <folder>/allocation; returns how many.
int writeAllocationSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// The NSE clearing member, ICCL clearing, second MCX member and NCDEX member codes, where the
// settings do not have them.
void addAllocationSettings(Settings& settings);

}  // namespace tamvex
