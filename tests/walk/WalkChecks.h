// What a press of the walks wrote: the files under a folder, each table's rows and writes, and
// the messages that claim success or name a file.
#pragma once

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <set>

#include "platform/db/Db.h"

namespace tamvex::test {

// Files under a folder with their size and time.
using Files = std::map<QString, std::pair<qint64, QDateTime>>;

inline Files filesUnder(const QString& folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        files[f.absoluteFilePath()] = {f.size(), f.lastModified()};
    }
    return files;
}

// Per table of the data source ("OWNER"."TABLE"): its row count and a mark of its writes
// (PostgreSQL: the newest row version's transaction; SQLite: the data version of the
// owner's file, which a commit of another connection moves on).
struct TableState {
    qint64 rows = 0;
    QString written;
    bool operator==(const TableState&) const = default;
};
using Counts = std::map<QString, TableState>;

// The log of runs gains a row with every run that writes, a re-run too: it is no outcome of
// the work itself.
inline bool isRunLog(const QString& table) { return table.endsWith(QLatin1String(".\"run_log\""), Qt::CaseInsensitive); }

inline Counts snapshot(Db& db, Engine engine)
{
    QStringList selects;
    std::map<QString, QString> versions;
    if (engine == Engine::Sqlite) {
        for (const auto& d : db.rows("PRAGMA database_list")) {
            const QString schema = d.text(1);
            if (schema == "temp") continue;
            versions[schema] = db.scalar(QStringLiteral("PRAGMA \"%1\".data_version").arg(schema)).toString();
            for (const auto& t : db.rows(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' "
                                                        "AND name NOT LIKE 'sqlite%'").arg(schema)))
                selects << QStringLiteral("SELECT '%1', '\"%1\".\"%2\"', COUNT(*) FROM \"%1\".\"%2\"").arg(schema, t.text(0));
        }
    } else {
        for (const auto& t : db.rows("SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
                                     "AND table_schema NOT IN ('pg_catalog', 'information_schema')"))
            selects << QStringLiteral("SELECT COALESCE(MAX(xmin::text::bigint), 0)::text, '\"%1\".\"%2\"', COUNT(*) FROM \"%1\".\"%2\"")
                           .arg(t.text(0), t.text(1));
    }
    Counts counts;
    for (qsizetype i = 0; i < selects.size(); i += 100)
        for (const auto& r : db.rows(selects.mid(i, 100).join(QStringLiteral(" UNION ALL "))))
            if (r.value(2).toLongLong() > 0 && !isRunLog(r.text(1)))
                counts[r.text(1)] = {r.value(2).toLongLong(), engine == Engine::Sqlite ? versions[r.text(0)] : r.text(0)};
    return counts;
}

inline QStringList countChanges(const Counts& before, const Counts& after, bool rowsOnly = false)
{
    QStringList changed;
    std::set<QString> names;
    for (const auto& [k, v] : before) names.insert(k);
    for (const auto& [k, v] : after) names.insert(k);
    for (const QString& n : names) {
        const TableState b = before.count(n) ? before.at(n) : TableState{}, a = after.count(n) ? after.at(n) : TableState{};
        if (a.rows != b.rows) changed.prepend(QStringLiteral("%1 %2->%3").arg(n).arg(b.rows).arg(a.rows));
        else if (!rowsOnly && a != b) changed << QStringLiteral("%1 written").arg(n);
    }
    return changed;
}

inline const QStringList kSuccessWords = {"Success", "Successfully", "Done", "Posted", "Exported", "Imported",
                                   "Updated", "Calculated", "Completed"};

inline bool saysSuccess(const QString& text)
{
    if (text.contains(QLatin1String("nothing"), Qt::CaseInsensitive) || text.contains(QLatin1String("No "))) return false;
    for (const QString& w : kSuccessWords)
        if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(w)).match(text).hasMatch()) return true;
    return false;
}

// Paths of existing files that a message names.
inline QStringList namedFiles(const QString& text)
{
    QStringList paths;
    static const QRegularExpression path(QStringLiteral("(/[^\\s\"',;]+)"));
    for (auto it = path.globalMatch(text); it.hasNext();) {
        QString p = it.next().captured(1);
        while (p.endsWith('.') || p.endsWith(')')) p.chop(1);
        if (QFileInfo(p).isFile()) paths << p;
    }
    return paths;
}

}  // namespace tamvex::test
