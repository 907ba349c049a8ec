// The charge slabs per branch code in MASTSLAB, edited a date-ranged set at a time
// (SlabSets.h); a stored row is addressed by where the engine keeps it (RowLocator).
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/db/RowLocator.h"
#include "postings/masters/SlabSets.h"

namespace tamvex {

class Session;

namespace masters {

inline constexpr const char* kChargeSlabMenu = "pledge_txnmst";
extern const SetTable kChargeSlabSets;
// The grid's columns 1 to 10, then UPPER_CAP (column 12; column 11 keeps the row's locator).
extern const QStringList kChargeSlabColumns;
inline constexpr const char* kBrokerPart = "BROKER PART";

// PLEDGECHARGES made when missing, UPPER_CAP added to MASTSLAB when missing.
void prepareChargeSlabs(Session& session);
// NAME of the FRANMASTER branch; empty when there is none.
QString franchiseName(Session& session, const QString& code);

// The set's stored rows.
std::vector<LocatedRow> loadChargeSlabs(Session& session, const QString& code, const SetRange& range);
// A stored row as the grid's columns 1 to 12.
QStringList chargeSlabCells(const LocatedRow& row);
QString locatorText(const LocatedRow& row);

struct ChargeSlabLine {
    bool deleteMark = false;
    QStringList cells;  // columns 1 to 12
};

struct ChargeSlabSave {
    QString code;
    QString label;     // the set shown
    QString newStart;  // Text9, Text8: new-range mode when either holds text
    QString newEnd;
    std::vector<ChargeSlabLine> lines;
    std::map<QString, LocatedRow> stored;  // the rows loaded, by locatorText
};

// Writes the grid's lines that hold a reference code, in one transaction: in the set shown
// (a marked stored row deleted, a new row inserted, a stored row updated) or, in new-range
// mode, all of them into the new set after closing the set shown. Refuses (supv::Refusal) a
// value that does not fit its column, naming the row; nothing is written then. Returns the
// lines written.
int saveChargeSlabs(Session& session, const ChargeSlabSave& save);

}  // namespace masters
}  // namespace tamvex
