#include "daily_margin/short_options/ShortOptionsOutsideBand.h"

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::dmargin {

const OwnTable kMargCalc{"MARG_CALC",
                         "WDATE DATE, CODE VARCHAR2(20), SYM VARCHAR2(25), EXDT DATE, STP NUMBER, OPTY VARCHAR2(10),"
                         " QTY NUMBER, VALUE NUMBER, RATE NUMBER",
                         {{"MARG_CALC_IX1", "WDATE, CODE"}},
                         "Margin Process Calc"};

namespace {

const char* const kPosition = "CODE VARCHAR2(20), SYM VARCHAR2(30), EXDT DATE, STP NUMBER, OPTY VARCHAR2(10), SQTY NUMBER, SVALUE NUMBER";
const TempTable kSymbPrice{"SYMB_PRICE", "SYMB VARCHAR2(50), CLOSPRICE NUMBER"};
const TempTable kTodayPos{"TODAY_POS",
                          "CLIENTCODE VARCHAR2(20), SYMBOL VARCHAR2(30), EXPIRYDATE DATE, STRIKEPRICE NUMBER, OPTIONTYPE VARCHAR2(10),"
                          " BQTY NUMBER, SQTY NUMBER, BVALUE NUMBER, SVALUE NUMBER, CLOSPRICE NUMBER, C1DIFF NUMBER, ST1 NUMBER,"
                          " ST2 NUMBER"};
const TempTable kToday1{"TODAY_1", kPosition};
// Looked up per carried contract: indexed by the contract once filled.
const TempTable kMargTemp1{"MARG_TEMP1",
                           "TRADE_DATE DATE, CLIENTCODE VARCHAR2(20), SYMBOL VARCHAR2(30), EXPIRYDATE DATE, STRIKEPRICE NUMBER,"
                           " OPTIONTYPE VARCHAR2(10), BQTY NUMBER, SQTY NUMBER, BVALUE NUMBER, SVALUE NUMBER",
                           {{"MARG_TEMP1_IX1", "CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE"}}};
const TempTable kToday2{"TODAY_2", kPosition};

// Half the band's width around close `c` for a contract of `symbol` expiring `expiry`.
QString halfBand(const QString& c, const QString& symbol, const QString& expiry)
{
    return QStringLiteral("(CASE WHEN %2 IN ('NIFTY', 'BANKNIFTY') THEN CASE WHEN %3 > :L THEN %1 * 30.0 / 100 ELSE %1 * 20.0 / 100 END"
                          " ELSE %1 * 40.0 / 100 END)")
        .arg(c, symbol, expiry);
}

// The day's option trades (X) of NFO clients, each with its bought and sold quantity and value.
QString dayTradeRows(const QString& fotrn, const QString& extraKey, const QString& extraWhere)
{
    return QStringLiteral("SELECT %2CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE,"
                          " CASE WHEN TRN_QTY > 0 THEN TRN_QTY ELSE 0 END AS BQTY, CASE WHEN TRN_QTY < 0 THEN TRN_QTY ELSE 0 END AS SQTY,"
                          " CASE WHEN TRN_QTY > 0 THEN TRN_QTY * TRADEPRICE ELSE 0 END AS BVALUE,"
                          " CASE WHEN TRN_QTY < 0 THEN TRN_QTY * TRADEPRICE ELSE 0 END AS SVALUE"
                          " FROM %1 X WHERE TRADE_DATE = :D%3 AND EXCHANGE = 'NFO' AND INSTRUMENT_TYPE LIKE 'OPT%' AND CLIENTCODE <> 'CNSE'")
        .arg(fotrn, extraKey, extraWhere);
}

// Those trades per contract: bought and sold quantities and values.
QString dayTrades(const QString& fotrn, const QString& extraKey, const QString& extraWhere)
{
    return QStringLiteral("SELECT %2CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE, SUM(BQTY) AS BQTY,"
                          " SUM(SQTY) AS SQTY, SUM(BVALUE) AS BVALUE, SUM(SVALUE) AS SVALUE FROM (%1) X"
                          " GROUP BY %2CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE")
        .arg(dayTradeRows(fotrn, extraKey, extraWhere), extraKey);
}

const char* const kContractKey = "CODE, SYM, EXDT, STP, OPTY";

// `alias`'s contract key equals `other`'s (CODE/SYM/… or CLIENTCODE/SYMBOL/… naming).
QString sameContract(const QString& a, bool aTrade, const QString& b, bool bTrade)
{
    const char* const trade[] = {"CLIENTCODE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE"};
    const char* const pos[] = {"CODE", "SYM", "EXDT", "STP", "OPTY"};
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << QStringLiteral("%1.%2 = %3.%4").arg(a, QLatin1String(aTrade ? trade[i] : pos[i]), b, QLatin1String(bTrade ? trade[i] : pos[i]));
    return out.join(QStringLiteral(" AND "));
}

}  // namespace

ShortOptionDates shortOptionDates(Session& session, const QDate& day)
{
    return {day, day.addMonths(9), QDate::fromString(PreviousWorkingDay(session, day, 1), QStringLiteral("dd-MM-yyyy"))};
}

qint64 calcShortOptions(Session& session, const ShortOptionDates& dt)
{
    Db& db = session.db();
    ensureTable(db, QStringLiteral("SYSADM"), kMargCalc);
    const QString fotrn = QStringLiteral("SYSADM.FOTRNMAST"), prices = QStringLiteral("SYSADM.FODAILYPRICE");
    const Binds binds{{QStringLiteral("D"), dt.day}, {QStringLiteral("L"), dt.limit}, {QStringLiteral("P"), dt.prevWorkingDay}};
    const auto run = [&](const QString& sql) { db.exec(sql, binds); };

    Transaction tx(db);
    for (const TempTable* t : {&kTodayPos, &kToday1, &kToday2, &kMargTemp1, &kSymbPrice}) emptyTempTable(db, *t);

    // The nearest future's close per symbol: the name less its first 6 and last 9 characters.
    const QString symbol = QStringLiteral("SUBSTR(CONTNAME, 7, LENGTH(CONTNAME) - 15)");
    const QString futures = QStringLiteral("FROM %1 WHERE WDATE = :D AND EXPIRYDATE >= :D AND CONTNAME LIKE 'F%' AND EXCHANGE = 'NFO'").arg(prices);
    run(QStringLiteral("INSERT INTO SYMB_PRICE (SYMB, CLOSPRICE) SELECT F.SYMB, F.CLOSPRICE"
                       " FROM (SELECT %1 AS SYMB, EXPIRYDATE, CLOSPRICE %2) F"
                       " JOIN (SELECT %1 AS SYMB, MIN(EXPIRYDATE) AS EX %2 GROUP BY %1) N ON N.SYMB = F.SYMB AND N.EX = F.EXPIRYDATE")
            .arg(symbol, futures));

    // The day's trades outside the band, netted against earlier long positions of the contract
    // (the trades summed once, with the longs).
    const QString earlierLongs =
        QStringLiteral("SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE, 0, SUM(TRN_QTY), 0,"
                       " SUM(TRN_QTY * TRADEPRICE) FROM %1 WHERE TRADE_DATE < :D AND EXPIRYDATE >= :D AND EXCHANGE = 'NFO'"
                       " AND INSTRUMENT_TYPE LIKE 'OPT%' AND CLIENTCODE <> 'CNSE'"
                       " GROUP BY CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE HAVING SUM(TRN_QTY) > 0")
            .arg(fotrn);
    const QString band = halfBand(QStringLiteral("S.CLOSPRICE"), QStringLiteral("T.SYMBOL"), QStringLiteral("T.EXPIRYDATE"));
    run(QStringLiteral("INSERT INTO TODAY_POS (CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BQTY, SQTY, BVALUE, SVALUE,"
                       " CLOSPRICE, C1DIFF, ST1, ST2)"
                       " SELECT T.CLIENTCODE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE, T.BQTY, T.SQTY, T.BVALUE, T.SVALUE,"
                       " S.CLOSPRICE, %1, S.CLOSPRICE - %1, S.CLOSPRICE + %1"
                       " FROM (SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE, SUM(BQTY) AS BQTY,"
                       " SUM(SQTY) AS SQTY, SUM(BVALUE) AS BVALUE, SUM(SVALUE) AS SVALUE FROM (%2 UNION ALL %3) U"
                       " GROUP BY CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, EXCHANGE) T"
                       " JOIN SYMB_PRICE S ON S.SYMB = T.SYMBOL"
                       " WHERE T.SQTY <= 0 AND (T.STRIKEPRICE < S.CLOSPRICE - %1 OR T.STRIKEPRICE > S.CLOSPRICE + %1)")
            .arg(band, dayTradeRows(fotrn, QString(), QStringLiteral(" AND EXPIRYDATE >= :D")), earlierLongs));

    // Carried positions (at their average sale price) less the day's buys outside the band,
    // plus the day's sales outside the band; still short.
    const QString carried = QStringLiteral("SELECT CODE, SYM, EXDT, STP, OPTY, QTY AS SQTY, 1.0 * VALUE / ABS(QTY) AS RATE"
                                           " FROM SYSADM.MARG_CALC M WHERE WDATE = :P AND EXDT >= :D");
    run(QStringLiteral("INSERT INTO TODAY_1 (%1, SQTY, SVALUE) SELECT %1, SUM(SQTY), SUM(SVALUE) FROM ("
                       "SELECT %1, SUM(SQTY) AS SQTY, SUM(SQTY) * SUM(RATE) AS SVALUE FROM (%2"
                       " UNION ALL SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BQTY, 0 FROM TODAY_POS WHERE BQTY <> 0) C"
                       " GROUP BY %1"
                       " UNION ALL SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SQTY, SVALUE FROM TODAY_POS WHERE SQTY <> 0"
                       ") X GROUP BY %1 HAVING SUM(SQTY) < 0")
            .arg(QLatin1String(kContractKey), carried));

    // The day's trades inside the band, against its own future's close, in carried contracts
    // (the trades of other contracts left out before they are summed, the carried contracts
    // looked up as one list, not per trade). The futures' names are cut once, not once per
    // contract and future.
    const QString ownBand = halfBand(QStringLiteral("F.CLOSPRICE"), QStringLiteral("T.SYMBOL"), QStringLiteral("T.EXPIRYDATE"));
    const QString inCarried = QStringLiteral(" AND (X.CLIENTCODE, X.SYMBOL, X.EXPIRYDATE, X.STRIKEPRICE, X.OPTIONTYPE) IN"
                                             " (SELECT %1 FROM SYSADM.MARG_CALC WHERE WDATE = :P)")
                                  .arg(QLatin1String(kContractKey));
    run(QStringLiteral("INSERT INTO MARG_TEMP1 (TRADE_DATE, CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BQTY, SQTY, BVALUE,"
                       " SVALUE) WITH F AS MATERIALIZED (SELECT WDATE, EXCHANGE, CLOSPRICE, TRIM(SUBSTR(CONTNAME, 7, 50)) AS NAME FROM %2"
                       " WHERE WDATE = :D AND CONTNAME LIKE 'FUT%')"
                       " SELECT T.TRADE_DATE, T.CLIENTCODE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE, T.BQTY, T.SQTY,"
                       " T.BVALUE, T.SVALUE FROM (%1) T JOIN F ON F.WDATE = T.TRADE_DATE AND F.EXCHANGE = T.EXCHANGE"
                       " AND F.NAME = TRIM(SUBSTR(T.SECURITYNAME, 7, 50))"
                       " WHERE T.STRIKEPRICE >= F.CLOSPRICE - %3 AND T.STRIKEPRICE <= F.CLOSPRICE + %3")
            .arg(dayTrades(fotrn, QStringLiteral("TRADE_DATE, "), inCarried), prices, ownBand));
    indexTempTable(db, kMargTemp1);

    // Those carried positions less the day's buys; the day's sales inside the band add nothing.
    run(QStringLiteral("INSERT INTO TODAY_2 (%1, SQTY, SVALUE) SELECT %1, SUM(SQTY), SUM(SQTY) * SUM(RATE) FROM (%2"
                       " AND EXISTS (SELECT 1 FROM MARG_TEMP1 T WHERE %3)"
                       " UNION ALL SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BQTY, 0 FROM MARG_TEMP1 WHERE BQTY <> 0) C"
                       " GROUP BY %1 HAVING SUM(SQTY) < 0")
            .arg(QLatin1String(kContractKey), carried, sameContract(QStringLiteral("M"), false, QStringLiteral("T"), true)));
    run(QStringLiteral("DELETE FROM TODAY_1 WHERE EXISTS (SELECT 1 FROM MARG_TEMP1 T WHERE %1)")
            .arg(sameContract(QStringLiteral("TODAY_1"), false, QStringLiteral("T"), true)));

    RowReplace(session, {QStringLiteral("Calc"), runDateText(dt.day)}).replaceDate(QStringLiteral("SYSADM.MARG_CALC"), QStringLiteral("WDATE"), dt.day);
    qint64 n = 0;
    for (const char* t : {"TODAY_1", "TODAY_2"})
        n += db.exec(QStringLiteral("INSERT INTO SYSADM.MARG_CALC (WDATE, %1, QTY, VALUE) SELECT :D, %1, SQTY, ABS(SVALUE) FROM %2")
                         .arg(QLatin1String(kContractKey), QLatin1String(t)),
                     {{QStringLiteral("D"), dt.day}});
    tx.commit();
    return n;
}

QDate lastOptionTradeDay(Session& session)
{
    const QVariant v = session.db().scalar(QStringLiteral("SELECT MAX(TRADE_DATE) FROM SYSADM.FOTRNMAST WHERE TRADE_DATE <= :T"
                                                          " AND EXCHANGE = 'NFO' AND INSTRUMENT_TYPE LIKE 'OPT%'"),
                                           {{QStringLiteral("T"), session.today()}});
    const std::optional<QDate> d = dateOf(v);
    return d ? *d : QDate();
}

ShortOptionListing showShortOptions(const QDate& day)
{
    return {QStringLiteral("SELECT WDATE, CODE, SYM, EXDT, STP, OPTY, QTY, VALUE FROM SYSADM.MARG_CALC WHERE WDATE = :D"
                           " ORDER BY CODE, SYM, EXDT, STP, OPTY"),
            {{QStringLiteral("D"), day}}};
}

}  // namespace tamvex::dmargin
