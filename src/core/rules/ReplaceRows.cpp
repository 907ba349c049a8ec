#include "core/rules/ReplaceRows.h"

#include <algorithm>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

std::chrono::milliseconds lockTimeout(Session& session)
{
    bool ok = false;
    const int seconds = session.settings().value(QStringLiteral("Database/LockTimeoutSeconds")).toInt(&ok);
    return std::chrono::seconds(ok && seconds > 0 ? seconds : 120);
}

thread_local QString replacedKey;

QString keyText(const QString& key) { return key.isEmpty() ? QStringLiteral("(all rows)") : key; }

void setReplacedKey(QString text)
{
    if (text.size() > kRunKeyWidth) text = text.left(kRunKeyWidth - 3) + QStringLiteral("...");
    replacedKey = std::move(text);
}

}  // namespace

void noteReplacedKeys(const std::vector<TableKey>& keys)
{
    QStringList parts;
    QString table;
    for (const TableKey& k : keys) {
        if (k.first != table || parts.isEmpty()) parts << k.first + QLatin1Char(' ') + keyText(k.second);
        else parts.last() += QStringLiteral(", ") + keyText(k.second);
        table = k.first;
        if (parts.join(QStringLiteral("; ")).size() > kRunKeyWidth) break;
    }
    if (!parts.isEmpty()) setReplacedKey(parts.join(QStringLiteral("; ")));
}

void noteReplacedKey(const QString& table, const QString& text) { setReplacedKey(table + QLatin1Char(' ') + keyText(text)); }

QString lastReplacedKey() { return replacedKey; }

void clearReplacedKey() { replacedKey.clear(); }

QString runDateText(const QDate& date) { return date.toString(QStringLiteral("dd-MM-yyyy")); }

QString runPeriodText(const QDate& from, const QDate& to)
{
    if (from == to) return runDateText(from);
    return runDateText(from) + QStringLiteral(" to ") + runDateText(to);
}

LockWait runLockWait(Session& session, const RunName& run)
{
    LockWait wait;
    wait.timeout = lockTimeout(session);
    const bool dated = !run.forText.isEmpty();
    const QString text = dated ? QStringLiteral("Another workstation is running %1 for %2; waiting").arg(run.what, run.forText)
                               : QStringLiteral("Another workstation is running %1; waiting").arg(run.what);
    wait.timeoutText =
        dated ? QStringLiteral("Another workstation is still running %1 for %2. Nothing was changed; try again later.")
                    .arg(run.what, run.forText)
              : QStringLiteral("Another workstation is still running %1. Nothing was changed; try again later.").arg(run.what);
    Ui* ui = &session.ui();
    wait.waiting = [ui, text] { ui->waiting(text); };
    wait.waitOver = [ui] { ui->waitOver(); };
    return wait;
}

LockWait dataSourceLockWait(Session& session)
{
    LockWait wait;
    wait.timeout = lockTimeout(session);
    wait.timeoutText =
        QStringLiteral("Another workstation is still writing to the data source. Nothing was changed; try again later.");
    Ui* ui = &session.ui();
    wait.waiting = [ui] { ui->waiting(QStringLiteral("Another workstation is writing to the data source; waiting")); };
    wait.waitOver = [ui] { ui->waitOver(); };
    return wait;
}

RowReplace::RowReplace(Session& session, RunName run) : session_(session), run_(std::move(run)) {}

void RowReplace::lock(const QString& table, const QString& key) { lock(std::vector<TableKey>{{table, key}}); }

void RowReplace::lock(const std::vector<TableKey>& keys)
{
    noteReplacedKeys(keys);
    std::vector<TableKey> asked;
    for (const TableKey& k : keys) {
        const auto held = [&](const TableKey& h) { return h.first == k.first && (h.second.isEmpty() || h.second == k.second); };
        if (std::none_of(held_.begin(), held_.end(), held)) asked.push_back(k);
    }
    if (asked.empty()) return;
    lockTableKeys(session_.db(), asked, runLockWait(session_, run_));
    held_.insert(held_.end(), asked.begin(), asked.end());
}

void RowReplace::lockPeriod(const QString& table, const QDate& from, const QDate& to, const QString& part)
{
    if (from.isValid() && to.isValid() && from.daysTo(to) >= kMostDatesLocked) {
        lock(table, {});
    } else {
        std::vector<TableKey> keys;
        for (QDate d = from; from.isValid() && d <= to; d = d.addDays(1)) keys.emplace_back(table, dateKey(d, part));
        lock(keys);
    }
    if (from.isValid() && to.isValid() && from != to)
        noteReplacedKey(table, dateKey(from, part) + QStringLiteral(" to ") + dateKey(to, part));
}

qint64 RowReplace::remove(const QString& table, const QString& where, const Binds& binds)
{
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return session_.db().exec(sql, binds);
}

qint64 RowReplace::replace(const QString& table, const QString& key, const QString& where, const Binds& binds)
{
    lock(table, key);
    return remove(table, where, binds);
}

qint64 RowReplace::replaceDate(const QString& table, const QString& dateColumn, const QDate& date)
{
    return replace(table, dateKey(date), Ident(dateColumn) + QStringLiteral(" = :D"), {{QStringLiteral("D"), date}});
}

qint64 RowReplace::replacePeriod(const QString& table, const QDate& from, const QDate& to, const QString& where,
                                 const Binds& binds, const QString& part)
{
    lockPeriod(table, from, to, part);
    return remove(table, where, binds);
}

qint64 replaceRows(Session& session, const RunName& run, const QString& table, const QString& key, const QString& where,
                   const Binds& binds)
{
    return RowReplace(session, run).replace(table, key, where, binds);
}

}  // namespace tamvex
