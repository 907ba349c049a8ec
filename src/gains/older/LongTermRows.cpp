#include "gains/older/LongTermRows.h"

#include <QStringList>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "gains/LongTermColumns.h"
#include "gains/older/LongTermTables.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex::gains {

namespace {

template <typename T>
QVariant value(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

QVariant value(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

}  // namespace

QString longTermTable() { return qualified(longTermSchema(), QString::fromLatin1(kLongTerm.name)); }
QString longTermOpTable() { return qualified(longTermSchema(), QString::fromLatin1(kLongTermOp.name)); }

QString longTermClient(const QString& box) { return box.toUpper(); }

QString pairingCode(const QString& code)
{
    qsizetype from = 0, to = code.size();
    while (from < to && code[from] == QLatin1Char(' ')) ++from;
    while (to > from && code[to - 1] == QLatin1Char(' ')) --to;
    return code.mid(from, to - from).toUpper();
}

bool longTermConnected(Session& session)
{
    if (session.connected()) return true;
    session.ui().message(QStringLiteral("connection error"), QStringLiteral("error"), Icon::Critical);
    return false;
}

std::vector<LongTermRow> loadLongTerm(Db& db, const QString& where, const Binds& binds)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(longTermRowColumns().join(QStringLiteral(", ")), longTermTable());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    QStringList order = {QStringLiteral("TRN_CLIENTCD"), QStringLiteral("TRN_SCRIP"), QStringLiteral("TRN_DATE")};
    for (const QString& c : longTermRowColumns())
        if (!order.contains(c)) order << c;
    for (QString& c : order) c += QStringLiteral(" NULLS LAST");
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    std::vector<LongTermRow> out;
    for (Result r = db.query(sql, binds); r.next();) {
        const Row& row = r.row();
        LongTermRow l;
        l.scrip = row.text(0);
        l.symbol = row.text(1);
        l.date = row.date(2);
        l.client = row.text(3);
        l.qty = row.i64(4);
        if (!row.isNull(5)) l.rate = row.num(5);
        if (!row.isNull(6)) l.balQty = row.i64(6);
        if (!row.isNull(7)) l.badlaRate = row.num(7);
        l.transFlag = row.text(8);
        l.sdate = row.date(9);
        l.brokType = row.text(10);
        if (!row.isNull(11)) l.days = row.i64(11);
        out.push_back(std::move(l));
    }
    return out;
}

qint64 writeLongTerm(Db& db, const std::vector<LongTermRow>& rows)
{
    auto insert = db.bulkInsert(longTermTable(), longTermRowColumns());
    for (const LongTermRow& l : rows)
        insert->add({l.scrip, l.symbol, value(l.date), l.client, l.qty, value(l.rate), value(l.balQty), value(l.badlaRate),
                     l.transFlag, value(l.sdate), l.brokType, value(l.days)});
    return insert->finish();
}

qint64 replaceLongTerm(RowReplace& replace, const QString& client, const QString& where, const Binds& binds)
{
    return replace.replace(longTermTable(), client, where, binds);
}

QString clientCondition(const QString& client, const QString& prefix)
{
    return client.isEmpty() ? QString() : prefix + QStringLiteral("TRN_CLIENTCD = :CODE");
}

Binds clientBinds(const QString& client)
{
    if (client.isEmpty()) return {};
    return {{QStringLiteral("CODE"), client}};
}

}  // namespace tamvex::gains
