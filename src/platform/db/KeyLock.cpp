#include "platform/db/KeyLock.h"

#include <QDate>
#include <QThread>
#include <algorithm>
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
    lockUntilCommit(db, std::vector<LockScope>{{scope, mode}}, wait);
}

void lockUntilCommit(Db& db, const std::vector<LockScope>& scopes, const LockWait& wait)
{
    if (db.transactionDepth() == 0) throw std::logic_error("lockUntilCommit needs an open transaction");
    if (db.engine() != Engine::Postgres) return;  // the transaction holds SQLite's write lock

    std::vector<LockScope> pending;
    for (const LockScope& s : scopes)
        if (std::none_of(pending.begin(), pending.end(), [&](const LockScope& p) { return p.scope == s.scope && p.mode == s.mode; }))
            pending.push_back(s);
    // Asks for every pending lock, a few hundred to a statement (PostgreSQL returns at most
    // 1664 columns), and keeps those not yet taken.
    auto take = [&] {
        constexpr size_t kPerStatement = 500;
        std::vector<LockScope> left;
        for (size_t from = 0; from < pending.size(); from += kPerStatement) {
            const size_t to = std::min(pending.size(), from + kPerStatement);
            QStringList calls;
            Binds binds;
            for (size_t i = from; i < to; ++i) {
                const QString name = QStringLiteral("K%1").arg(i - from);
                calls << (pending[i].mode == LockMode::Exclusive ? QStringLiteral("pg_try_advisory_xact_lock(:%1)")
                                                                 : QStringLiteral("pg_try_advisory_xact_lock_shared(:%1)"))
                             .arg(name);
                binds.push_back({name, advisoryKey(pending[i].scope)});
            }
            const auto row = db.first(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")), binds);
            for (size_t i = from; i < to; ++i)
                if (!row || !row->value(int(i - from)).toBool()) left.push_back(pending[i]);
        }
        pending = std::move(left);
        return pending.empty();
    };
    if (pending.empty() || take()) return;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait.timeout;
    bool got = false;
    for (;;) {
        if (wait.waiting) wait.waiting();
        if (Clock::now() >= deadline) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        QThread::msleep(quint64(std::max<qint64>(1, std::min(left, wait.poll).count())));
        if (take()) {
            got = true;
            break;
        }
    }
    if (wait.waitOver) wait.waitOver();
    if (got) return;
    if (!wait.timeoutText.isEmpty()) throw LockTimeout(wait.timeoutText);
    throw LockTimeout(QStringLiteral("Another connection still holds the lock on %1 after %2 s")
                          .arg(pending.front().scope)
                          .arg(wait.timeout.count() / 1000.0));
}

namespace {

// The scopes of one key of a table: the table and each key above it shared, the key exclusive.
void addKeyScopes(const QString& table, const QString& key, std::vector<LockScope>& out)
{
    const QString whole = QStringLiteral("replace|") + table;
    if (key.isEmpty()) {
        out.push_back({whole, LockMode::Exclusive});
        return;
    }
    out.push_back({whole, LockMode::Shared});
    for (qsizetype cut = key.indexOf(QLatin1Char('|')); cut > 0; cut = key.indexOf(QLatin1Char('|'), cut + 1))
        out.push_back({whole + QLatin1Char('|') + key.left(cut), LockMode::Shared});
    out.push_back({whole + QLatin1Char('|') + key, LockMode::Exclusive});
}

}  // namespace

void lockTableKey(Db& db, const QString& table, const QString& key, const LockWait& wait)
{
    lockTableKeys(db, {{table, key}}, wait);
}

void lockTableKeys(Db& db, const std::vector<TableKey>& keys, const LockWait& wait)
{
    std::vector<LockScope> scopes;
    for (const auto& [table, key] : keys) addKeyScopes(table, key, scopes);
    lockUntilCommit(db, scopes, wait);
}

QString dateKey(const QDate& date, const QString& part)
{
    const QString day = date.toString(Qt::ISODate);
    return part.isEmpty() ? day : day + QLatin1Char('|') + part;
}

QStringList dateKeys(const QDate& from, const QDate& to)
{
    QStringList out;
    if (!from.isValid() || !to.isValid()) return out;
    for (QDate d = from; d <= to; d = d.addDays(1)) out << d.toString(Qt::ISODate);
    return out;
}

}  // namespace tamvex
