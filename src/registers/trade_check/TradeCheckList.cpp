#include "registers/trade_check/TradeCheckList.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"

namespace tamvex::registers {

namespace {

const char* const kTradeCheckColumns =
    "SELECT T.ORDER_TIME AS ORDER_TIME, T.TRADE_TIME AS TRADE_TIME, TO_CHAR(T.TRADE_DATE, 'DD-MM-YYYY') AS TRADE_DATE,"
    " CONCAT(TO_CHAR(T.TRADE_DATE, 'YYYYMMDD'), T.TRADENO) AS TRADENO, T.ORDERNO AS ORDERNO, %1 AS CLIENTCODE,"
    " P.PAR_NAME AS CLIENTNAME, T.SYMBOL AS SCRIPCODE, T.SECURITYNAME AS SCRIPNAME, ABS(T.TRN_QTY) AS QTY,"
    " T.TRADEPRICE AS MKTRATE, T.NETPRICE AS NETRATE, T.TRN_BROK AS BROKERAGE,"
    " CASE WHEN T.TRN_QTY > 0 THEN 'B' ELSE 'S' END AS BUY_SELL";

// Conditions both segments share: the range, confirmed trades, not the exchange accounts.
const char* const kTradeCheckCommon =
    " WHERE T.TRADE_DATE BETWEEN :DFROM AND :DTO AND T.TRADESTATUS = '11' AND T.CLIENTCODE NOT IN ('CBSE', 'CNSE')";

QString tradeCheckFoPart(Session& s, const QString& trades)
{
    return QString::fromLatin1(kTradeCheckColumns).arg(QStringLiteral("P.SHORTNM")) +
           QStringLiteral(" FROM %1 T JOIN %2 P ON P.PAR_CODE = T.CLIENTCODE").arg(trades, s.table(QStringLiteral("PARTYMST"))) +
           QLatin1String(kTradeCheckCommon) +
           QStringLiteral(" AND NVL(T.EXCHANGE, 'NFO') = 'NFO'"
                          " AND T.CLIENTCODE NOT IN (SELECT M.CLIENTID FROM %1 M WHERE M.EXCHANGE = 'NFO'"
                          " AND M.CLIENTID IS NOT NULL)"
                          " AND (P.BRANCHIND IS NULL OR P.BRANCHIND NOT LIKE 'TM%')")
               .arg(s.table(QStringLiteral("TMMASTER")));
}

}  // namespace

Result tradeCheckList(Session& session, const TradeCheckOptions& o)
{
    const QDate from = kit::boxDate(o.dateFrom), to = kit::boxDate(o.dateTo);
    const Binds binds{{QStringLiteral("DFROM"), from.isValid() ? QVariant(from) : QVariant()},
                      {QStringLiteral("DTO"), to.isValid() ? QVariant(to) : QVariant()}};
    QString sql;
    if (o.segment == TradeCheckSegment::FO) {
        sql = tradeCheckFoPart(session, session.table(QStringLiteral("FOTRNMAST_OLD"))) + QStringLiteral(" UNION ALL ") +
              tradeCheckFoPart(session, session.table(QStringLiteral("FOTRNMAST")));
    } else {
        // The currency back office's own schema; a trade without an exchange finds no
        // exchange row of its client and is not listed.
        sql = QString::fromLatin1(kTradeCheckColumns).arg(QStringLiteral("X.SHORTCODE")) +
              QStringLiteral(" FROM CURR.CUTRNMAST T"
                             " JOIN CURR.CUPARTYMST_FIXES X ON X.EXCHANGE = T.EXCHANGE AND X.PARTY_CD = T.CLIENTCODE"
                             " JOIN CURR.CUPARTYMST P ON P.PAR_CODE = X.PARTY_CD AND P.PAR_CODE = T.CLIENTCODE") +
              QLatin1String(kTradeCheckCommon) +
              QStringLiteral(" AND NVL(T.EXCHANGE, 'NSE') = 'NSE'"
                             " AND T.CLIENTCODE NOT IN (SELECT M.CLIENTID FROM CURR.TMMASTER M WHERE M.EXCHANGE = 'NSE'"
                             " AND M.CLIENTID IS NOT NULL)"
                             " AND (P.BRANCHIND IS NULL OR P.BRANCHIND NOT LIKE 'TMN%')");
    }
    return session.db().query(sql, binds);
}

QDate tradeCheckLastDay(Session& session, const QDate& day)
{
    QDate last;
    for (const char* table : {"FOTRNMAST", "FOTRNMAST_OLD"})
        if (const auto r = session.db().first(QStringLiteral("SELECT MAX(TRADE_DATE) FROM %1 WHERE TRADE_DATE <= :D"
                                                             " AND TRADESTATUS = '11'")
                                                  .arg(session.table(QString::fromLatin1(table))),
                                              {{QStringLiteral("D"), day}});
            r && !r->isNull(0) && r->date(0) > last)
            last = r->date(0);
    return last.isValid() ? last : day;
}

QString tradeCheckExportName(const TradeCheckOptions& o)
{
    return QStringLiteral("Trade_Checklist_") + QString(o.dateFrom).remove(QLatin1Char('-')) + QLatin1Char('-') +
           QString(o.dateTo).remove(QLatin1Char('-')) + QStringLiteral(".xls");
}

}  // namespace tamvex::registers
