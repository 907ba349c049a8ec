// Rows of a back-office table that has no key of its own (MASTSLAB, PARTYTRN), addressed
// by where the engine keeps them (SQLite's rowid, PostgreSQL's ctid) and guarded by the
// values they were loaded with: an update or delete touches the row only while it still
// holds them, so a row changed, deleted or moved since it was loaded is refused rather
// than another row hit.
#pragma once

#include "platform/db/Db.h"

namespace tamvex {

// "Voucher changed since it was loaded".
class RowChanged : public DbError {
public:
    RowChanged();
};

struct LocatedRow {
    QVariant locator;  // where the row was
    Row row;           // the columns loaded, as they were
};

class RowLocator {
public:
    // OWNER.TABLE and the columns loaded, each checked by Ident. Every loaded column
    // guards the row: a number as the double it was read as, an empty text as NULL.
    RowLocator(Db& db, const QString& owner, const QString& table, const QStringList& columns);

    // The rows that `where` selects (the caller's condition with its binds; empty: all)
    // in `orderBy` order (the caller's; empty: any order).
    std::vector<LocatedRow> load(const QString& where = {}, const Binds& binds = {},
                                 const QString& orderBy = {}) const;

    // Sets the columns named in `set` (checked by Ident) to its values; throws RowChanged
    // when the row no longer holds what it was loaded with.
    void update(const LocatedRow& row, const Binds& set) const;
    // Deletes the row; throws RowChanged as update does.
    void remove(const LocatedRow& row) const;

private:
    QString guard(const LocatedRow& row, Binds& binds) const;

    Db& db_;
    QString table_;
    QStringList columns_;
};

}  // namespace tamvex
