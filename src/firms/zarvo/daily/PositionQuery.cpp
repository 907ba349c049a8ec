#include "firms/zarvo/daily/PositionQuery.h"

#include "platform/db/Names.h"

namespace tamvex::zarvo::daily {

namespace {

// The per-line terms: q, v, b and the line's net value.
const char* const kQ = "T.TRN_QTY * T.MULTIPLIER";
const char* const kV = "T.TRN_QTY * T.TRADEPRICE * T.MULTIPLIER";
const char* const kNet =
    "CASE WHEN T.TRN_QTY > 0 THEN -(T.TRN_QTY * T.TRADEPRICE * T.MULTIPLIER + NVL(T.TRN_BROK, 0))"
    " ELSE ABS(T.TRN_QTY * T.TRADEPRICE * T.MULTIPLIER) - NVL(T.TRN_BROK, 0) END";
const char* const kSeries =
    "T.EXCHANGE, T.CLIENTCODE, P.PAR_NAME, T.SYMBOL, T.INSTRUMENT_TYPE, T.OPTIONTYPE, T.STRIKEPRICE, T.EXPIRYDATE,"
    " T.SECURITYNAME, T.MULTIPLIER, NVL(D.CLOSPRICE, 0)";

QString source(const QString& owner, const QString& columns, const QString& where, const QString& filter,
               const QString& having = {})
{
    return QStringLiteral("SELECT T.EXCHANGE, T.CLIENTCODE, P.PAR_NAME, T.SYMBOL, T.INSTRUMENT_TYPE, T.OPTIONTYPE,"
                          " T.STRIKEPRICE, T.EXPIRYDATE, T.SECURITYNAME, T.MULTIPLIER, NVL(D.CLOSPRICE, 0) AS CLOSE_RATE, ") +
           columns +
           QStringLiteral(" FROM %1 T JOIN %2 P ON P.PAR_CODE = T.CLIENTCODE LEFT JOIN %3 D ON D.WDATE = :TDATE"
                          " AND D.CONTNAME = T.SECURITYNAME AND NVL(D.STRIKEPRICE, 0) = T.STRIKEPRICE"
                          " AND NVL(D.OPTIONTYPE, 'FF') = T.OPTIONTYPE AND D.EXCHANGE = T.EXCHANGE WHERE ")
               .arg(qualified(owner, "COTRNMAST_SUMM"), qualified(owner, "PARTYMST"), qualified(owner, "CODAILYPRICE")) +
           where + filter + QStringLiteral(" GROUP BY ") + kSeries + having;
}

}  // namespace

PositionQuery GetQueryRangeNew(const QString& owner, const QDate& tradeDate, const QString& client,
                               const QString& exchange)
{
    PositionQuery out;
    out.binds.push_back({"TDATE", tradeDate});
    QString filter;
    if (exchange != QLatin1String("All")) {
        filter += QStringLiteral(" AND T.EXCHANGE = :EXCH");
        out.binds.push_back({"EXCH", exchange});
    }
    if (!client.isEmpty()) {
        filter += QStringLiteral(" AND T.CLIENTCODE = :CLIENT");
        out.binds.push_back({"CLIENT", client});
    }
    const QString q = kQ, v = kV, net = kNet;
    // Columns of each source: PURQTY, PUR_VALUE, SALEQTY, SALE_VALUE, NET_QTY, NET_VALUE, MTM,
    // BFQTY, BF_VALUE, CFQTY.
    const QString day =
        QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %1 ELSE 0 END) AS PURQTY,"
                       " SUM(CASE WHEN T.TRN_QTY > 0 THEN %2 + NVL(T.TRN_BROK, 0) ELSE 0 END) AS PUR_VALUE,"
                       " SUM(CASE WHEN %1 < 0 THEN -(%1) ELSE 0 END) AS SALEQTY,"
                       " SUM(CASE WHEN T.TRN_QTY < 0 THEN ABS(%2) - NVL(T.TRN_BROK, 0) ELSE 0 END) AS SALE_VALUE,"
                       " SUM(%1) AS NET_QTY, SUM(%3) AS NET_VALUE,"
                       " SUM(CASE WHEN T.INSTRUMENT_TYPE LIKE 'FUT%' THEN T.TRN_QTY * T.MULTIPLIER * NVL(D.CLOSPRICE, 0) ELSE 0 END)"
                       " + SUM(%3) AS MTM, 0 AS BFQTY, 0 AS BF_VALUE, SUM(T.TRN_QTY) AS CFQTY")
            .arg(q, v, net);
    const QString bf = QStringLiteral("0 AS PURQTY, 0 AS PUR_VALUE, 0 AS SALEQTY, 0 AS SALE_VALUE, SUM(%1) AS NET_QTY,"
                                      " SUM(%3) AS NET_VALUE, SUM(T.TRN_QTY * T.MULTIPLIER * NVL(D.CLOSPRICE, 0)) + SUM(%3) AS MTM,"
                                      " SUM(%1) AS BFQTY, SUM(%2) AS BF_VALUE, SUM(T.TRN_QTY) AS CFQTY")
                           .arg(q, v, net);
    const QString open = QStringLiteral("0 AS PURQTY, 0 AS PUR_VALUE, 0 AS SALEQTY, 0 AS SALE_VALUE, SUM(%1) AS NET_QTY,"
                                        " SUM(%3) AS NET_VALUE, 0 AS MTM, SUM(%1) AS BFQTY, SUM(%2) AS BF_VALUE,"
                                        " SUM(T.TRN_QTY) AS CFQTY")
                             .arg(q, v, net);
    const QString lines =
        source(owner, day, QStringLiteral("T.TRADE_DATE = :TDATE AND T.TRADESTATUS NOT IN ('BF', 'CF')"), filter) +
        QStringLiteral(" UNION ALL ") +
        source(owner, bf, QStringLiteral("T.TRADE_DATE = :TDATE AND T.TRADESTATUS = 'BF'"), filter) +
        QStringLiteral(" UNION ALL ") +
        source(owner, open,
               QStringLiteral("T.TRADE_DATE < :TDATE AND T.EXPIRYDATE >= :TDATE AND T.INSTRUMENT_TYPE LIKE 'OPT%'"), filter,
               QStringLiteral(" HAVING SUM(T.TRN_QTY) <> 0"));
    // A lot of 0 divides by 1 like a missing one.
    out.sql = QStringLiteral(
                  "SELECT S.SYMBOL, S.EXPIRYDATE, S.STRIKEPRICE, S.OPTIONTYPE, S.BFQTY, ROUND(S.BF_VALUE, 2) AS BF_VALUE,"
                  " S.PURQTY, ROUND(S.PUR_VALUE, 2) AS PUR_VALUE, S.SALEQTY, ROUND(S.SALE_VALUE, 2) AS SALE_VALUE, S.NET_QTY,"
                  " S.CFQTY * 1.0 / (CASE WHEN NVL(L.MKTLOT, 0) = 0 THEN 1 ELSE L.MKTLOT END) AS CFQTY,"
                  " ROUND(S.NET_VALUE, 2) AS NET_VALUE, ROUND(S.MTM, 2) AS MTM, S.CLOSE_RATE, S.CLIENTCODE, S.EXCHANGE FROM ("
                  "SELECT X.EXCHANGE, X.CLIENTCODE, X.PAR_NAME, X.SYMBOL, X.INSTRUMENT_TYPE, X.OPTIONTYPE, X.STRIKEPRICE,"
                  " X.EXPIRYDATE, X.SECURITYNAME, X.MULTIPLIER, X.CLOSE_RATE, SUM(X.PURQTY) AS PURQTY,"
                  " SUM(X.PUR_VALUE) AS PUR_VALUE, SUM(X.SALEQTY) AS SALEQTY, SUM(X.SALE_VALUE) AS SALE_VALUE,"
                  " SUM(X.NET_QTY) AS NET_QTY, SUM(X.NET_VALUE) AS NET_VALUE, SUM(X.MTM) AS MTM, SUM(X.BFQTY) AS BFQTY,"
                  " SUM(X.BF_VALUE) AS BF_VALUE, SUM(X.CFQTY) AS CFQTY FROM (") +
              lines +
              QStringLiteral(") X GROUP BY X.EXCHANGE, X.CLIENTCODE, X.PAR_NAME, X.SYMBOL, X.INSTRUMENT_TYPE, X.OPTIONTYPE,"
                             " X.STRIKEPRICE, X.EXPIRYDATE, X.SECURITYNAME, X.MULTIPLIER, X.CLOSE_RATE) S"
                             " LEFT JOIN %1 L ON L.CONTNAME = S.SECURITYNAME AND L.EXCHANGE = S.EXCHANGE")
                  .arg(qualified(owner, "COCONTRACTS"));
    return out;
}

}  // namespace tamvex::zarvo::daily
