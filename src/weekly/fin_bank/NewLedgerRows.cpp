#include "weekly/fin_bank/NewLedgerRows.h"

#include <QStringList>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/fin_bank/LedgerSql.h"

namespace tamvex::finbank {

namespace {

// The amount columns of VEVEVED_FIN, in order.
const char* const kLedgerAmounts[] = {"BAL",     "BAL1", "FDR", "BG",     "GSEC", "COMVAL", "MCXCOMBAL", "NCDEXBAL",
                                      "ICEXBAL", "PEAKBAL", "EPI", "MARGIN", "UNCL", "POOL", "MTF",       "COLL"};

// One contribution: a client code, a date, the MTF indicator and the amounts it gives (the
// others are 0), read from `from` where `where` holds, grouped when `groupBy` is given.
struct LedgerPart {
    LedgerPart(QString c, QString d, std::map<QString, QString> a, QString f, QString w, QString g = {})
        : code(std::move(c)), date(std::move(d)), amounts(std::move(a)), from(std::move(f)), where(std::move(w)), groupBy(std::move(g))
    {
    }
    QString code;
    QString date;
    std::map<QString, QString> amounts;
    QString from;
    QString where;
    QString groupBy;
    QString indicator = QStringLiteral("'N'");
};

QString ledgerPartSql(const LedgerPart& p)
{
    QStringList columns = {p.code + QStringLiteral(" AS CODE"), p.date + QStringLiteral(" AS WDATE"),
                           p.indicator + QStringLiteral(" AS IND")};
    // An amount a part does not give is empty: it adds nothing to a sum and keeps the rows
    // to be grouped narrow.
    for (const char* a : kLedgerAmounts) {
        const auto it = p.amounts.find(QLatin1String(a));
        columns << (it == p.amounts.end() ? QStringLiteral("CAST(NULL AS NUMERIC)") : it->second) + QStringLiteral(" AS ") + QLatin1String(a);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(QStringLiteral(", ")), p.from, p.where);
    if (!p.groupBy.isEmpty()) sql += QStringLiteral(" GROUP BY ") + p.groupBy;
    return sql;
}

QString ledgerPeriod(const QString& column) { return QStringLiteral("%1 >= :F AND %1 <= :T").arg(column); }

// The code is a client account's.
QString ofClientAccount(Session& s, const QString& column)
{
    return QStringLiteral("%1 IN (SELECT C.PAR_CODE FROM %2 C WHERE %3)")
        .arg(column, s.table(QStringLiteral("PARTYMST")), clientAccount(QStringLiteral("C")));
}

QString fdrbgType(const char* type) { return QStringLiteral("CASE WHEN X.TYPE = '%1' THEN COALESCE(X.BAL, 0) ELSE 0 END").arg(QLatin1String(type)); }

const QString kLedgerNet = QStringLiteral("COALESCE(%1.CREDIT, 0) - COALESCE(%1.DEBIT, 0)");
QString ledgerNet(const char* alias) { return kLedgerNet.arg(QLatin1String(alias)); }
QString ledgerAbsSum(const char* alias) { return QStringLiteral("ABS(SUM(%1))").arg(ledgerNet(alias)); }
const QString kLedgerNotReversed = QStringLiteral(" AND COALESCE(V.NARR1, ' ') NOT LIKE '%REVERS%'");

// The four balance tables and the early pay-in balances: A, A-pro and E_CODE give BAL (A
// also the commodity segments' columns, `segments`), B and B-pro give BAL1.
void addBalanceParts(Session& s, std::vector<LedgerPart>& parts, const BalanceTables& t,
                     const std::map<QString, QString>& segments)
{
    const QString period = ledgerPeriod(QStringLiteral("X.WDATE"));
    std::map<QString, QString> a = segments;
    a[QStringLiteral("BAL")] = QStringLiteral("COALESCE(X.BAL, 0)");
    const std::map<QString, QString> b = {{QStringLiteral("BAL1"), QStringLiteral("COALESCE(X.BAL, 0)")}};
    parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), a, t.a + QStringLiteral(" X"), period});
    parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), b, t.b + QStringLiteral(" X"), period});
    parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), {{QStringLiteral("BAL"), QStringLiteral("COALESCE(X.BAL, 0)")}},
                     t.aPro + QStringLiteral(" X"), period});
    parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), b, t.bPro + QStringLiteral(" X"), period});
    parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), {{QStringLiteral("BAL"), QStringLiteral("COALESCE(X.BAL, 0)")}},
                     s.table(QStringLiteral("E_CODE")) + QStringLiteral(" X"), period});
}

// The sum per client, date and indicator of the parts, joined to the client master
// (`clientJoin`), with the last settlement date of CM_MAX, as this connection's VEVEVED_FIN.
// The narrow rows are grouped by sorting them in memory, and the last settlement dates are
// joined to the groups once rather than looked up group by group.
void createLedgerTable(Session& s, const FinBankRequest& r, const std::vector<LedgerPart>& parts, const QString& columns,
                       const QString& clientJoin, const QStringList& where, Binds binds)
{
    QStringList union_;
    for (const LedgerPart& p : parts) union_ << ledgerPartSql(p);
    const auto sum = [](const char* a) { return QStringLiteral("COALESCE(SUM(%1), 0)").arg(QLatin1String(a)); };
    QStringList sums;
    for (const char* a : kLedgerAmounts) {
        const QString c = QLatin1String(a);
        sums << (c == QLatin1String("PEAKBAL") ? QStringLiteral("ROUND(%1 + %2, 2) AS PEAKBAL").arg(sum("BAL1"), sum("PEAKBAL"))
                                               : QStringLiteral("ROUND(%1, 2) AS %2").arg(sum(a), c));
    }
    QStringList amounts;
    for (const char* a : kLedgerAmounts) amounts << QStringLiteral("G.") + QLatin1String(a);
    const QString sql = QStringLiteral("SELECT %1, G.WDATE, L.MXDATE AS TRDATE, %2 FROM (SELECT CODE, WDATE, IND, %3 FROM (%4) U"
                                       " GROUP BY CODE, WDATE, IND) G %5%7%6")
                            .arg(columns, amounts.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
                                 union_.join(QStringLiteral(" UNION ALL ")), clientJoin,
                                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                                 lastSettlementJoin(QStringLiteral("L"), QStringLiteral("G.CODE"), QStringLiteral("G.WDATE")));
    binds.push_back({QStringLiteral("F"), r.from});
    binds.push_back({QStringLiteral("T"), r.to});
    Db& db = s.db();
    Transaction t(db);
    ddl::dropTempTable(db, QStringLiteral("VEVEVED_FIN"));
    {
        const SortedGrouping sorted(db, kLedgerWorkMemory);
        ddl::createTempTableAs(db, QStringLiteral("VEVEVED_FIN"), sql, binds);
    }
    t.commit();
}

// "UCC Code Only": the unique client code is registered with the chosen exchange by an
// import dated within the period.
QString uccRegisteredWith(Session& s, const QString& ucc)
{
    return QStringLiteral("%1 IN (SELECT R.CODE FROM %2 R WHERE R.EXCH = :X AND R.TDATE >= :F AND R.TDATE <= :T)")
        .arg(ucc, s.table(QStringLiteral("UCC_CODE")));
}

}  // namespace

void buildCapitalRows(Session& s, const FinBankRequest& r, const FinBankParameters& p, bool layout2022)
{
    const bool posting = p.clientPostingDate == QLatin1String("Y");
    const bool jaxmor = s.companyLike(QStringLiteral("JAXM"));
    const bool qze = s.companyLike(QStringLiteral("QZC"));
    std::vector<LedgerPart> parts;
    addBalanceParts(s, parts, balanceTables(s, s.companyLike(QStringLiteral("KAVR")), p),
                    {{QStringLiteral("MCXCOMBAL"), QStringLiteral("COALESCE(X.MCXCOMBAL, 0)")},
                     {QStringLiteral("NCDEXBAL"), QStringLiteral("COALESCE(X.NCDEXBAL, 0)")},
                     {QStringLiteral("ICEXBAL"), QStringLiteral("COALESCE(X.ICEXBAL, 0)")}});

    // Collateral of client accounts; uncleared amounts once, by real date or for Jaxmor.
    LedgerPart collateral{QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"),
                          {{QStringLiteral("BG"), fdrbgType("BG")},
                           {QStringLiteral("GSEC"), fdrbgType("GSEC")},
                           {QStringLiteral("COMVAL"), fdrbgType("COMVAL")},
                           {QStringLiteral("EPI"), fdrbgType("EPI")},
                           {QStringLiteral("POOL"), fdrbgType("POOL")}},
                          s.table(QStringLiteral("FDRBG")) + QStringLiteral(" X"),
                          ledgerPeriod(QStringLiteral("X.WDATE")) + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("X.CODE"))};
    if (!posting || jaxmor) collateral.amounts[QStringLiteral("UNCL")] = fdrbgType("UNCL");
    if (!r.includeFdr) {
        collateral.amounts[QStringLiteral("FDR")] = fdrbgType("FDR");
        collateral.amounts[QStringLiteral("BAL")] = collateral.amounts[QStringLiteral("BAL1")] = QStringLiteral("-") + fdrbgType("FDR");
    }
    parts.push_back(collateral);

    if (layout2022)
        parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), {{QStringLiteral("BAL1"), QStringLiteral("COALESCE(X.VALUE, 0)")}},
                         s.table(QStringLiteral("EN_OPTMTM")) + QStringLiteral(" X"),
                         ledgerPeriod(QStringLiteral("X.WDATE")) + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("X.CODE"))});

    const QString vouchers = s.table(QStringLiteral("VOUFILE")) + QStringLiteral(" V");
    const QString ledger = s.table(QStringLiteral("PARTYTRN")) + QStringLiteral(" T");
    const QString payments = QStringLiteral("V.VOUTYPE = 'BPV'") + kLedgerNotReversed + QStringLiteral(" AND ") + ledgerPeriod(QStringLiteral("V.VOUDATE"));
    parts.push_back({QStringLiteral("V.CLIENTCODE"), QStringLiteral("V.VOUDATE"), {{QStringLiteral("PEAKBAL"), ledgerAbsSum("V")}}, vouchers,
                     payments + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("V.CLIENTCODE")),
                     QStringLiteral("V.CLIENTCODE, V.VOUDATE")});
    if (qze) {
        const QString marginOf = QStringLiteral(" JOIN %1 M ON M.MARGINACCOUNT = %2").arg(s.table(QStringLiteral("PARTYMST")));
        const QString response = QStringLiteral("T.BILLNO LIKE '%1%' AND T.DEBIT > 0 AND ") + ledgerPeriod(QStringLiteral("T.WDATE"));
        parts.push_back({QStringLiteral("T.PARTY_CD"), QStringLiteral("T.WDATE"), {{QStringLiteral("PEAKBAL"), ledgerAbsSum("T")}}, ledger,
                         response.arg(QStringLiteral("RESP")) + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("T.PARTY_CD")),
                         QStringLiteral("T.PARTY_CD, T.WDATE")});
        parts.push_back({QStringLiteral("M.PAR_CODE"), QStringLiteral("V.VOUDATE"), {{QStringLiteral("PEAKBAL"), ledgerAbsSum("V")}},
                         vouchers + marginOf.arg(QStringLiteral("V.CLIENTCODE")),
                         payments + QStringLiteral(" AND ") + clientAccount(QStringLiteral("M")),
                         QStringLiteral("M.PAR_CODE, V.VOUDATE")});
        parts.push_back({QStringLiteral("M.PAR_CODE"), QStringLiteral("T.WDATE"), {{QStringLiteral("PEAKBAL"), ledgerAbsSum("T")}},
                         ledger + marginOf.arg(QStringLiteral("T.PARTY_CD")),
                         response.arg(QStringLiteral("MRGRES")) + QStringLiteral(" AND ") + clientAccount(QStringLiteral("M")),
                         QStringLiteral("M.PAR_CODE, T.WDATE")});
    }
    if (!s.companyLike(QStringLiteral("VAND")))
        parts.push_back({QStringLiteral("T.PARTY_CD"), QStringLiteral("T.WDATE"), {{QStringLiteral("PEAKBAL"), ledgerAbsSum("T")}}, ledger,
                         QStringLiteral("SUBSTR(T.BILLNO, 1, 3) = 'DLV' AND SUBSTR(T.SETTNO, 1, 2) IN"
                                        " ('NN', 'NW', 'BR', 'BO', 'NU', 'NG', 'BG', 'BU') AND ") +
                             ledgerPeriod(QStringLiteral("T.WDATE")) + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("T.PARTY_CD")),
                         QStringLiteral("T.PARTY_CD, T.WDATE HAVING SUM(%1) < 0").arg(ledgerNet("T"))});
    parts.push_back({QStringLiteral("V.CLIENTCODE"), QStringLiteral("V.VOUDATE"), {{QStringLiteral("UNCL"), ledgerNet("V")}}, vouchers,
                     QStringLiteral("V.VOUTYPE = 'BRV' AND V.VOUNO = 'UnPosted' AND V.STATUS IS NULL") + kLedgerNotReversed +
                         QStringLiteral(" AND ") + ledgerPeriod(QStringLiteral("V.VOUDATE")) + QStringLiteral(" AND ") +
                         ofClientAccount(s, QStringLiteral("V.CLIENTCODE"))});
    if (layout2022) {
        const QString mtfColl = s.table(QStringLiteral("EN_MTFCOLL")) + QStringLiteral(" X");
        const QString period = ledgerPeriod(QStringLiteral("X.WDATE"));
        const QString mtf = QStringLiteral("COALESCE(X.MTF, 0)");
        const QString coll = QStringLiteral("COALESCE(X.COLL, 0)");
        if (p.mgnFin == QLatin1String("Y")) {
            const QString less = QStringLiteral("-(%1 + %2)").arg(mtf, coll);
            parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), {{QStringLiteral("BAL"), less}, {QStringLiteral("BAL1"), less}},
                             mtfColl, period});
        }
        LedgerPart mtfRow{QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"),
                          {{QStringLiteral("BAL"), mtf}, {QStringLiteral("BAL1"), mtf}, {QStringLiteral("MTF"), mtf}, {QStringLiteral("COLL"), coll}},
                          mtfColl, period};
        mtfRow.indicator = QStringLiteral("'Y'");
        parts.push_back(mtfRow);
        parts.push_back({QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"), {{QStringLiteral("BAL"), coll}, {QStringLiteral("BAL1"), coll}},
                         mtfColl, period});
    }

    const QString ucc = QStringLiteral("COALESCE(P.SHORTNM, P.PAR_CODE)");
    QStringList where;
    Binds binds;
    if (r.uccOnly) {
        where << uccRegisteredWith(s, ucc);
        binds.push_back({QStringLiteral("X"), r.exchange});
    }
    if (p.inclClosed == QLatin1String("N"))
        where << QStringLiteral("(COALESCE(P.ACSTATUS, 'Enable') <> 'Closed' OR COALESCE(P.ACSTATUSDATE, P.INTRODATE) IS NULL"
                                " OR COALESCE(P.ACSTATUSDATE, P.INTRODATE) > :F)");
    if (p.ignCustCode == QLatin1String("Y")) where << QStringLiteral("P.CPCODE IS NULL");
    createLedgerTable(s, r, parts,
                      QStringLiteral("%1 AS UCC_CODE, P.PAR_CODE, LTRIM(RTRIM(P.PAR_NAME)) AS PAR_NAME, P.ITAXNO,"
                                     " P.BRANCHIND, %2 AS MGNCODE")
                          .arg(ucc, layout2022 ? QStringLiteral("G.IND") : QStringLiteral("P.MGNCODE")),
                      QStringLiteral("JOIN %1 P ON P.PAR_CODE = G.CODE").arg(s.table(QStringLiteral("PARTYMST"))),
                      where, binds);
    if (layout2022 && s.companyLike(QStringLiteral("KAVR"))) {
        // Kavro's early pay-in of the margin reporting, on the NON MTF rows that have one.
        const QString epi = QStringLiteral("(SELECT B.EPI FROM SYSADM.MARGIN_BAL B WHERE B.CLIENTCD = VEVEVED_FIN.UCC_CODE"
                                           " AND B.WDATE = VEVEVED_FIN.WDATE)");
        s.db().exec(QStringLiteral("UPDATE VEVEVED_FIN SET EPI = %1, BAL = ROUND(BAL + COALESCE(%1, 0), 2) WHERE MGNCODE = 'N'"
                                   " AND EXISTS (SELECT 1 FROM SYSADM.MARGIN_BAL B WHERE B.CLIENTCD = VEVEVED_FIN.UCC_CODE"
                                   " AND B.WDATE = VEVEVED_FIN.WDATE)")
                        .arg(epi));
    }
}

void buildCommodityRows(Session& s, const FinBankRequest& r, const FinBankParameters& p)
{
    const bool posting = p.clientPostingDate == QLatin1String("Y");
    const bool shortReports = s.companyLike(QStringLiteral("XAN")) || s.companyLike(QStringLiteral("VAND"));
    std::vector<LedgerPart> parts;
    addBalanceParts(s, parts, balanceTables(s, s.companyLike(QStringLiteral("PELK")), p),
                    {{QStringLiteral("MCXCOMBAL"), QStringLiteral("COALESCE(X.MCXBAL, 0)")},
                     {QStringLiteral("NCDEXBAL"), QStringLiteral("COALESCE(X.NCDEXBAL, 0)")},
                     {QStringLiteral("ICEXBAL"), QStringLiteral("COALESCE(X.ICEXBAL, 0)")}});
    const QString period = ledgerPeriod(QStringLiteral("X.WDATE"));
    LedgerPart collateral{QStringLiteral("X.CODE"), QStringLiteral("X.WDATE"),
                          {{QStringLiteral("BAL"), QStringLiteral("-") + fdrbgType("FDR")},
                           {QStringLiteral("BAL1"), QStringLiteral("-") + fdrbgType("FDR")},
                           {QStringLiteral("FDR"), fdrbgType("FDR")},
                           {QStringLiteral("BG"), fdrbgType("BG")},
                           {QStringLiteral("GSEC"), fdrbgType("GSEC")},
                           {QStringLiteral("COMVAL"), fdrbgType("COMVAL")},
                           {QStringLiteral("POOL"), fdrbgType("POOL")}},
                          s.table(QStringLiteral("FDRBG")) + QStringLiteral(" X"),
                          period + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("X.CODE"))};
    if (!posting) collateral.amounts[QStringLiteral("UNCL")] = fdrbgType("UNCL");
    parts.push_back(collateral);
    if (shortReports) {
        for (const char* table : {"SHORT_RPT", "SHORT_RPT_CLIENT"})
            parts.push_back({QStringLiteral("X.PARTY_CD"), QStringLiteral("X.WDATE"),
                             {{QStringLiteral("FDR"), QStringLiteral("COALESCE(X.FDR_BAL, 0) + COALESCE(X.FDRTP_BAL, 0)")},
                              {QStringLiteral("BG"), QStringLiteral("COALESCE(X.BGTP_BAL, 0)")},
                              {QStringLiteral("COMVAL"), QStringLiteral("COALESCE(X.PHY_STOCK_VAR, 0)")}},
                             s.table(QLatin1String(table)) + QStringLiteral(" X"),
                             period + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("X.PARTY_CD"))});
        parts.push_back({QStringLiteral("T.PARTY_CD"), QStringLiteral("T.WDATE"), {{QStringLiteral("BAL1"), QStringLiteral("-(") + ledgerNet("T") + QLatin1Char(')')}},
                         s.table(QStringLiteral("PARTYTRN")) + QStringLiteral(" T"),
                         QStringLiteral("SUBSTR(T.BILLNO, 1, 3) IN ('DLY', 'OPT') AND ") + ledgerPeriod(QStringLiteral("T.WDATE")) +
                             QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("T.PARTY_CD"))});
    }
    // Bank vouchers; with INCL_CLOSED "N" not those of accounts closed on MCX.
    QString voucherOf = QStringLiteral(" AND ") + ledgerPeriod(QStringLiteral("V.VOUDATE")) + QStringLiteral(" AND ") +
                        ofClientAccount(s, QStringLiteral("V.CLIENTCODE"));
    if (p.inclClosed == QLatin1String("N"))
        voucherOf += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 F WHERE F.PARTY_CD = V.CLIENTCODE AND F.EXCHANGE = 'MCX'"
                                    " AND COALESCE(F.ENABLEFLAG, 'Enable') = 'Closed')")
                         .arg(s.table(QStringLiteral("PARTYMST_FIXES")));
    const QString vouchers = s.table(QStringLiteral("VOUFILE")) + QStringLiteral(" V");
    parts.push_back({QStringLiteral("V.CLIENTCODE"), QStringLiteral("V.VOUDATE"), {{QStringLiteral("PEAKBAL"), ledgerAbsSum("V")}}, vouchers,
                     QStringLiteral("V.VOUTYPE = 'BPV' AND COALESCE(V.CHQNO, 'A') <> 'QSETT'") + voucherOf,
                     QStringLiteral("V.CLIENTCODE, V.VOUDATE")});
    parts.push_back({QStringLiteral("V.CLIENTCODE"), QStringLiteral("V.VOUDATE"), {{QStringLiteral("UNCL"), ledgerNet("V")}}, vouchers,
                     QStringLiteral("V.VOUNO = 'UnPosted' AND V.STATUS IS NULL AND V.VOUTYPE = 'BRV'") + voucherOf});
    if (r.includeBranch)
        parts.push_back({QStringLiteral("X.CLIENTCD"), QStringLiteral("X.WDATE"), {{QStringLiteral("MARGIN"), QStringLiteral("COALESCE(X.TOTALMGN, 0)")}},
                         s.table(QStringLiteral("FOMARGIN")) + QStringLiteral(" X"),
                         period + QStringLiteral(" AND ") + ofClientAccount(s, QStringLiteral("X.CLIENTCD"))});

    const QString ucc = QStringLiteral("COALESCE(F.SHORTCODE, P.PAR_CODE)");
    QStringList where;
    Binds binds;
    if (r.uccOnly) {
        where << uccRegisteredWith(s, ucc);
        binds.push_back({QStringLiteral("X"), r.exchange});
    }
    createLedgerTable(s, r, parts,
                      QStringLiteral("%1 AS UCC_CODE, P.PAR_CODE, LTRIM(RTRIM(P.PAR_NAME)) AS PAR_NAME, P.ITAXNO,"
                                     " P.BRANCHIND, '1' AS MGNCODE")
                          .arg(ucc),
                      QStringLiteral("JOIN %1 P ON P.PAR_CODE = G.CODE JOIN %2 F ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE = 'MCX'")
                          .arg(s.table(QStringLiteral("PARTYMST")), s.table(QStringLiteral("PARTYMST_FIXES"))),
                      where, binds);
}

void storeClientRows(Session& s, const FinBankRequest& r)
{
    QStringList columns = {QStringLiteral("UCC_CODE"), QStringLiteral("PAR_CODE"), QStringLiteral("PAR_NAME"),
                           QStringLiteral("ITAXNO"),   QStringLiteral("BRANCHIND"), QStringLiteral("WDATE"),
                           QStringLiteral("TRDATE"),   QStringLiteral("MGNCODE")};
    for (const char* a : kLedgerAmounts) columns << QLatin1String(a);
    QStringList stored = columns;
    stored[5] = QStringLiteral("TDATE");
    Db& db = s.db();
    const QString table = s.table(QLatin1String(kVevevedFinCode.name));
    const Binds period = {{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}};
    Transaction t(db);
    RowReplace(s, {QStringLiteral("Show"), runPeriodText(r.from, r.to)}).replacePeriod(table, r.from, r.to, QStringLiteral("TDATE >= :F AND TDATE <= :T"), period);
    db.exec(QStringLiteral("INSERT INTO %1 (%2, TYPE, VALUE) SELECT %3, 'NA', 'NA' FROM VEVEVED_FIN"
                           " WHERE ABS(BAL) + ABS(BAL1) <> 0 OR PAR_CODE IN (SELECT CODE FROM MAXTRDATE)")
                .arg(table, stored.join(QStringLiteral(", ")), columns.join(QStringLiteral(", "))));
    // The listing joins the week's rows next: the planner is told how many there are.
    refreshStatistics(db, table, {QStringLiteral("TDATE"), QStringLiteral("PAR_CODE")});
    t.commit();
}

}  // namespace tamvex::finbank
