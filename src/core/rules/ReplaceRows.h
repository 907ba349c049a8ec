// The one way a run replaces the rows of a key (a table and a date, a period, an exchange…):
// inside the caller's Transaction it first locks the key against other workstations, then
// deletes, and the caller inserts. Without the lock, two workstations replacing one key on
// PostgreSQL both succeed and the key keeps both sets of rows (see platform/db/KeyLock.h).
// A run that has to wait says so through the Ui; after the lock timeout (the setting
// "Database/LockTimeoutSeconds", 120 by default) it throws LockTimeout with a message for the
// user, and the caller's Transaction rolls everything back.
//
// Keys: a date is dateKey(date) ("yyyy-MM-dd"); a part of a date's rows (an exchange, a
// segment) is dateKey(date, part); a key without a date is any text the run names, the same
// in every run that replaces that table's rows; an empty key is the whole table. Runs of one
// table must cut their keys alike, so that they meet.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"

namespace tamvex {

class Session;

// The run, for its messages: "Another workstation is running <what> for <forText>; waiting".
struct RunName {
    QString what;     // "Calc", "the registration import", "Save"
    QString forText;  // "11-12-2026", "01-12-2026 to 31-12-2026", "NSE"
};

// The date as the messages show it (dd-mm-yyyy).
QString runDateText(const QDate& date);
QString runPeriodText(const QDate& from, const QDate& to);

// The wait of `run` as the session's settings and Ui make it.
LockWait runLockWait(Session& session, const RunName& run);
// The wait of any statement for the write lock of a whole data source (SQLite), set on each
// connection when it opens.
LockWait dataSourceLockWait(Session& session);

// One object serves one transaction (it remembers the keys it locked until then).
class RowReplace {
public:
    RowReplace(Session& session, RunName run);

    // Locks `key` of `table` (empty key: the whole table), then deletes the rows that `where`
    // selects (empty: every row). Returns the rows deleted. Needs an open transaction.
    qint64 replace(const QString& table, const QString& key, const QString& where = {}, const Binds& binds = {});
    // The rows of one date: locks dateKey(date), then deletes where `dateColumn` = the date.
    qint64 replaceDate(const QString& table, const QString& dateColumn, const QDate& date);
    // The same for a period: each date from `from` to `to` (or its `part`) is locked.
    qint64 replacePeriod(const QString& table, const QDate& from, const QDate& to, const QString& where,
                         const Binds& binds, const QString& part = {});

    // The lock alone, for runs whose removal is more than one plain DELETE.
    void lock(const QString& table, const QString& key);
    // Several keys (of several tables) locked together, in one statement: a run that replaces
    // many tables locks them all first. Keys this object locked already are not asked again.
    void lock(const std::vector<TableKey>& keys);
    // Each date of the period (dateKey(date, part)); a period longer than kMostDatesLocked
    // days locks the whole table instead.
    void lockPeriod(const QString& table, const QDate& from, const QDate& to, const QString& part = {});
    static constexpr int kMostDatesLocked = 92;

private:
    qint64 remove(const QString& table, const QString& where, const Binds& binds);
    Session& session_;
    RunName run_;
    std::vector<TableKey> held_;
};

// What the runs of this thread replaced last, for the run log: "OWNER.TABLE 2026-12-28",
// "OWNER.TABLE (all rows)", several keys joined with "; ", at most kRunKeyWidth characters.
// The handler frame clears it before a handler and reads it after.
inline constexpr int kRunKeyWidth = 200;
void noteReplacedKeys(const std::vector<TableKey>& keys);
void noteReplacedKey(const QString& table, const QString& keyText);
QString lastReplacedKey();
void clearReplacedKey();

// One table's key replaced by one run: RowReplace(session, run).replace(table, key, where, binds).
qint64 replaceRows(Session& session, const RunName& run, const QString& table, const QString& key,
                   const QString& where = {}, const Binds& binds = {});

}  // namespace tamvex
