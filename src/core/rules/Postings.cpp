#include "core/rules/Postings.h"

#include <cmath>
#include <map>

#include "core/rules/Decimal8.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex::postings {

namespace {

const QString kSequence = QStringLiteral("SYSDBSEQUENCE");

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// One row's columns in order; a later value of a column replaces the earlier one.
class RowValues {
public:
    void set(const QString& column, const QVariant& value)
    {
        const QString c = Ident(column);
        for (auto& [name, v] : cols_)
            if (name == c) {
                v = value;
                return;
            }
        cols_.emplace_back(c, value);
    }
    void set(const Binds& binds)
    {
        for (const Bind& b : binds) set(b.name, b.value);
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto& c : cols_) out << c.first;
        return out;
    }
    QVariantList values() const
    {
        QVariantList out;
        for (const auto& c : cols_) out << c.second;
        return out;
    }

private:
    std::vector<std::pair<QString, QVariant>> cols_;
};

// Writes rows through one bulk insert per column set.
void writeRows(Db& db, const QString& table, const std::vector<RowValues>& rows)
{
    // Groups in order of first appearance, so rows go in as they were made.
    std::map<QString, size_t> index;
    std::vector<std::vector<const RowValues*>> groups;
    for (const RowValues& r : rows) {
        const auto [it, added] = index.emplace(r.names().join(QLatin1Char(',')), groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(&r);
    }
    for (const auto& group : groups) {
        auto bulk = db.bulkInsert(table, group.front()->names());
        for (const RowValues* r : group) bulk->add(r->values());
        bulk->finish();
    }
}

[[noreturn]] void invalid(const QString& what) { throw DbError(what); }

void check(const MoneyPosting& p)
{
    if (p.client.isEmpty()) invalid(QStringLiteral("A posting needs a client code"));
    if (p.contra.isEmpty()) invalid(QStringLiteral("A posting needs a contra account"));
    if (!p.wdate.isValid()) invalid(QStringLiteral("A posting needs a date"));
    if (!std::isfinite(p.amount)) invalid(QStringLiteral("A posting needs an amount"));
}

void check(const Movement& m)
{
    if (m.debitAccount.isEmpty() || m.creditAccount.isEmpty())
        invalid(QStringLiteral("A movement needs both accounts"));
    if (!m.ddate.isValid()) invalid(QStringLiteral("A movement needs a date"));
    if (!(m.qty > 0) || !std::isfinite(m.qty)) invalid(QStringLiteral("A movement needs a quantity above 0"));
}

// The pair of PARTYTRN rows of one posting.
void moneyRows(const MoneyPosting& p, qint64 controlNo, double amount, const Stamp& s, std::vector<RowValues>& out)
{
    const Side side = amount < 0 ? (p.clientSide == Side::Debit ? Side::Credit : Side::Debit) : p.clientSide;
    const double amt = std::fabs(amount);
    const QString time = s.now.isValid() ? s.now.toString(QStringLiteral("HH:mm:ss")) : QString();
    auto common = [&](RowValues& r, const QString& party, bool debit) {
        r.set(QStringLiteral("PARTY_CD"), party);
        r.set(QStringLiteral("WDATE"), p.wdate);
        r.set(QStringLiteral("VALUE_DATE"), p.valueDate.isValid() ? p.valueDate : p.wdate);
        r.set(QStringLiteral("TR_DATE"), dateOrNull(p.trDate));
        r.set(QStringLiteral("NARR"), p.narr);
        r.set(QStringLiteral("DEBIT"), debit ? amt : 0.0);
        r.set(QStringLiteral("CREDIT"), debit ? 0.0 : amt);
        r.set(QStringLiteral("BILLNO"), p.billNo);
        r.set(QStringLiteral("SETTNO"), p.settNo);
        r.set(QStringLiteral("SEGMENT"), p.segment);
        r.set(QStringLiteral("EXCHANGE"), p.exchange);
        r.set(QStringLiteral("TRN_TYPE"), p.trnType);
        r.set(QStringLiteral("CONTROLNO"), controlNo);
        r.set(QStringLiteral("USERID"), s.userId);
        r.set(QStringLiteral("CHNGDATE"), dateOrNull(s.today));
        r.set(QStringLiteral("CHNGTIME"), time);
        r.set(QStringLiteral("MACHINEIP"), s.machine);
        r.set(p.both);
    };
    RowValues client;
    common(client, p.client, side == Side::Debit);
    client.set(p.clientOnly);
    RowValues contra;
    common(contra, p.contra, side != Side::Debit);
    contra.set(QStringLiteral("ETAX_CLIENT"), p.client);
    contra.set(p.contraOnly);
    out.push_back(std::move(client));
    out.push_back(std::move(contra));
}

void movementRows(const Movement& m, qint64 controlNo, std::vector<RowValues>& out)
{
    auto leg = [&](const QString& account, const QString& other, bool debit, const QString& trxType) {
        RowValues r;
        r.set(QStringLiteral("SCROLLNO"), m.scrollNo);
        r.set(QStringLiteral("DDATE"), m.ddate);
        r.set(QStringLiteral("SCROLLDATE"), m.scrollDate.isValid() ? m.scrollDate : m.ddate);
        r.set(QStringLiteral("CLIENTCD"), account);
        r.set(QStringLiteral("CLIENTTO"), other);
        r.set(QStringLiteral("SCRIPCD"), m.scripCd);
        r.set(QStringLiteral("ISINCODE"), m.isinCode);
        r.set(QStringLiteral("DEBIT"), debit ? m.qty : 0.0);
        r.set(QStringLiteral("CREDIT"), debit ? 0.0 : m.qty);
        r.set(QStringLiteral("SETTNO"), m.settNo);
        r.set(QStringLiteral("TRXTYPE"), trxType);
        r.set(QStringLiteral("CONTROLNO"), controlNo);
        r.set(m.both);
        r.set(debit ? m.debitOnly : m.creditOnly);
        return r;
    };
    out.push_back(leg(m.debitAccount, m.creditAccount, true, m.debitTrxType));
    out.push_back(leg(m.creditAccount, m.debitAccount, false, m.creditTrxType));
}

// Locks the run's rows ("COLUMN=value|..." in the order given), then deletes them.
qint64 deleteRun(Db& db, const QString& table, const RunIdentity& run, const LockWait& wait)
{
    QStringList where, key;
    Binds binds;
    int i = 0;
    for (const Bind& b : run.equal) {
        const QString c = Ident(b.name);
        const bool empty = !b.value.isValid() || b.value.isNull() ||
                           (b.value.typeId() == QMetaType::QString && b.value.toString().isEmpty());
        if (empty) {
            where << c + QStringLiteral(" IS NULL");
            key << c + QLatin1Char('=');
            continue;
        }
        const QString name = QStringLiteral("E%1").arg(i++);
        where << QStringLiteral("%1 = :%2").arg(c, name);
        binds.push_back({name, b.value});
        key << c + QLatin1Char('=') +
                   (b.value.typeId() == QMetaType::QDate ? b.value.toDate().toString(Qt::ISODate) : b.value.toString());
    }
    if (!run.prefixColumn.isEmpty()) {
        if (run.prefix.isEmpty()) invalid(QStringLiteral("A run's prefix must not be empty"));
        where << QStringLiteral("SUBSTR(%1, 1, %2) = :P").arg(Ident(run.prefixColumn)).arg(run.prefix.size());
        binds.push_back({QStringLiteral("P"), run.prefix});
        key << Ident(run.prefixColumn) + QLatin1Char('^') + run.prefix;
    }
    if (where.isEmpty()) invalid(QStringLiteral("A run needs at least one condition"));
    Transaction tx(db);
    lockTableKey(db, table, key.join(QLatin1Char('|')), wait);
    const qint64 n = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))), binds);
    tx.commit();
    return n;
}

qint64 insertMoney(Db& db, const QString& owner, const std::vector<MoneyPosting>& postings, const Stamp& stamp)
{
    std::vector<RowValues> rows;
    rows.reserve(postings.size() * 2);
    qint64 pairs = 0;
    for (const MoneyPosting& p : postings) {
        check(p);
        const double amount = toPaisa(p.amount);
        if (amount == 0) continue;
        moneyRows(p, sequences::nextval(db, owner, kSequence), amount, stamp, rows);
        ++pairs;
    }
    writeRows(db, qualified(owner, QStringLiteral("PARTYTRN")), rows);
    return pairs;
}

qint64 insertMovements(Db& db, const QString& owner, const std::vector<Movement>& movements)
{
    std::vector<RowValues> rows;
    rows.reserve(movements.size() * 2);
    for (const Movement& m : movements) {
        check(m);
        movementRows(m, sequences::nextval(db, owner, kSequence), rows);
    }
    writeRows(db, qualified(owner, QStringLiteral("DEMATLGR")), rows);
    return qint64(movements.size());
}

}  // namespace

double toPaisa(double amount)
{
    return Decimal8::fromDouble(amount, 2).toDouble();
}

qint64 postMoney(Db& db, const QString& owner, const MoneyPosting& posting, const Stamp& stamp)
{
    check(posting);
    const double amount = toPaisa(posting.amount);
    if (amount == 0) return 0;
    Transaction tx(db);
    const qint64 controlNo = sequences::nextval(db, owner, kSequence);
    std::vector<RowValues> rows;
    moneyRows(posting, controlNo, amount, stamp, rows);
    writeRows(db, qualified(owner, QStringLiteral("PARTYTRN")), rows);
    tx.commit();
    return controlNo;
}

qint64 postMoney(Db& db, const QString& owner, const std::vector<MoneyPosting>& postings, const Stamp& stamp)
{
    Transaction tx(db);
    const qint64 pairs = insertMoney(db, owner, postings, stamp);
    tx.commit();
    return pairs;
}

qint64 repostMoney(Db& db, const QString& owner, const RunIdentity& run,
                   const std::vector<MoneyPosting>& postings, const Stamp& stamp, const LockWait& wait)
{
    Transaction tx(db);
    deleteRun(db, qualified(owner, QStringLiteral("PARTYTRN")), run, wait);
    const qint64 pairs = insertMoney(db, owner, postings, stamp);
    tx.commit();
    return pairs;
}

qint64 postMovement(Db& db, const QString& owner, const Movement& movement)
{
    check(movement);
    Transaction tx(db);
    const qint64 controlNo = sequences::nextval(db, owner, kSequence);
    std::vector<RowValues> rows;
    movementRows(movement, controlNo, rows);
    writeRows(db, qualified(owner, QStringLiteral("DEMATLGR")), rows);
    tx.commit();
    return controlNo;
}

qint64 postMovements(Db& db, const QString& owner, const std::vector<Movement>& movements)
{
    Transaction tx(db);
    const qint64 n = insertMovements(db, owner, movements);
    tx.commit();
    return n;
}

qint64 repostMovements(Db& db, const QString& owner, const RunIdentity& run, const std::vector<Movement>& movements,
                       const LockWait& wait)
{
    Transaction tx(db);
    deleteRun(db, qualified(owner, QStringLiteral("DEMATLGR")), run, wait);
    const qint64 n = insertMovements(db, owner, movements);
    tx.commit();
    return n;
}

qint64 deleteMovement(Db& db, const QString& owner, qint64 controlNo)
{
    const QString table = qualified(owner, QStringLiteral("DEMATLGR"));
    Transaction tx(db);
    lockTableKey(db, table, QStringLiteral("CONTROLNO=%1").arg(controlNo));
    const qint64 n = db.exec(QStringLiteral("DELETE FROM %1 WHERE CONTROLNO = :C").arg(table), {{QStringLiteral("C"), controlNo}});
    tx.commit();
    return n;
}

qint64 deleteMoneyRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait)
{
    return deleteRun(db, qualified(owner, QStringLiteral("PARTYTRN")), run, wait);
}

qint64 deleteMovementRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait)
{
    return deleteRun(db, qualified(owner, QStringLiteral("DEMATLGR")), run, wait);
}

}  // namespace tamvex::postings
