#include "core/ReplaceRows.h"

#include "core/Session.h"
#include "core/Settings.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

std::chrono::milliseconds lockTimeout(Session& session)
{
    bool ok = false;
    const int seconds = session.settings().value(QStringLiteral("Database/LockTimeoutSeconds")).toInt(&ok);
    return std::chrono::seconds(ok && seconds > 0 ? seconds : 120);
}

}  // namespace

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
    const QString text = run.forText.isEmpty()
                             ? QStringLiteral("Another workstation is running %1; waiting").arg(run.what)
                             : QStringLiteral("Another workstation is running %1 for %2; waiting").arg(run.what, run.forText);
    Ui* ui = &session.ui();
    wait.waiting = [ui, text] { ui->waiting(text); };
    wait.waitOver = [ui] { ui->waitOver(); };
    return wait;
}

LockWait dataSourceLockWait(Session& session)
{
    LockWait wait;
    wait.timeout = lockTimeout(session);
    Ui* ui = &session.ui();
    wait.waiting = [ui] { ui->waiting(QStringLiteral("Another workstation is writing to the data source; waiting")); };
    wait.waitOver = [ui] { ui->waitOver(); };
    return wait;
}

RowReplace::RowReplace(Session& session, RunName run) : session_(session), run_(std::move(run)) {}

void RowReplace::lock(const QString& table, const QString& key)
{
    try {
        lockTableKey(session_.db(), table, key, runLockWait(session_, run_));
    } catch (const LockTimeout&) {
        const QString text =
            run_.forText.isEmpty()
                ? QStringLiteral("Another workstation is still running %1. Nothing was changed; try again later.").arg(run_.what)
                : QStringLiteral("Another workstation is still running %1 for %2. Nothing was changed; try again later.")
                      .arg(run_.what, run_.forText);
        throw LockTimeout(text);
    }
}

void RowReplace::lockPeriod(const QString& table, const QDate& from, const QDate& to)
{
    for (const QString& key : dateKeys(from, to)) lock(table, key);
}

qint64 RowReplace::replace(const QString& table, const QString& key, const QString& where, const Binds& binds)
{
    lock(table, key);
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return session_.db().exec(sql, binds);
}

qint64 RowReplace::replacePeriod(const QString& table, const QDate& from, const QDate& to, const QString& where,
                                 const Binds& binds)
{
    lockPeriod(table, from, to);
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return session_.db().exec(sql, binds);
}

qint64 replaceRows(Session& session, const RunName& run, const QString& table, const QString& key, const QString& where,
                   const Binds& binds)
{
    return RowReplace(session, run).replace(table, key, where, binds);
}

}  // namespace tamvex
