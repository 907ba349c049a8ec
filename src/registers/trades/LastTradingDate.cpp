#include "registers/trades/LastTradingDate.h"

#include "core/session/Session.h"

namespace tamvex::registers {

LastTradingQuery lastTradingQuery(Session& session, const LastTradingOptions& o)
{
    // Per segment: trades, client master, exchange, client, traded id and date columns.
    QString trades, party, exch, client, orgId, date = QStringLiteral("TRADE_DATE");
    bool traded = true;  // status "11" and a price
    if (o.segment == QLatin1String("FO")) {
        trades = session.table(QStringLiteral("FOTRNMAST_SUMM"));
        party = session.table(QStringLiteral("PARTYMST"));
        exch = QStringLiteral("NVL(T.EXCH_NEW, NVL(T.EXCHANGE, 'NFO'))");
    } else if (o.segment == QLatin1String("CURR")) {
        trades = QStringLiteral("CURR.CUTRNMAST");
        party = session.table(QStringLiteral("PARTYMST"));
        exch = QStringLiteral("NVL(T.EXCH_NEW, T.EXCHANGE)");
    } else if (o.segment == QLatin1String("COM")) {
        trades = QStringLiteral("COMM.COTRNMAST_SUMM");
        party = QStringLiteral("COMM.PARTYMST");
        exch = QStringLiteral("T.EXCHANGE");
    } else {
        trades = session.table(QStringLiteral("TRNMAST_SUMM"));
        party = session.table(QStringLiteral("PARTYMST"));
        exch = QStringLiteral("SUBSTR(T.TRN_DELVSETTNO, 1, 1)");
        date = QStringLiteral("TRN_DATE");
        traded = false;
    }
    const bool cash = !traded;
    client = cash ? QStringLiteral("TRN_CLIENTCD") : QStringLiteral("CLIENTCODE");
    orgId = cash ? QStringLiteral("TRN_ORGCLIENTID") : QStringLiteral("ORGCLIENTID");

    LastTradingQuery q;
    q.binds = {{"F", o.from}, {"T", o.to}};
    QString more;
    if (traded) more += QStringLiteral(" AND T.TRADESTATUS = '11' AND T.TRADEPRICE <> 0");
    if (!o.client.isEmpty()) {
        more += QStringLiteral(" AND T.%1 = :C").arg(client);
        q.binds.push_back({"C", o.client});
    }
    q.sql = QStringLiteral(
                "SELECT %1 AS EXCH, T.%2, T.%3, P.PAR_NAME, MAX(T.%4) AS TRDATE"
                " FROM %5 T JOIN %6 P ON P.PAR_CODE = T.%2"
                " WHERE T.%4 BETWEEN :F AND :T AND P.BRANCHIND NOT LIKE 'TM%' AND P.BRANCHIND IS NOT NULL"
                " AND T.%2 NOT IN ('CNSE', 'CBSE', 'MCOMM', 'CMCX')%7"
                " GROUP BY %1, T.%2, T.%3, P.PAR_NAME ORDER BY T.%2")
                .arg(exch, client, orgId, date, trades, party, more);
    return q;
}

QString lastTradingFileName(const QString& segment)
{
    return QStringLiteral("LAST_TRADING_") + segment + QStringLiteral(".xls");
}

}  // namespace tamvex::registers
