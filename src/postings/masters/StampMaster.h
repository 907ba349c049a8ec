// The stamp-duty slabs in STAMP_MASTER: one series of date-ranged sets for the installation
// (SlabSets.h), each row a turnover slab with a rate or amount and a one-letter kind.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/schema/OwnTable.h"
#include "postings/masters/SlabSets.h"

namespace tamvex {

class Session;

namespace masters {

inline constexpr const char* kStampMasterMenu = "s_master";
extern const SetTable kStampSlabSets;
extern const OwnTable kStampMaster;

// Creates STAMP_MASTER with its three default slabs when the owner has none; true when it did.
bool prepareStampMaster(Session& session);

// The set's slabs as the grid's columns: TURNFR, TURNTO, PER, STAMP_TYPE.
std::vector<QStringList> loadStampSlabs(Session& session, const SetRange& range);

struct StampSave {
    QString label;     // the set shown
    QString newStart;  // Text9, Text8: new-range mode when either holds text
    QString newEnd;
    std::vector<QStringList> rows;  // the grid's rows, columns 1 to 4
};

// In one transaction: same-range mode replaces the set shown with the rows that hold a kind;
// new-range mode closes the set shown and inserts those rows into the new set. Refuses
// (supv::Refusal) a row whose bounds or rate are not numbers or whose kind is longer than one
// character, naming the row; nothing is written then. Returns the rows inserted.
int saveStampSlabs(Session& session, const StampSave& save);

}  // namespace masters
}  // namespace tamvex
