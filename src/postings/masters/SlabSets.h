// Date-ranged sets of slabs: all rows of a slab table (of one code, where the table keeps
// codes) that share one start DATEFR and one end DATETO form a set. A set is shown and picked
// by its range label "dd-mm-yyyy-dd-mm-yyyy" (start, hyphen, end); New Slab opens a set after
// the latest one, and saving it closes the set shown on the day before the new start.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tamvex {

class RowReplace;
class Session;

namespace masters {

struct SetTable {
    const char* table;       // "MASTSLAB"
    bool byCode;             // the sets are kept per CODE
    const char* emptyLabel;  // offered while the code has no set: "01-01-2000-31-12-2050"
    const char* newEnd;      // the end of a set that New Slab opens: "31-12-2050"
};

struct SetRange {
    QDate from, to;
};

QString rangeLabel(const SetRange& range);
// The range of a label; nullopt unless it is two dd-mm-yyyy dates joined by a hyphen.
std::optional<SetRange> labelRange(const QString& label);

// The labels of the code's sets by start date; the empty label alone when there is none.
QStringList rangeLabels(Session& session, const SetTable& table, const QString& code);

// The boxes of a new set: its start (today) and end. nullopt when the label is not the set
// with the greatest end ("Latest Date Range Must Be Selected").
struct NewSet {
    QString start, end;
};
std::optional<NewSet> newSlab(Session& session, const SetTable& table, const QString& code, const QString& label);

// What a save writes to: the set shown, and in new-range mode the new set. Refuses
// (supv::Refusal) an empty label ("Date Range is Missing!"), a new start on or before the
// start of the set shown ("Invalid Date Entered!") and a date that is not one.
struct SaveTarget {
    SetRange shown;
    std::optional<SetRange> fresh;
};
SaveTarget checkSave(const QString& label, const QString& newStart, const QString& newEnd);

// Inside the caller's transaction: locks the code's set shown against another save of it.
void lockSet(RowReplace& replace, Session& session, const SetTable& table, const QString& code, const SetRange& shown);
// Closes the set shown on the day before the new start; refuses when it is no longer there.
void closeSet(Session& session, const SetTable& table, const QString& code, const SaveTarget& target);

// The condition of a set's rows, binds C (the code, where kept), F and T.
QString setWhere(const SetTable& table);

}  // namespace masters
}  // namespace tamvex
