#include "demo/DemoSecurities.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

qint64 addSecuritiesDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    const QDate from = days[days.size() > 10 ? days.size() - 10 : 0];
    const Binds range{{QStringLiteral("FROM"), from}, {QStringLiteral("TO"), days.back()}};
    const qint64 scrips = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t("SHAREMST"))).toLongLong();
    if (scrips == 0) return 0;
    qint64 n = 0;

    // One trade in a tenth of the clients in each NSE settlement (NN, NG) of those days: a
    // scrip, quantity and side picked from the client's number and the settlement's, at the
    // day's closing rate (else clearing rate); an eighth of the purchases funded.
    Binds binds = range;
    binds.push_back({QStringLiteral("NS"), scrips});
    n += db.exec(
        QStringLiteral(
            "INSERT INTO %1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO, TRN_QTY,"
            " TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, FUND_FLAG, TRN_BROK)"
            " SELECT X.CLIENT, S.SH_CODE, S.SH_SYMBOL, X.TDATE, X.SETTNO, X.SETTNO, X.SIDE * X.QTY,"
            " ROUND(COALESCE(R.CLOS, C.CLG_RATE, 100), 2), ROUND(COALESCE(R.CLOS, C.CLG_RATE, 100), 2), 'DL',"
            " CASE WHEN X.SIDE = 1 AND MOD(X.K, 8) = 3 THEN 'Y' END,"
            " ROUND(X.QTY * COALESCE(R.CLOS, C.CLG_RATE, 100) * 0.003, 4)"
            " FROM (SELECT P.PAR_CODE AS CLIENT, P.K, F.SETTNO, F.PERIODFROM AS TDATE,"
            " MOD(P.K * 31 + F.DI * 17 + F.TY * 7, :NS) AS SI, 1 + MOD(P.K * 37 + F.DI * 11, 200) AS QTY,"
            " CASE WHEN MOD(P.K + F.DI + F.TY, 3) = 0 THEN -1 ELSE 1 END AS SIDE"
            " FROM (SELECT PAR_CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS K FROM %2 WHERE PAR_CODE LIKE 'C%'"
            " AND LENGTH(PAR_CODE) = 7 AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9') P"
            " JOIN (SELECT SETTNO, PERIODFROM, TO_NUMBER(SUBSTR(SETTNO, 7)) AS DI,"
            " CASE WHEN SETTNO LIKE 'NN%' THEN 1 ELSE 2 END AS TY FROM %3"
            " WHERE PERIODFROM >= :FROM AND PERIODFROM <= :TO AND (SETTNO LIKE 'NN%' OR SETTNO LIKE 'NG%')) F"
            " ON MOD(P.K + F.DI * 3 + F.TY, 10) = 0) X"
            " JOIN (SELECT SH_CODE, SH_SYMBOL, ROW_NUMBER() OVER (ORDER BY SH_CODE) - 1 AS SI FROM %4) S ON S.SI = X.SI"
            " LEFT JOIN %5 R ON R.RATE_CODE = S.SH_CODE AND R.RDATE = X.TDATE"
            " LEFT JOIN %6 C ON C.CLG_SCRIPCD = S.SH_CODE AND C.CDATE = X.TDATE")
            .arg(t("TRNMAST_SUMM"), t("PARTYMST"), t("SETTFILE"), t("SHAREMST"), t("RATEFILE"), t("CLGRATE")),
        binds);

    // The trade book: each summary row as one trade.
    n += db.exec(QStringLiteral("INSERT INTO %1 (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, TRN_SERIES, TRN_QTY,"
                                " TRN_MKTRATE, TRN_NETRATE, TRN_BROK, TRN_BROKTYPE, TRN_SETTNO, TRN_DELVSETTNO, TRN_TRNTYPE)"
                                " SELECT TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, 'EQ', TRN_QTY, TRN_MKTRATE, TRN_NETRATE,"
                                " TRN_BROK, TRN_BROKTYPE, TRN_SETTNO, TRN_DELVSETTNO, CASE WHEN TRN_QTY > 0 THEN 'B' ELSE 'S' END"
                                " FROM %2 WHERE TRN_DATE >= :FROM AND TRN_DATE <= :TO")
                     .arg(t("TRNMAST"), t("TRNMAST_SUMM")),
                 range);

    // The bills' scrip summary of the trades that are not funded: purchases as negative net
    // values, with brokerage, taxes and the stamp duty on purchases.
    const QString value = QStringLiteral("ABS(TRN_QTY * TRN_MKTRATE)");
    n += db.exec(
        QStringLiteral("INSERT INTO %1 (CLIENTCD, EXCH, SETTNO, TR_DATE, SCRIPCD, JDFLAG, NETVALUE, PURBROK, SALEBROK, STT,"
                       " NSETAX, STAMP, CGST, SGST, TURNOVER)"
                       " SELECT TRN_CLIENTCD, 'N', TRN_SETTNO, TRN_DATE, TRN_SCRIP, 'D', ROUND(0 - TRN_QTY * TRN_MKTRATE, 2),"
                       " CASE WHEN TRN_QTY > 0 THEN ROUND(TRN_BROK, 2) ELSE 0 END,"
                       " CASE WHEN TRN_QTY < 0 THEN ROUND(TRN_BROK, 2) ELSE 0 END, ROUND(%3 * 0.001, 2),"
                       " ROUND(%3 * 0.0000297, 2), CASE WHEN TRN_QTY > 0 THEN ROUND(%3 * 0.00015, 2) ELSE 0 END,"
                       " ROUND(TRN_BROK * 0.09, 2), ROUND(TRN_BROK * 0.09, 2), ROUND(%3, 2)"
                       " FROM %2 WHERE TRN_DATE >= :FROM AND TRN_DATE <= :TO AND FUND_FLAG IS NULL")
            .arg(t("SCRIPSUM"), t("TRNMAST_SUMM"), value),
        range);

    // A quarter of the clients leave their purchases unpaid: on the pay-in date (up to the
    // last trading day) the shares move from the pool account POOL01 into the unpaid-securities account CUSPA, kept there
    // for the client ("U"). One control number per move.
    const QString unpaid =
        QStringLiteral("FROM %1 T JOIN %2 F ON F.SETTNO = T.TRN_SETTNO JOIN %3 S ON S.SH_CODE = T.TRN_SCRIP"
                       " WHERE T.TRN_DATE >= :FROM AND F.PAYINDATE <= :TO AND T.TRN_QTY > 0 AND T.FUND_FLAG IS NULL"
                       " AND MOD(TO_NUMBER(SUBSTR(T.TRN_CLIENTCD, 2)), 4) = 1")
            .arg(t("TRNMAST_SUMM"), t("SETTFILE"), t("SHAREMST"));
    const qint64 moves = db.scalar(QStringLiteral("SELECT COUNT(*) ") + unpaid, range).toLongLong();
    if (moves > 0) {
        Binds legs = range;
        legs.push_back({QStringLiteral("BASE"), sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), moves).front()});
        n += db.exec(
            QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT,"
                           " SETTNO, TRXTYPE, MKTTO, CONTROLNO)"
                           " SELECT 'CUSPA', U.PAYINDATE, U.PAYINDATE, CASE WHEN L.LEG = 1 THEN 'CUSPA' ELSE 'POOL01' END,"
                           " U.CLIENT, U.SCRIP, U.ISINCODE, CASE WHEN L.LEG = 1 THEN U.QTY ELSE 0 END,"
                           " CASE WHEN L.LEG = 1 THEN 0 ELSE U.QTY END, U.SETTNO, CASE WHEN L.LEG = 1 THEN 'U' ELSE 'B' END,"
                           " 'CC', U.CTRL"
                           " FROM (SELECT F.PAYINDATE, T.TRN_CLIENTCD AS CLIENT, T.TRN_SCRIP AS SCRIP, S.ISINCODE,"
                           " T.TRN_QTY AS QTY, T.TRN_SETTNO AS SETTNO,"
                           " :BASE + ROW_NUMBER() OVER (ORDER BY T.TRN_CLIENTCD, T.TRN_SETTNO, T.TRN_SCRIP) - 1 AS CTRL %2) U"
                           " CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L")
                .arg(t("DEMATLGR"), unpaid),
            legs);
    }

    // Stamp duty: 0.015 per cent of the turnover up to 1500 rupees a day, 0.003 per cent for
    // the clients of one state.
    const QVariantList rows[] = {{"CLIENT", "ZZZZZZ", 0.015, 1500.0}, {"STATE", "07", 0.003, 1500.0}};
    for (const QVariantList& r : rows)
        n += db.exec(QStringLiteral("INSERT INTO %1 (TAXTYPE, CODETYPE, EXCHANGE, CLIENTCD, TAXPER, MAX_TAX, DATEFROM, DATETO)"
                                    " VALUES ('STAMPDUTY', :T, 'NSE', :C, :P, :M, :F, :U)")
                         .arg(t("TAXMASTER")),
                     {{"T", r[0]}, {"C", r[1]}, {"P", r[2]}, {"M", r[3]}, {"F", QDate(2020, 7, 1)}, {"U", QDate(2099, 12, 31)}});
    return n;
}

}  // namespace tamvex
