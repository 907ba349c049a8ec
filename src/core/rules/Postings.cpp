#include "core/rules/Postings.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex::postings {

namespace {

const QString kSequence = QStringLiteral("SYSDBSEQUENCE");

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// One row's columns in order; a later value of a column replaces the earlier one.
class RowValues {
public:
    explicit RowValues(QString table) : table_(std::move(table)) { cols_.reserve(32); }
    const QString& table() const { return table_; }
    // The writer's own columns, each named once, before any set().
    void add(const QString& column, const QVariant& value) { cols_.emplace_back(column, value); }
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
    void setIfAny(const QString& column, const QString& value)
    {
        if (!value.isEmpty()) set(column, value);
    }
    const std::vector<std::pair<QString, QVariant>>& columns() const { return cols_; }

private:
    QString table_;
    std::vector<std::pair<QString, QVariant>> cols_;
};

// Rows kept for one bulk insert per table and column set: the groups in order of first
// appearance, so rows go in as they were made (a run has few), each group's values in one
// flat array rather than a block per row.
class RowSet {
public:
    explicit RowSet(size_t rows) : rows_(rows) {}
    void add(const RowValues& r)
    {
        const auto& cols = r.columns();
        if (last_ >= groups_.size() || !groups_[last_].matches(r)) {
            last_ = 0;
            while (last_ < groups_.size() && !groups_[last_].matches(r)) ++last_;
            if (last_ == groups_.size()) {
                Group g;
                g.table = r.table();
                for (const auto& c : cols) g.names << c.first;
                g.values.reserve(rows_ * cols.size());
                groups_.push_back(std::move(g));
            }
        }
        std::vector<QVariant>& values = groups_[last_].values;
        for (const auto& c : cols) values.push_back(c.second);
    }
    void write(Db& db) const
    {
        for (const Group& g : groups_) {
            auto bulk = db.bulkInsert(g.table, g.names);
            const size_t width = size_t(g.names.size());
            QVariantList row;
            row.reserve(qsizetype(width));
            for (size_t at = 0; at < g.values.size(); at += width) {
                row.clear();
                for (size_t i = 0; i < width; ++i) row << g.values[at + i];
                bulk->add(row);
            }
            bulk->finish();
        }
    }

private:
    struct Group {
        QString table;
        QStringList names;
        std::vector<QVariant> values;  // row after row, names.size() values each
        bool matches(const RowValues& r) const
        {
            const auto& cols = r.columns();
            if (table != r.table() || size_t(names.size()) != cols.size()) return false;
            for (size_t i = 0; i < cols.size(); ++i)
                if (names[qsizetype(i)] != cols[i].first) return false;
            return true;
        }
    };
    size_t rows_;  // rows expected, for the first allocation of each group
    std::vector<Group> groups_;
    size_t last_ = 0;
};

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

// The pair of ledger rows of one posting.
void moneyRows(const QString& owner, const MoneyPosting& p, qint64 controlNo, double amount, const Stamp& s,
               RowSet& out)
{
    const Side side = amount < 0 ? (p.clientSide == Side::Debit ? Side::Credit : Side::Debit) : p.clientSide;
    const double amt = std::fabs(amount);
    const QString time = s.now.isValid() ? s.now.toString(QStringLiteral("HH:mm:ss")) : QString();
    const QString table = qualified(owner, tableName(p.table));
    auto row = [&](const QString& party, bool debit, const QString& etax, const Binds& only) {
        RowValues r(table);
        r.add(QStringLiteral("PARTY_CD"), party);
        r.add(QStringLiteral("WDATE"), p.wdate);
        r.add(QStringLiteral("VALUE_DATE"), p.valueDate.isValid() ? p.valueDate : p.wdate);
        r.add(QStringLiteral("TR_DATE"), dateOrNull(p.trDate));
        r.add(QStringLiteral("NARR"), p.narr);
        r.add(QStringLiteral("DEBIT"), debit ? amt : 0.0);
        r.add(QStringLiteral("CREDIT"), debit ? 0.0 : amt);
        r.add(QStringLiteral("BILLNO"),
              p.billNoControlPrefix.isEmpty() ? p.billNo : p.billNoControlPrefix + QString::number(controlNo));
        r.add(QStringLiteral("SETTNO"), p.settNo);
        r.add(QStringLiteral("SEGMENT"), p.segment);
        r.add(QStringLiteral("EXCHANGE"), p.exchange);
        r.add(QStringLiteral("TRN_TYPE"), p.trnType);
        r.add(QStringLiteral("CONTROLNO"), controlNo);
        r.add(QStringLiteral("USERID"), s.userId);
        r.add(QStringLiteral("CHNGDATE"), dateOrNull(s.today));
        r.add(QStringLiteral("CHNGTIME"), time);
        r.add(QStringLiteral("MACHINEIP"), s.machine);
        r.set(p.both);
        r.setIfAny(QStringLiteral("ETAX_CLIENT"), etax);
        r.set(only);
        out.add(r);
    };
    const bool onClient = p.etaxClient == EtaxClient::OnClient || p.etaxClient == EtaxClient::OnBoth;
    const bool onContra = p.etaxClient == EtaxClient::OnContra || p.etaxClient == EtaxClient::OnBoth;
    row(p.client, side == Side::Debit, onClient ? p.contra : QString(), p.clientOnly);
    row(p.contra, side != Side::Debit, onContra ? p.client : QString(), p.contraOnly);
}

RowValues movementLeg(const QString& owner, const Movement& m, qint64 controlNo, bool debit)
{
    const QString& account = debit ? m.debitAccount : m.creditAccount;
    const QString& other = debit ? m.creditAccount : m.debitAccount;
    const LegDetails& details = debit ? m.debitLeg : m.creditLeg;
    RowValues r(qualified(owner, tableName(debit && m.debitTable ? *m.debitTable : m.table)));
    r.add(QStringLiteral("SCROLLNO"), m.scrollNo);
    r.add(QStringLiteral("DDATE"), m.ddate);
    r.add(QStringLiteral("SCROLLDATE"), m.scrollDate.isValid() ? m.scrollDate : m.ddate);
    r.add(QStringLiteral("CLIENTCD"), account);
    r.add(QStringLiteral("CLIENTTO"), details.clientTo.value_or(other));
    r.add(QStringLiteral("SCRIPCD"), m.scripCd);
    r.add(QStringLiteral("ISINCODE"), m.isinCode);
    r.add(QStringLiteral("DEBIT"), debit ? m.qty : 0.0);
    r.add(QStringLiteral("CREDIT"), debit ? 0.0 : m.qty);
    r.add(QStringLiteral("SETTNO"), m.settNo);
    r.add(QStringLiteral("TRXTYPE"), debit ? m.debitTrxType : m.creditTrxType);
    r.add(QStringLiteral("CONTROLNO"), controlNo);
    r.set(m.both);
    r.setIfAny(QStringLiteral("CLIENTDP"), details.clientDp);
    r.setIfAny(QStringLiteral("ACNO"), details.acNo);
    r.setIfAny(QStringLiteral("DPCODE"), details.dpCode);
    r.set(debit ? m.debitOnly : m.creditOnly);
    return r;
}

bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Locks the run's rows ("COLUMN=value|..." in the order given, the party last), then deletes
// them. `partyColumns` are the two columns that name a party in the table.
qint64 deleteRun(Db& db, const QString& table, const RunIdentity& run, const LockWait& wait,
                 const std::pair<QString, QString>& partyColumns)
{
    QStringList where, key;
    Binds binds;
    int i = 0;
    for (const Bind& b : run.equal) {
        const QString c = Ident(b.name);
        if (isEmptyValue(b.value)) {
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
    // A party narrows a run; on its own it would be the party's whole ledger.
    if (where.isEmpty()) invalid(QStringLiteral("A run needs at least one condition"));
    if (!run.party.isEmpty()) {
        where << QStringLiteral("(%1 = :PARTY1 OR %2 = :PARTY2)").arg(partyColumns.first, partyColumns.second);
        binds.push_back({QStringLiteral("PARTY1"), run.party});
        binds.push_back({QStringLiteral("PARTY2"), run.party});
        key << QStringLiteral("PARTY=") + run.party;
    }
    Transaction tx(db);
    lockTableKey(db, table, key.join(QLatin1Char('|')), wait);
    noteReplacedKey(table, key.join(QLatin1Char('|')));
    const qint64 n = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))), binds);
    tx.commit();
    return n;
}

const std::pair<QString, QString> kMoneyParty{QStringLiteral("PARTY_CD"), QStringLiteral("ETAX_CLIENT")};
const std::pair<QString, QString> kMovementParty{QStringLiteral("CLIENTCD"), QStringLiteral("CLIENTTO")};

// Writes the pairs, one number per pair or control group, drawn in one statement; every
// posting must go into `only` when it is given. Returns the pairs written.
qint64 insertMoney(Db& db, const QString& owner, const std::vector<MoneyPosting>& postings, const Stamp& stamp,
                   std::optional<MoneyTable> only = std::nullopt, qint64* firstControlNo = nullptr)
{
    struct Pair {
        const MoneyPosting* posting;
        double amount;
        size_t draw;
    };
    std::vector<Pair> pairs;
    pairs.reserve(postings.size());
    std::map<QString, size_t> groups;
    size_t draws = 0;
    for (const MoneyPosting& p : postings) {
        check(p);
        if (only && p.table != *only) invalid(QStringLiteral("A repost writes only into the table of its run"));
        const double amount = toPaisa(p.amount);
        if (amount == 0 && !p.keepZero) continue;
        size_t draw = draws;
        if (p.controlGroup.isEmpty()) ++draws;
        else {
            const auto [it, added] = groups.emplace(p.controlGroup, draws);
            if (added) ++draws;
            draw = it->second;
        }
        pairs.push_back({&p, amount, draw});
    }
    const std::vector<qint64> numbers = sequences::nextvals(db, owner, kSequence, qint64(draws));
    RowSet rows(pairs.size() * 2);
    for (const Pair& pair : pairs) moneyRows(owner, *pair.posting, numbers[pair.draw], pair.amount, stamp, rows);
    rows.write(db);
    if (firstControlNo) *firstControlNo = numbers.empty() ? 0 : numbers.front();
    return qint64(pairs.size());
}

// Writes both legs of each movement, or only the `single` leg, each pair or leg with its own
// number, drawn in one statement.
qint64 insertMovements(Db& db, const QString& owner, const std::vector<Movement>& movements,
                       std::optional<MovementTable> only = std::nullopt, std::optional<Side> single = std::nullopt,
                       qint64* firstControlNo = nullptr, std::vector<qint64>* controlNos = nullptr)
{
    for (const Movement& m : movements) {
        check(m);
        if (only && (m.table != *only || (m.debitTable && *m.debitTable != *only)))
            invalid(QStringLiteral("A repost writes only into the table of its run"));
    }
    const std::vector<qint64> numbers = sequences::nextvals(db, owner, kSequence, qint64(movements.size()));
    RowSet rows(single ? movements.size() : movements.size() * 2);
    for (size_t i = 0; i < movements.size(); ++i) {
        if (!single || *single == Side::Debit) rows.add(movementLeg(owner, movements[i], numbers[i], true));
        if (!single || *single == Side::Credit) rows.add(movementLeg(owner, movements[i], numbers[i], false));
    }
    rows.write(db);
    if (firstControlNo) *firstControlNo = numbers.empty() ? 0 : numbers.front();
    if (controlNos) *controlNos = numbers;
    return qint64(movements.size());
}

}  // namespace

QString tableName(MoneyTable table)
{
    switch (table) {
    case MoneyTable::PartyTrnTemp: return QStringLiteral("PARTYTRNTEMP");
    case MoneyTable::PartyTrn: break;
    }
    return QStringLiteral("PARTYTRN");
}

QString tableName(MovementTable table)
{
    switch (table) {
    case MovementTable::DematLgrTemp: return QStringLiteral("DEMATLGRTEMP");
    case MovementTable::DematLgrFo: return QStringLiteral("DEMATLGR_FO");
    case MovementTable::DematLgrCusa: return QStringLiteral("DEMATLGR_CUSA");
    case MovementTable::DematLgrTmoffPledgeClient: return QStringLiteral("DEMATLGR_TMOFF_PLEDGE_CLIENT");
    case MovementTable::DematLgr: break;
    }
    return QStringLiteral("DEMATLGR");
}

qint64 postMoney(Db& db, const QString& owner, const MoneyPosting& posting, const Stamp& stamp)
{
    Transaction tx(db);
    qint64 controlNo = 0;
    insertMoney(db, owner, {posting}, stamp, std::nullopt, &controlNo);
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
    return repostMoney(db, owner, MoneyTable::PartyTrn, run, postings, stamp, wait);
}

qint64 repostMoney(Db& db, const QString& owner, MoneyTable table, const RunIdentity& run,
                   const std::vector<MoneyPosting>& postings, const Stamp& stamp, const LockWait& wait)
{
    Transaction tx(db);
    deleteRun(db, qualified(owner, tableName(table)), run, wait, kMoneyParty);
    const qint64 pairs = insertMoney(db, owner, postings, stamp, table);
    tx.commit();
    return pairs;
}

qint64 postMovement(Db& db, const QString& owner, const Movement& movement)
{
    Transaction tx(db);
    qint64 controlNo = 0;
    insertMovements(db, owner, {movement}, std::nullopt, std::nullopt, &controlNo);
    tx.commit();
    return controlNo;
}

qint64 postMovements(Db& db, const QString& owner, const std::vector<Movement>& movements, std::vector<qint64>* controlNos)
{
    Transaction tx(db);
    const qint64 n = insertMovements(db, owner, movements, std::nullopt, std::nullopt, nullptr, controlNos);
    tx.commit();
    return n;
}

qint64 repostMovements(Db& db, const QString& owner, const RunIdentity& run, const std::vector<Movement>& movements,
                       const LockWait& wait)
{
    return repostMovements(db, owner, MovementTable::DematLgr, run, movements, wait);
}

qint64 repostMovements(Db& db, const QString& owner, MovementTable table, const RunIdentity& run,
                       const std::vector<Movement>& movements, const LockWait& wait)
{
    Transaction tx(db);
    deleteRun(db, qualified(owner, tableName(table)), run, wait, kMovementParty);
    const qint64 n = insertMovements(db, owner, movements, table);
    tx.commit();
    return n;
}

qint64 postSingleLegs(Db& db, const QString& owner, const std::vector<Movement>& movements, Side leg)
{
    Transaction tx(db);
    const qint64 n = insertMovements(db, owner, movements, std::nullopt, leg);
    tx.commit();
    return n;
}

qint64 repostSingleLegs(Db& db, const QString& owner, MovementTable table, const RunIdentity& run,
                        const std::vector<Movement>& movements, Side leg, const LockWait& wait)
{
    Transaction tx(db);
    deleteRun(db, qualified(owner, tableName(table)), run, wait, kMovementParty);
    const qint64 n = insertMovements(db, owner, movements, table, leg);
    tx.commit();
    return n;
}

qint64 deleteMovement(Db& db, const QString& owner, qint64 controlNo, MovementTable table)
{
    const QString name = qualified(owner, tableName(table));
    Transaction tx(db);
    lockTableKey(db, name, QStringLiteral("CONTROLNO=%1").arg(controlNo));
    const qint64 n = db.exec(QStringLiteral("DELETE FROM %1 WHERE CONTROLNO = :C").arg(name), {{QStringLiteral("C"), controlNo}});
    tx.commit();
    return n;
}

qint64 deleteMoneyRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait)
{
    return deleteMoneyRun(db, owner, MoneyTable::PartyTrn, run, wait);
}

qint64 deleteMoneyRun(Db& db, const QString& owner, MoneyTable table, const RunIdentity& run, const LockWait& wait)
{
    return deleteRun(db, qualified(owner, tableName(table)), run, wait, kMoneyParty);
}

qint64 deleteMovementRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait)
{
    return deleteMovementRun(db, owner, MovementTable::DematLgr, run, wait);
}

qint64 deleteMovementRun(Db& db, const QString& owner, MovementTable table, const RunIdentity& run,
                         const LockWait& wait)
{
    return deleteRun(db, qualified(owner, tableName(table)), run, wait, kMovementParty);
}

}  // namespace tamvex::postings
