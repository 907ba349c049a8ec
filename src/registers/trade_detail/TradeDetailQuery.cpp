#include "registers/trade_detail/TradeDetailQuery.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

const QStringList& tradeDetailHeaders()
{
    static const QStringList headers{
        QStringLiteral("Order Time"), QStringLiteral("Trade Time"), QStringLiteral("Trade Date"),
        QStringLiteral("Trade No."),  QStringLiteral("Order No."),  QStringLiteral("Contract Note No."),
        QStringLiteral("Party Code"), QStringLiteral("Party Name"), QStringLiteral("Scrip Name"),
        QStringLiteral("Pur. Qty"),   QStringLiteral("Sale Qty"),   QStringLiteral("Total Qty"),
        QStringLiteral("Mkt Rate"),   QStringLiteral("Net Rate"),   QStringLiteral("Brok"),
        QStringLiteral("Value"),      QStringLiteral("Scrip Code"), QStringLiteral("USERID"),
        QStringLiteral("EXCH")};
    return headers;
}

namespace {

// The capital-market trades; column 3 is the contract-note day unless combined.
QString tradeDetailCashSql(Session& s, const TradeDetailOptions& o)
{
    QString where;
    if (o.settlementWise)
        where = QStringLiteral(" AND T.TRN_DELVSETTNO = :SETT");
    else {
        where = QStringLiteral(" AND T.TRN_DATE BETWEEN :DFROM AND :DTO");
        if (!o.combine) where += QStringLiteral(" AND SUBSTR(T.TRN_DELVSETTNO, 1, 1) = :EXCH");
    }
    return QStringLiteral(
               "SELECT T.TRN_ORDTIME AS ORDTIME, T.TRN_TIME AS TRDTIME, %1 AS PDATE, T.TRN_TRDNO AS TRDNO,"
               " T.TRN_ORDNO AS TRN_ORDNO, C.CONTNO AS CONTNO, NVL(P.SHORTNM, P.PAR_CODE) AS CODE, P.PAR_NAME AS NAME,"
               " S.SH_NAME AS TRN_SCRIP,"
               " CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY END AS PURQTY,"
               " CASE WHEN T.TRN_QTY < 0 THEN T.TRN_QTY END AS SALEQTY,"
               " NVL(T.TRN_QTY, 0) AS TRN_QTY, T.TRN_MKTRATE AS MRATE, T.TRN_NETRATE AS NRATE, T.TRN_BROK AS BROK,"
               " ROUND(NVL(T.TRN_QTY * T.TRN_MKTRATE, 0), 2) AS VALUE, T.TRN_SCRIP AS SCRIPCODE, T.TRN_USERID AS USERID,"
               " CASE SUBSTR(T.TRN_SETTNO, 1, 1) WHEN 'B' THEN 'BSE-CM' WHEN 'M' THEN 'MCX-CM' ELSE 'NSE-CM' END AS EXCH"
               " FROM %2 T"
               " JOIN %3 P ON P.PAR_CODE = T.TRN_CLIENTCD"
               " JOIN %4 S ON S.SH_CODE = T.TRN_SCRIP"
               " JOIN %5 F ON F.SETTNO = T.TRN_DELVSETTNO"
               " LEFT JOIN %6 C ON C.PARTY_CD = T.TRN_CLIENTCD AND C.PDATE = T.TRN_DATE"
               " WHERE (T.TRN_TRNTYPE IS NULL OR T.TRN_TRNTYPE NOT IN ('M', 'X'))%7"
               // A station without an account code must not empty the listing.
               " AND T.TRN_CLIENTCD NOT IN (SELECT A.ACCODE FROM %8 A WHERE A.ACCODE IS NOT NULL)")
        .arg(o.combine ? QStringLiteral("T.TRN_DATE") : QStringLiteral("C.PDATE"), s.table(QStringLiteral("TRNMAST")),
             s.table(QStringLiteral("PARTYMST")), s.table(QStringLiteral("SHAREMST")), s.table(QStringLiteral("SETTFILE")),
             s.table(QStringLiteral("PARTYCONT_NEW")), where, s.table(QStringLiteral("STNMAST")));
}

// The currency trades of the four exchanges, quantities in lots. An exchange without a CUPARA
// row lists nothing (its member code compares with no client).
QString tradeDetailCurrencySql(Session& s)
{
    const auto cur = [&](const char* name) {
        return s.table(QString::fromLatin1(name), s.gCurrLink, s.gCurrDbUser);
    };
    return QStringLiteral(
               "SELECT U.ORDER_TIME, U.TRADE_TIME, U.TRADE_DATE, U.TRADENO, U.ORDERNO, C.CONTNO,"
               " NVL(X.SHORTCODE, P.PAR_CODE), P.PAR_NAME, U.SECURITYNAME,"
               " CASE WHEN U.TRN_QTY > 0 THEN U.TRN_QTY * 1.0 / NULLIF(K.MKTLOT, 0) ELSE 0 END,"
               " CASE WHEN U.TRN_QTY < 0 THEN U.TRN_QTY * 1.0 / NULLIF(K.MKTLOT, 0) ELSE 0 END,"
               " U.TRN_QTY * 1.0 / NULLIF(K.MKTLOT, 0), U.TRADEPRICE, U.NETPRICE, U.TRN_BROK,"
               " ROUND(NVL(U.TRN_QTY * U.TRADEPRICE, 0), 2), U.SYMBOL, U.USERID,"
               " CASE U.EXCHANGE WHEN 'MCX' THEN 'MCX-SX' WHEN 'BSE' THEN 'BSE-SX' WHEN 'USE' THEN 'USE-SX'"
               " ELSE 'NSE-SX' END"
               " FROM %1 U"
               " JOIN %2 P ON P.PAR_CODE = U.CLIENTCODE"
               " JOIN %3 X ON X.PARTY_CD = U.CLIENTCODE AND X.EXCHANGE = U.EXCHANGE"
               " JOIN %4 K ON K.CONTNAME = U.SECURITYNAME AND K.EXCHANGE = U.EXCHANGE"
               " LEFT JOIN %5 C ON C.PARTY_CD = U.CLIENTCODE AND C.PDATE = U.TRADE_DATE"
               " WHERE U.TRADESTATUS = '11' AND U.EXCHANGE IN ('NSE', 'MCX', 'BSE', 'USE')"
               " AND U.TRADE_DATE BETWEEN :DFROM AND :DTO"
               " AND U.CLIENTCODE <> (SELECT MAX(A.COMCMID) FROM %6 A WHERE A.EXCHANGE = U.EXCHANGE)")
        .arg(cur("CUTRNMAST"), s.table(QStringLiteral("PARTYMST")), cur("CUPARTYMST_FIXES"), cur("CUCONTRACTS"),
             s.table(QStringLiteral("PARTYCONT_NEW")), cur("CUPARA"));
}

// The currency order number: the trade day as yyyyMMdd and the order number padded with
// "0" to eight characters (a longer one cut to its first eight); no order number adds nothing.
QString currencyOrderNo(const QDate& day, const QString& orderNo)
{
    const QString d = day.toString(QStringLiteral("yyyyMMdd"));
    return orderNo.isEmpty() ? d : d + orderNo.rightJustified(8, QLatin1Char('0'), true);
}

}  // namespace

std::vector<TradeDetailLine> tradeDetailLines(Session& session, const TradeDetailOptions& o)
{
    Binds binds;
    if (o.settlementWise) {
        binds.push_back({QStringLiteral("SETT"), o.settNo});
    } else {
        const QDate from = kit::boxDate(o.dateFrom), to = kit::boxDate(o.dateTo);
        if (!from.isValid() || !to.isValid()) return {};
        binds.push_back({QStringLiteral("DFROM"), from});
        binds.push_back({QStringLiteral("DTO"), to});
        if (!o.combine) binds.push_back({QStringLiteral("EXCH"), o.exchange.left(1)});
    }
    const bool withCurrency = o.combine && !o.settlementWise;
    if (withCurrency) {
        LoadSeparateDatabases(session);
        if (session.gCurrLink.isEmpty())
            throw kit::Refusal(QStringLiteral("No separate currency database is set up (SYSTEM.DBMAST, exchange NCUR)"));
    }
    QString sql = tradeDetailCashSql(session, o);
    if (withCurrency) sql += QStringLiteral(" UNION ALL ") + tradeDetailCurrencySql(session);
    sql += QStringLiteral(" ORDER BY 7, 9, 2");

    std::vector<TradeDetailLine> lines;
    Result rs = session.db().query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        TradeDetailLine line;
        for (int c = 0; c < kTradeDetailColumns; ++c)
            line.values << (c == kTradeDetailDateColumn ? QString() : r.text(c));
        line.tradeDate = r.date(kTradeDetailDateColumn);
        if (r.text(18).endsWith(QLatin1String("-SX"))) line.values[4] = currencyOrderNo(line.tradeDate, r.text(4));
        lines.push_back(std::move(line));
    }
    return lines;
}

QStringList tradeDetailSettlements(Session& session)
{
    QStringList list;
    Result rs = session.db().query(QStringLiteral("SELECT SETTNO FROM %1").arg(session.table(QStringLiteral("SETTFILE"))));
    while (rs.next()) list << rs.row().text(0);
    return list;
}

QString tradeDetailDefaultSettlement(Session& session)
{
    // The latest NN settlement started by today that has trades to list.
    const auto r = session.db().first(
        QStringLiteral("SELECT S.SETTNO FROM %1 S WHERE S.PERIODFROM <= :D AND S.SETTNO LIKE 'NN%'"
                       " AND EXISTS (SELECT 1 FROM %2 T WHERE T.TRN_DATE BETWEEN S.PERIODFROM AND S.PERIODTO"
                       " AND T.TRN_DELVSETTNO = S.SETTNO)"
                       " ORDER BY S.PERIODFROM DESC, S.SETTNO LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE")), session.table(QStringLiteral("TRNMAST"))),
        {{QStringLiteral("D"), session.today()}});
    return r ? r->text(0) : QString();
}

std::optional<std::pair<QDate, QDate>> tradeDetailSettlementPeriod(Session& session, const QString& settNo)
{
    const auto r = session.db().first(QStringLiteral("SELECT PERIODFROM, PERIODTO FROM %1 WHERE SETTNO = :S LIMIT 1")
                                          .arg(session.table(QStringLiteral("SETTFILE"))),
                                      {{QStringLiteral("S"), settNo}});
    if (!r) return std::nullopt;
    return std::pair{r->date(0), r->date(1)};
}

}  // namespace tamvex::registers
