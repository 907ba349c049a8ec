#include "firms/zarvo/reports/DealMaster.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::zarvo::reports {

const OwnTable kDealDumpTm{"DEALDUMP_TM", "TMCODE VARCHAR2(20), TMNAME VARCHAR2(100), EXCHANGE VARCHAR2(10)",
                           {{"DEALDUMP_TM_IX1", "TMCODE, EXCHANGE"}}, "Deal Dump Master"};

namespace {

QString table(Session& s)
{
    ensureTable(s, kDealDumpTm);
    return s.table(QStringLiteral("DEALDUMP_TM"));
}

Binds keyOf(const QString& code, const QString& exchange)
{
    return {{QStringLiteral("C"), code}, {QStringLiteral("E"), exchange}};
}

const char* const kOfKey = "TMCODE = :C AND NVL(EXCHANGE, ' ') = NVL(:E, ' ')";

}  // namespace

std::vector<DealEntry> dealEntries(Session& session)
{
    std::vector<DealEntry> out;
    for (const Row& r : session.con1->rows(
             QStringLiteral("SELECT TMCODE, TMNAME, EXCHANGE FROM %1 ORDER BY TMCODE, EXCHANGE").arg(table(session))))
        out.push_back({r.text(0), r.text(1), r.text(2)});
    return out;
}

std::optional<QString> dealName(Session& session, const QString& code, const QString& exchange)
{
    const std::optional<Row> r = session.con1->first(
        QStringLiteral("SELECT TMNAME FROM %1 WHERE %2 LIMIT 1").arg(table(session), QLatin1String(kOfKey)), keyOf(code, exchange));
    if (!r) return std::nullopt;
    return r->text(0);
}

std::optional<QString> dealRefusal(const DealEntry& e)
{
    const std::optional<QString> column = overWide(
        kDealDumpTm, {{QStringLiteral("TMCODE"), e.code}, {QStringLiteral("TMNAME"), e.name}, {QStringLiteral("EXCHANGE"), e.exchange}});
    if (!column) return std::nullopt;
    return QStringLiteral("%1 is longer than %2 characters").arg(*column).arg(textWidth(kDealDumpTm, *column));
}

void saveDeal(Session& session, const DealEntry& e)
{
    const QString t = table(session);
    Db& db = *session.con1;
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("Save"), e.code}).lock(t, e.exchange + QLatin1Char('|') + e.code);
    Binds binds = keyOf(e.code, e.exchange);
    binds.push_back({QStringLiteral("N"), e.name});
    if (db.exec(QStringLiteral("UPDATE %1 SET TMNAME = :N WHERE %2").arg(t, QLatin1String(kOfKey)), binds) == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (TMCODE, TMNAME, EXCHANGE) VALUES (:C, :N, :E)").arg(t), binds);
    tx.commit();
}

qint64 deleteDeal(Session& session, const QString& code, const QString& exchange)
{
    return session.con1->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table(session), QLatin1String(kOfKey)),
                              keyOf(code, exchange));
}

}  // namespace tamvex::zarvo::reports
