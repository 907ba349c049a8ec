#include "platform/db/KeyLock.h"

#include <QDate>
#include <QThread>
#include <stdexcept>

namespace tamvex {

qint64 advisoryKey(const QString& text)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : text.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return qint64(h);
}

void lockUntilCommit(Db& db, const QString& scope, const LockWait& wait, LockMode mode)
{
    if (db.transactionDepth() == 0) throw std::logic_error("lockUntilCommit needs an open transaction");
    if (db.engine() != Engine::Postgres) return;  // the transaction holds SQLite's write lock

    const QString sql = mode == LockMode::Exclusive ? QStringLiteral("SELECT pg_try_advisory_xact_lock(:K)")
                                                    : QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(:K)");
    const Binds key{{QStringLiteral("K"), advisoryKey(scope)}};
    auto taken = [&] { return db.scalar(sql, key).toBool(); };
    if (taken()) return;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait.timeout;
    bool got = false;
    for (;;) {
        if (wait.waiting) wait.waiting();
        if (Clock::now() >= deadline) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        QThread::msleep(quint64(std::max<qint64>(1, std::min(left, wait.poll).count())));
        if (taken()) {
            got = true;
            break;
        }
    }
    if (wait.waitOver) wait.waitOver();
    if (!got)
        throw LockTimeout(QStringLiteral("Another connection still holds the lock on %1 after %2 s")
                              .arg(scope)
                              .arg(wait.timeout.count() / 1000.0));
}

void lockTableKey(Db& db, const QString& table, const QString& key, const LockWait& wait)
{
    const QString whole = QStringLiteral("replace|") + table;
    if (key.isEmpty()) {
        lockUntilCommit(db, whole, wait, LockMode::Exclusive);
        return;
    }
    lockUntilCommit(db, whole, wait, LockMode::Shared);
    lockUntilCommit(db, whole + QLatin1Char('|') + key, wait, LockMode::Exclusive);
}

QStringList dateKeys(const QDate& from, const QDate& to)
{
    QStringList out;
    if (!from.isValid() || !to.isValid()) return out;
    for (QDate d = from; d <= to; d = d.addDays(1)) out << d.toString(Qt::ISODate);
    return out;
}

}  // namespace tamvex
