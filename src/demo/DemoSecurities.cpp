#include "demo/DemoSecurities.h"

#include "core/schema/BackOfficeSchema.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

qint64 addDemoMovePairs(Db& db, const QString& owner, const Binds& binds, const QString& moves, const QString& scroll,
                        const DemoMoveLeg& a, const DemoMoveLeg& b)
{
    const qint64 count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) M").arg(moves), binds).toLongLong();
    if (count == 0) return 0;
    Binds all = binds;
    all.push_back({QStringLiteral("BASE"), sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), count).front()});
    const auto pick = [](const QString& first, const QString& second) {
        return QStringLiteral("CASE WHEN L.LEG = 1 THEN %1 ELSE %2 END").arg(first, second);
    };
    const auto quoted = [](const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); };
    const auto amount = [&](bool debit) {
        return pick(a.debit == debit ? QStringLiteral("M.QTY") : QStringLiteral("0"),
                    b.debit == debit ? QStringLiteral("M.QTY") : QStringLiteral("0"));
    };
    const auto account = [&](const DemoMoveLeg& leg) { return leg.account.isEmpty() ? QStringLiteral("M.CLIENT") : quoted(leg.account); };
    const auto clientTo = [&](const DemoMoveLeg& leg, const DemoMoveLeg& other) {
        return leg.account.isEmpty() ? quoted(other.account) : QStringLiteral("M.CLIENT");
    };
    return db.exec(
        QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT,"
                       " SETTNO, TRXTYPE, MKTTO, EARLY_PAYIN, CONTROLNO)"
                       " SELECT %2, M.DDATE, %8, %3, %9, M.SCRIP, M.ISINCODE, %4, %5, M.SETTNO, %6, 'CC', M.EARLY,"
                       " M.CTRL FROM (SELECT M0.*, :BASE + ROW_NUMBER() OVER (ORDER BY M0.CLIENT, M0.SETTNO, M0.SCRIP) - 1"
                       " AS CTRL FROM (%7) M0) M CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L")
            .arg(qualified(owner, QStringLiteral("DEMATLGR")), scroll.isEmpty() ? QStringLiteral("NULL") : quoted(scroll),
                 pick(account(a), account(b)), amount(true), amount(false), pick(quoted(a.trxType), quoted(b.trxType)), moves,
                 scroll.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("M.DDATE"), pick(clientTo(a, b), clientTo(b, a))),
        all);
}

qint64 addSecuritiesDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    const QDate from = days[days.size() > 10 ? days.size() - 10 : 0];
    const Binds range{{QStringLiteral("FROM"), from}, {QStringLiteral("TO"), days.back()}};
    const qint64 scrips = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t("SHAREMST"))).toLongLong();
    if (scrips == 0) return 0;
    qint64 n = 0;

    // Three clients of a trading member (branch "TM"), who buy in every NSE settlement.
    for (int i = 1; i <= 3; ++i)
        n += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, SHORTNM, GROUPCODE, GROUPLEVEL1, BRANCHIND, ACSTATUS,"
                                    " INTRODATE, ITAXNO, GSTREGNO, GSTSTATECODE, STATECODE, POAFLAG)"
                                    " VALUES (:C, :N, :C, :G, :G, 'TM', 'Enabled', :I, :PAN, :GST, '24', '24', 'N')")
                         .arg(t("PARTYMST")),
                     {{"C", QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'))},
                      {"N", QStringLiteral("SHREE TRADING CLIENT %1").arg(i)},
                      {"G", QStringLiteral("Sundry Debtors/Creditors")},
                      {"I", QDate(2015, 4, 1)},
                      {"PAN", QStringLiteral("AAATS%1K").arg(1000 + i)},
                      {"GST", QStringLiteral("24AAATS%1K1Z%2").arg(1000 + i).arg(i)}});

    // One trade in a twentieth of the clients (and every trading member's client) in each NSE
    // settlement (NN, NG) of those days: a scrip, quantity and side picked from the client's
    // number and the settlement's, at the day's closing rate (else clearing rate); an eighth
    // of the purchases funded.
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
            " CASE WHEN MOD(P.K + F.DI + F.TY, 3) = 0 AND P.TM = 0 THEN -1 ELSE 1 END AS SIDE"
            " FROM (SELECT PAR_CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS K, CASE WHEN PAR_CODE LIKE 'T%' THEN 1 ELSE 0 END AS TM"
            " FROM %2 WHERE (PAR_CODE LIKE 'C%' OR PAR_CODE LIKE 'T%')"
            " AND LENGTH(PAR_CODE) = 7 AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9') P"
            " JOIN (SELECT SETTNO, PERIODFROM, TO_NUMBER(SUBSTR(SETTNO, 7)) AS DI,"
            " CASE WHEN SETTNO LIKE 'NN%' THEN 1 ELSE 2 END AS TY FROM %3"
            " WHERE PERIODFROM >= :FROM AND PERIODFROM <= :TO AND (SETTNO LIKE 'NN%' OR SETTNO LIKE 'NG%')) F"
            " ON MOD(P.K + F.DI * 3 + F.TY, 20) = 0 OR P.TM = 1) X"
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

    // The settlement obligations of the trades, on the trade day, against the clearing
    // corporation's account: a sale owes the shares (the client's DEBIT), a purchase is owed them.
    const QString trades = QStringLiteral("SELECT T.TRN_DATE AS DDATE, T.TRN_CLIENTCD AS CLIENT, T.TRN_SCRIP AS SCRIP, S.ISINCODE,"
                                          " ABS(T.TRN_QTY) AS QTY, T.TRN_SETTNO AS SETTNO, NULL AS EARLY"
                                          " FROM %1 T JOIN %2 S ON S.SH_CODE = T.TRN_SCRIP"
                                          " WHERE T.TRN_DATE >= :FROM AND T.TRN_DATE <= :TO AND T.TRN_QTY %3 0")
                               .arg(t("TRNMAST_SUMM"), t("SHAREMST"));
    n += addDemoMovePairs(db, owner, range, trades.arg(QStringLiteral("<")), {}, {{}, QStringLiteral("C"), true},
                   {QStringLiteral("NSECC"), QStringLiteral("P"), false});
    n += addDemoMovePairs(db, owner, range, trades.arg(QStringLiteral(">")), {}, {{}, QStringLiteral("C"), false},
                   {QStringLiteral("NSECC"), QStringLiteral("P"), true});

    // A quarter of the clients leave their purchases unpaid: on the pay-in date (up to the
    // last trading day) the shares move from the pool account POOL01 into the unpaid-securities
    // account CUSPA, kept there for the client ("U").
    n += addDemoMovePairs(db, owner, range,
                   QStringLiteral("SELECT F.PAYINDATE AS DDATE, T.TRN_CLIENTCD AS CLIENT, T.TRN_SCRIP AS SCRIP, S.ISINCODE,"
                                  " T.TRN_QTY AS QTY, T.TRN_SETTNO AS SETTNO, NULL AS EARLY"
                                  " FROM %1 T JOIN %2 F ON F.SETTNO = T.TRN_SETTNO JOIN %3 S ON S.SH_CODE = T.TRN_SCRIP"
                                  " WHERE T.TRN_DATE >= :FROM AND F.PAYINDATE <= :TO AND T.TRN_QTY > 0 AND T.FUND_FLAG IS NULL"
                                  " AND MOD(TO_NUMBER(SUBSTR(T.TRN_CLIENTCD, 2)), 4) = 1")
                       .arg(t("TRNMAST_SUMM"), t("SETTFILE"), t("SHAREMST")),
                   QStringLiteral("CUSPA"), {QStringLiteral("CUSPA"), QStringLiteral("U"), true},
                   {QStringLiteral("POOL01"), QStringLiteral("B"), false});

    // A third of the clients who sold deliver early, on the trade day: the firm's pool account
    // gives the shares to the clearing corporation's account before the pay-in.
    n += addDemoMovePairs(db, owner, range,
                   QStringLiteral("SELECT T.TRN_DATE AS DDATE, T.TRN_CLIENTCD AS CLIENT, T.TRN_SCRIP AS SCRIP, S.ISINCODE,"
                                  " 0 - T.TRN_QTY AS QTY, T.TRN_SETTNO AS SETTNO, 'E' AS EARLY"
                                  " FROM %1 T JOIN %2 S ON S.SH_CODE = T.TRN_SCRIP"
                                  " WHERE T.TRN_DATE >= :FROM AND T.TRN_DATE <= :TO AND T.TRN_QTY < 0"
                                  " AND MOD(TO_NUMBER(SUBSTR(T.TRN_CLIENTCD, 2)), 3) = 2")
                       .arg(t("TRNMAST_SUMM"), t("SHAREMST")),
                   QStringLiteral("EARLY"), {QStringLiteral("NSECC"), QStringLiteral("P"), true},
                   {QStringLiteral("POOL01"), QStringLiteral("B"), false});

    const QString clients = QStringLiteral("P.PAR_CODE LIKE 'C%' AND LENGTH(P.PAR_CODE) = 7 AND SUBSTR(P.PAR_CODE, 2, 1) BETWEEN '0' AND '9'");

    // LiquidBees units bought a month before through the beneficiary account BEN01 by one
    // client in twenty, on which the fund pays its daily units.
    const QDate month = days[days.size() > 22 ? days.size() - 22 : 0];
    db.exec(QStringLiteral("INSERT INTO %1 (SH_CODE, SH_NAME, SH_SYMBOL, SH_SERIES, ISINCODE, SHARE_TYPE)"
                           " VALUES ('190001', 'NIPPON INDIA ETF LIQUID BEES', 'LIQUIDBEES', 'EQ', 'INF732E01037', 'ETF')")
                .arg(t("SHAREMST")));
    ++n;
    n += addDemoMovePairs(db, owner, {{QStringLiteral("M"), month}},
                   QStringLiteral("SELECT F.PERIODFROM AS DDATE, P.PAR_CODE AS CLIENT, '190001' AS SCRIP, 'INF732E01037' AS ISINCODE,"
                                  " 1 + MOD(TO_NUMBER(SUBSTR(P.PAR_CODE, 2)) * 13, 50) AS QTY, F.SETTNO, NULL AS EARLY"
                                  " FROM %1 P JOIN %2 F ON F.PERIODFROM = :M AND F.SETTNO LIKE 'NN%'"
                                  " WHERE %3 AND MOD(TO_NUMBER(SUBSTR(P.PAR_CODE, 2)), 20) = 7")
                       .arg(t("PARTYMST"), t("SETTFILE"), clients),
                   QStringLiteral("LIQBEES"), {QStringLiteral("BEN01"), QStringLiteral("B"), true},
                   {QStringLiteral("NSECC"), QStringLiteral("P"), false});

    // The depositories' holdings of the last trading day: the firm's NSDL clients as its
    // depository holds them, the CDSL clients' purchases of those days; free for POA clients.
    const Binds lastDay{{QStringLiteral("L"), days.back()}};
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, SCRIP_CODE, HOLDING, WDATE, BFACTYPE_NEW, BLOCKLOCKFLAG)"
                                " SELECT P.PAR_CODE, S.SH_CODE, H.HOLDING, :L, CASE WHEN P.POAFLAG = 'Y' THEN '21' ELSE '11' END, 'F'"
                                " FROM %2 H JOIN %3 P ON P.DPACCOUNTNO = H.CLIENTID AND P.DPCODE = %4"
                                " JOIN %5 S ON S.ISINCODE = H.ISINCODE WHERE %6")
                     .arg(t("DPHOLDINGMST"), qualified(nsdlSchema(), QStringLiteral("HOLDINGMST")), t("PARTYMST"),
                          QStringLiteral("(SELECT MAINDPID FROM %1 LIMIT 1)").arg(qualified(nsdlSchema(), QStringLiteral("PARA"))),
                          t("SHAREMST"), clients),
                 lastDay);
    Binds cdsl = range;
    cdsl.push_back({QStringLiteral("L"), days.back()});
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, SCRIPCD, HOLDING, HOLDINGDATE, DPID, CLIENTID, BLOCKLOCKFLAG)"
                                " SELECT P.PAR_CODE, T.TRN_SCRIP, SUM(T.TRN_QTY), :L, P.DPCODE, P.DPACCOUNTNO,"
                                " CASE WHEN P.POAFLAG = 'Y' THEN 'F' ELSE 'L' END"
                                " FROM %2 T JOIN %3 P ON P.PAR_CODE = T.TRN_CLIENTCD"
                                " WHERE T.TRN_DATE >= :FROM AND T.TRN_DATE <= :TO AND T.TRN_QTY > 0 AND P.DPCODE NOT LIKE 'IN%'"
                                " AND %4 GROUP BY P.PAR_CODE, T.TRN_SCRIP, P.DPCODE, P.DPACCOUNTNO, P.POAFLAG")
                     .arg(t("CDSL_HOLDINGMST"), t("TRNMAST_SUMM"), t("PARTYMST"), clients),
                 cdsl);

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
