#include "gains/older/LongTermRebuild.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "gains/older/LongTermRows.h"
#include "gains/older/LongTermTables.h"
#include "platform/db/Names.h"

namespace tamvex::gains {

namespace {

const char* const kAllColumns =
    "TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE, TRN_BALQTY, BADLA_RATE, TRANS_FLAG,"
    " TRN_SDATE, BROKTYPE, DAYS";

QString rebuildWhere(const QString& condition, const QString& more)
{
    if (condition.isEmpty()) return more.isEmpty() ? QString() : QStringLiteral(" WHERE ") + more;
    return QStringLiteral(" WHERE ") + condition + (more.isEmpty() ? QString() : QStringLiteral(" AND ") + more);
}

qint64 copyTrades(Db& db, const LongTermRebuildOptions& o, const QString& client)
{
    // No trade is dated on or before an empty date.
    if (!o.from.isValid() || !o.to.isValid()) return 0;
    const QString source = qualified(longTermSchema(), QString::fromLatin1(o.summaryTable ? "TRNMAST_SUMM" : "TRNMAST"));
    const QString rate = QString::fromLatin1(o.netRate ? "T.TRN_NETRATE" : "T.TRN_MKTRATE");
    // The summary carries no carried rate or flag: those two stay empty.
    const QString bookColumns = o.summaryTable ? QString() : QStringLiteral(", BADLA_RATE, TRANS_FLAG");
    const QString bookValues = o.summaryTable ? QString() : QStringLiteral(", ROUND(T.BADLA_RATE, 4), T.TRANS_FLAG");
    Binds binds = clientBinds(client);
    binds.push_back({QStringLiteral("DATEFROM"), o.from});
    binds.push_back({QStringLiteral("DATETO"), o.to});
    return db.exec(
        QStringLiteral("INSERT INTO %1 (TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE, TRN_BALQTY,"
                       " BROKTYPE%2) SELECT T.TRN_SCRIP, T.TRN_SYMBOL, T.TRN_DATE, T.TRN_CLIENTCD, ROUND(T.TRN_QTY),"
                       " ROUND(%3, 4), ROUND(T.TRN_BALQTY), T.TRN_BROKTYPE%4 FROM %5 T%6")
            .arg(longTermTable(), bookColumns, rate, bookValues, source,
                 rebuildWhere(clientCondition(client, QStringLiteral("T.")),
                       QStringLiteral("T.TRN_DATE >= :DATEFROM AND T.TRN_DATE <= :DATETO"))),
        binds);
}

}  // namespace

LongTermRebuildResult rebuildLongTerm(Session& session, const LongTermRebuildOptions& options)
{
    LongTermRebuildResult result;
    if (!longTermConnected(session)) return result;
    Db& db = session.db();
    // Created and completed (DAYS) before anything is copied; a table made now is filled now.
    ensureLongTermTables(db);
    const QString client = longTermClient(options.client);

    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the long-term rebuild"), client});
    result.removed = replaceLongTerm(replace, client, clientCondition(client), clientBinds(client));
    result.trades = copyTrades(db, options, client);
    result.opening = db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4")
                                 .arg(longTermTable(), QLatin1String(kAllColumns), longTermOpTable(),
                                      rebuildWhere(clientCondition(client), {})),
                             clientBinds(client));
    tx.commit();
    result.done = true;
    return result;
}

}  // namespace tamvex::gains
