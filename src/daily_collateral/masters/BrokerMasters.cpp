#include "daily_collateral/masters/BrokerMasters.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::daily {

namespace {

using kit::Refusal;

QString tableOf(Session& session, const OwnTable& table) { return session.table(QString::fromLatin1(table.name)); }

RunName saveRun(const QString& forText) { return {QStringLiteral("Save"), forText}; }

// The amount a box holds: none for an empty box; a text that is not a number is refused.
std::optional<double> amountOf(const QString& label, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const std::optional<double> v = parseNumber(t);
    if (!v) throw Refusal(QStringLiteral("%1: \"%2\" is not a number.").arg(label, text));
    return v;
}

void requireSegment(const QString& segment)
{
    if (!collateralSegments().contains(segment))
        throw Refusal(QStringLiteral("Choose a segment (%1).").arg(collateralSegments().join(QStringLiteral(", "))));
}

void requireFits(const OwnTable& table, const std::vector<std::pair<QString, QString>>& values)
{
    if (const std::optional<QString> column = overWide(table, values))
        throw Refusal(QStringLiteral("%1 is longer than %2 characters.").arg(*column).arg(textWidth(table, *column)));
}

}  // namespace

void ensureBrokerMasters(Session& session)
{
    for (const OwnTable* t : {&kCashAllocate, &kRepledgeAccount, &kSelfCc, &kAllocationSeq, &kProBg}) ensureTable(session, *t);
}

const QStringList& cashAmountColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (const char* kind : {"_CASH", "_FD", "_FUNDED_BG", "_NONFUNDED_BG"}) {
            for (const QString& s : cashSegments()) c << s + QLatin1String(kind);
            if (c.size() == 9) c << QStringLiteral("BANKBALANCE");
        }
        return c;
    }();
    return columns;
}

QString cashAmountLabel(const QString& column)
{
    if (column == QLatin1String("BANKBALANCE")) return QStringLiteral("BANK BAL.");
    const qsizetype cut = column.indexOf(QLatin1Char('_'));
    QString kind = column.mid(cut + 1);
    kind.replace(QLatin1Char('_'), QLatin1Char(' '));
    return column.left(cut) + QLatin1Char(' ') + kind;
}

std::optional<CashRow> loadCashRow(Session& session, const QDate& date, const OwnTable& table)
{
    const QString sql = QStringLiteral("SELECT WDATE, EXCHANGE, %1 FROM %2%3 ORDER BY WDATE LIMIT 1")
                            .arg(cashAmountColumns().join(QStringLiteral(", ")), tableOf(session, table),
                                 date.isValid() ? QStringLiteral(" WHERE WDATE = :D") : QString());
    const std::optional<Row> r =
        session.db().first(sql, date.isValid() ? Binds{{QStringLiteral("D"), date}} : Binds{});
    if (!r) return std::nullopt;
    CashRow row;
    row.date = r->date(0);
    row.exchange = r->text(1);
    for (int i = 0; i < cashAmountColumns().size(); ++i)
        if (!r->isNull(i + 2)) row.amounts[cashAmountColumns()[i]] = r->num(i + 2);
    return row;
}

void saveCashRow(Session& session, const QDate& date, const QString& exchange, const std::map<QString, QString>& texts,
                 const OwnTable& cashTable)
{
    if (!date.isValid()) throw Refusal(QStringLiteral("Invalid Date"));
    Binds binds{{QStringLiteral("D"), date}};
    std::vector<std::optional<double>> amounts;
    for (const QString& c : cashAmountColumns()) {
        const auto t = texts.find(c);
        amounts.push_back(amountOf(cashAmountLabel(c), t == texts.end() ? QString() : t->second));
        binds.push_back({c, amounts.back() ? QVariant(*amounts.back()) : QVariant()});
    }
    Db& db = session.db();
    const QString table = tableOf(session, cashTable);
    Transaction tx(db);
    RowReplace(session, saveRun(runDateText(date))).lock(table, dateKey(date));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(table), {{QStringLiteral("D"), date}})) {
        QStringList sets;
        for (const QString& c : cashAmountColumns()) sets << c + QStringLiteral(" = :") + c;
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE WDATE = :D").arg(table, sets.join(QStringLiteral(", "))), binds);
    } else {
        for (int i = 0; i < cashAmountColumns().size(); ++i)
            if (!amounts[i])
                throw Refusal(QStringLiteral("%1 is empty: a new date needs every amount.").arg(cashAmountLabel(cashAmountColumns()[i])));
        binds.push_back({QStringLiteral("X"), exchange});
        db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, %2) VALUES (:D, :X, :%3)")
                    .arg(table, cashAmountColumns().join(QStringLiteral(", ")), cashAmountColumns().join(QStringLiteral(", :"))),
                binds);
    }
    tx.commit();
}

qint64 copyCashRows(Session& session, const QDate& to, const QDate& from, const OwnTable& cashTable)
{
    if (!to.isValid() || !from.isValid()) throw Refusal(QStringLiteral("Invalid Date"));
    if (to == from) return 0;
    Db& db = session.db();
    const QString table = tableOf(session, cashTable);
    const QString columns = cashAmountColumns().join(QStringLiteral(", "));
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("Copy"), runDateText(to)}).replaceDate(table, QStringLiteral("WDATE"), to);
    const qint64 n = db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, %2) SELECT :T, EXCHANGE, %2 FROM %1 WHERE WDATE = :F")
                                 .arg(table, columns),
                             {{QStringLiteral("T"), to}, {QStringLiteral("F"), from}});
    tx.commit();
    return n;
}

const QStringList& repledgeColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (const QString& s : collateralSegments())
            for (const char* depository : {"_NSDL", "_CDSL"}) c << repledgePrefix(s) + QLatin1String(depository);
        return c;
    }();
    return columns;
}

void saveRepledgeAccounts(Session& session, const QStringList& accounts)
{
    std::vector<std::pair<QString, QString>> values;
    Binds binds;
    for (int i = 0; i < repledgeColumns().size(); ++i) {
        const QString v = i < accounts.size() ? accounts[i].trimmed() : QString();
        values.emplace_back(repledgeColumns()[i], v);
        binds.push_back({repledgeColumns()[i], v});
    }
    requireFits(kRepledgeAccount, values);
    Db& db = session.db();
    Transaction tx(db);
    replaceRows(session, saveRun(QStringLiteral("the repledge accounts")), tableOf(session, kRepledgeAccount), {});
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                .arg(tableOf(session, kRepledgeAccount), repledgeColumns().join(QStringLiteral(", ")),
                     repledgeColumns().join(QStringLiteral(", :"))),
            binds);
    tx.commit();
}

namespace {

// The key's row updated, or added when it has none, under the key's lock.
void upsert(Session& session, const OwnTable& table, const QString& key, const QString& where, const QString& sets,
            const QString& columns, const QString& values, const Binds& binds, const QString& forText)
{
    Db& db = session.db();
    const QString t = tableOf(session, table);
    Transaction tx(db);
    RowReplace(session, saveRun(forText)).lock(t, key);
    if (db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, sets, where), binds) == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, columns, values), binds);
    tx.commit();
}

}  // namespace

void saveSelfCc(Session& session, const SelfCcEntry& e)
{
    requireSegment(e.exchange);
    if (e.flag != QLatin1String("N") && e.flag != QLatin1String("Y")) throw Refusal(QStringLiteral("Choose the flag N or Y."));
    const QString pan = e.segmentPan.trimmed().toUpper(), pro = e.proId.trimmed().toUpper(), cm = e.cmId.trimmed().toUpper(),
                  mem = e.memId.trimmed().toUpper();
    requireFits(kSelfCc, {{QStringLiteral("SEGMENTPAN"), pan}, {QStringLiteral("PROID"), pro}, {QStringLiteral("CMID"), cm},
                          {QStringLiteral("MEMID"), mem}});
    upsert(session, kSelfCc, e.exchange, QStringLiteral("EXCHANGE = :E"),
           QStringLiteral("FLAG = :F, SEGMENTPAN = :P, PROID = :R, CMID = :C, MEMID = :M"),
           QStringLiteral("EXCHANGE, FLAG, SEGMENTPAN, PROID, CMID, MEMID"), QStringLiteral(":E, :F, :P, :R, :C, :M"),
           {{QStringLiteral("E"), e.exchange},
            {QStringLiteral("F"), e.flag},
            {QStringLiteral("P"), pan},
            {QStringLiteral("R"), pro},
            {QStringLiteral("C"), cm},
            {QStringLiteral("M"), mem}},
           e.exchange);
}

void saveAllocationSeq(Session& session, const QString& segment, int seq)
{
    requireSegment(segment);
    if (seq < 1 || seq > 9) throw Refusal(QStringLiteral("Choose a place from 1 to 9."));
    upsert(session, kAllocationSeq, segment, QStringLiteral("SEG = :S"), QStringLiteral("SEQ = :Q"), QStringLiteral("SEG, SEQ"),
           QStringLiteral(":S, :Q"), {{QStringLiteral("S"), segment}, {QStringLiteral("Q"), qint64(seq)}}, segment);
}

void saveProBg(Session& session, const QDate& date, const QString& segment, const QString& funded, const QString& nonFunded)
{
    if (!date.isValid()) throw Refusal(QStringLiteral("Invalid Date"));
    requireSegment(segment);
    const std::optional<double> fund = amountOf(QStringLiteral("Funded"), funded);
    const std::optional<double> nonFund = amountOf(QStringLiteral("Non Funded"), nonFunded);
    if (!fund || !nonFund) throw Refusal(QStringLiteral("Enter the Funded and the Non Funded amounts."));
    upsert(session, kProBg, dateKey(date, segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
           QStringLiteral("EXCHANGE = :S, FUND_BG = :F, NON_FUND_BG = :N"), QStringLiteral("WDATE, EXCHANGE, SEGMENT, FUND_BG, NON_FUND_BG"),
           QStringLiteral(":D, :S, :S, :F, :N"),
           {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}, {QStringLiteral("F"), *fund}, {QStringLiteral("N"), *nonFund}},
           runDateText(date) + QLatin1Char(' ') + segment);
}

QString cashAllocGridSql(Session& session, const OwnTable& table)
{
    return QStringLiteral("SELECT WDATE, EXCHANGE, %1 FROM %2 ORDER BY WDATE")
        .arg(cashAmountColumns().join(QStringLiteral(", ")), tableOf(session, table));
}

QString repledgeGridSql(Session& session)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(repledgeColumns().join(QStringLiteral(", ")), tableOf(session, kRepledgeAccount));
}

QString selfCcGridSql(Session& session)
{
    return QStringLiteral("SELECT EXCHANGE, FLAG, SEGMENTPAN, PROID, CMID, MEMID FROM %1").arg(tableOf(session, kSelfCc));
}

QString allocSeqGridSql(Session& session)
{
    return QStringLiteral("SELECT SEG, SEQ FROM %1 ORDER BY SEQ, SEG").arg(tableOf(session, kAllocationSeq));
}

QString proBgGridSql(Session& session)
{
    return QStringLiteral("SELECT WDATE AS DT, SEGMENT AS SEG, FUND_BG AS FUND, NON_FUND_BG AS N_FUND FROM %1"
                          " ORDER BY WDATE DESC, SEGMENT")
        .arg(tableOf(session, kProBg));
}

}  // namespace tamvex::daily
