#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/shared_tables/TmMastTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/Ui.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/clearing_member/Staging.h"

namespace tamvex::clearing {

namespace {

const char* const kCashAmounts = "BAL, FDR, BG, GSEC, EQ, MF, CORP, SEC";
// Sort and hash memory of the week's rows (grouped by sorting: hashed, PostgreSQL keeps a
// large state for each numeric sum of each group) (MB).
constexpr int kWeekWorkMemory = 256;
// Sort memory of the file's order: a week at 200,000 clients lists about 2.3 million rows of
// some 150 bytes in the sort (measured at a fifth of that size), which must not spill to disk.
constexpr int kListingWorkMemory = 512;
// This connection's rows of the period's blocks other than the staged cash, built once for the
// test whether a cash row shares its keys and for the sums.
const char* const kOtherRows = "CM_OTHER_ROWS";
// The period's rows of a block's table Z.
const char* const kPeriodRows = " WHERE Z.WDATE BETWEEN :F AND :T";

// The firm Ilvar lists the parties without a short code too (NEEDUCC 0).
bool listsPartiesWithoutUcc(Session& s) { return s.companyLike(QStringLiteral("ILV")); }

// The period's rows of the blocks other than the staged cash, for the work table kOtherRows.
QString otherBlocksSql(Session& s)
{
    const char* const optionalUcc = listsPartiesWithoutUcc(s) ? "0" : "1";
    const QString period = QLatin1String(kPeriodRows);
    const auto t = [&](const OwnTable& table) { return s.table(QLatin1String(table.name)) + QStringLiteral(" Z"); };
    const auto value = [](const char* type) {
        return QStringLiteral("CASE WHEN Z.SH_TYPE = '%1' THEN Z.VALUE ELSE 0 END").arg(QLatin1String(type));
    };
    QStringList blocks;
    blocks << QStringLiteral("SELECT Z.CODE AS CODE, Z.WDATE AS WDATE, Z.EXCH AS EXCH, NULL AS ACTYPE, %1 AS NEEDUCC, 0 AS BAL,"
                             " Z.VALUE AS FDR, 0 AS BG, 0 AS GSEC, 0 AS EQ, 0 AS MF, 0 AS CORP, 0 AS SEC FROM %2")
                      .arg(QLatin1String(optionalUcc), t(kFdrEnZrv)) +
                  period;
    blocks << QStringLiteral("SELECT Z.CODE, Z.WDATE, Z.EXCH, NULL, %1, 0, 0, Z.VALUE, 0, 0, 0, 0, 0 FROM %2").arg(QLatin1String(optionalUcc), t(kBgEnZrv)) +
                  period;
    blocks << QStringLiteral("SELECT Z.CODE, Z.WDATE, R.EXCH, 'P', 1, 0, 0, 0, 0, 0, 0, 0, 0 FROM %1 JOIN PRO_ZRV R ON R.CODE = Z.CODE")
                      .arg(t(kFinEnZrv)) +
                  period;
    blocks << QStringLiteral("SELECT Z.CODE, Z.WDATE, Z.EXCH, NULL, 1, Z.VALUE, 0, 0, 0, 0, 0, 0, 0 FROM %1").arg(t(kTfinEnZrv)) + period;
    blocks << QStringLiteral("SELECT O.ENTERBY, O.FINDATE, O.SEGMENT_INDICATOR, 'P', 1, NVL(O.CASH_CM, 0), NVL(O.FDR_CM, 0),"
                             " NVL(O.BG_CM, 0), 0, 0, 0, 0, 0 FROM %1 O JOIN PRO_ZRV R ON R.CODE = O.ENTERBY AND R.EXCH = O.SEGMENT_INDICATOR")
                  .arg(ownCollateralSql(s));
    blocks << QStringLiteral("SELECT Z.CODE, Z.WDATE, Z.EXCH, Z.ACTYPE, %1, 0, 0, 0, %2, %3, %4, %5, %6 FROM %7")
                      .arg(QLatin1String(optionalUcc), value("GSEC"), value("EQ"), value("MF"), value("CB"), value("OTH"), t(kStockEnZrv)) +
                  period + QStringLiteral(" AND Z.EXCH IN ('FO', 'CD', 'CM', 'NCOM', 'BCOM')");
    return blocks.join(QStringLiteral(" UNION ALL "));
}

// The fourteen blocks of VEVEVED_FIN: a party's staged cash less the clearing member's own
// part, its deposits, guarantees, margin account and securities; "P" rows of the own accounts
// with the own part; the custodial participants with nothing. The staged rows are joined to
// the party master once: ACTYPE null takes the party's TM_STATUS ("C" when empty), NEEDUCC 1
// keeps only parties with a short code (the firm Ilvar lists the others under their code).
//
// A party's code fixes its UCC, name and PAN, so the parties' rows are summed per code, date,
// segment and account type while they are narrow, and the names are joined to the sums.
QString cashPartyRowsSql(Session& s)
{
    const char* const optionalUcc = listsPartiesWithoutUcc(s) ? "0" : "1";
    const QString period = QLatin1String(kPeriodRows);
    const auto t = [&](const OwnTable& table) { return s.table(QLatin1String(table.name)) + QStringLiteral(" Z"); };
    // The staged cash rows (one per party, date and segment); the other blocks' rows are in kOtherRows.
    const QString cash =
        QStringLiteral("SELECT Z.CODE AS CODE, Z.WDATE AS WDATE, Z.EXCH AS EXCH, NULL AS ACTYPE, %1 AS NEEDUCC,"
                       " Z.VALUE - NVL(O.CASH_CM, 0) AS BAL, -NVL(O.FDR_CM, 0) AS FDR, -NVL(O.BG_CM, 0) AS BG, 0 AS GSEC,"
                       " 0 AS EQ, 0 AS MF, 0 AS CORP, 0 AS SEC FROM %2 LEFT JOIN %3 O ON O.ENTERBY = Z.CODE"
                       " AND O.SEGMENT_INDICATOR = Z.EXCH AND O.FINDATE = Z.WDATE")
            .arg(QLatin1String(optionalUcc), t(kFinEnZrv), ownCollateralSql(s)) +
        period;
    QStringList sums, rounded, amounts;
    for (const QString& a : QString::fromLatin1(kCashAmounts).split(QStringLiteral(", "))) {
        sums << QStringLiteral("ROUND(SUM(X.%1), 2) AS %1").arg(a);
        rounded << QStringLiteral("ROUND(X.%1, 2) AS %1").arg(a);
        amounts << QStringLiteral("G.") + a;
    }
    const QString master = s.table(QStringLiteral("PARTYMST"));
    const QString actype = QStringLiteral("NVL(X.ACTYPE, NVL(P.TM_STATUS, 'C'))");
    const QString listed = QStringLiteral(" JOIN %1 P ON P.PAR_CODE = X.CODE WHERE %2 AND (X.NEEDUCC = 0 OR P.SHORTNM IS NOT NULL)")
                               .arg(master, listedPartySql());
    // A cash row that no other block's row shares its party, date and segment with is a group
    // of its own and is taken as it stands; the others are summed with those rows.
    const QString others = QStringLiteral("SELECT CODE, WDATE, EXCH, ACTYPE, NEEDUCC, %1 FROM %2")
                               .arg(QLatin1String(kCashAmounts), QLatin1String(kOtherRows));
    const QString shared = QStringLiteral("EXISTS (SELECT 1 FROM %1 K WHERE K.CODE = C.CODE AND K.WDATE = C.WDATE"
                                          " AND (K.EXCH = C.EXCH OR (K.EXCH IS NULL AND C.EXCH IS NULL)))")
                               .arg(QLatin1String(kOtherRows));
    // A party's UCC, trimmed name and PAN from the master row P.
    const QString party = QStringLiteral("NVL(P.SHORTNM, P.PAR_CODE) AS UCC_CODE, P.PAR_CODE AS PAR_CODE, TRIM(P.PAR_NAME) AS PAR_NAME,"
                                         " P.ITAXNO AS ITAXNO");
    // The rows taken as they stand carry the party's names from the listing join itself; only
    // the summed rows look the master up again, once per group.
    const QString single = QStringLiteral("SELECT %1, X.WDATE AS WDATE, X.EXCH AS EXCH, %2 AS ACTYPE, %3 FROM (SELECT C.* FROM (%4) C WHERE NOT %5) X%6")
                               .arg(party, actype, rounded.join(QStringLiteral(", ")), cash, shared, listed);
    const QString summed = QStringLiteral("SELECT X.CODE AS CODE, X.WDATE AS WDATE, X.EXCH AS EXCH, %1 AS ACTYPE, %2 FROM"
                                          " (SELECT C.* FROM (%3) C WHERE %4 UNION ALL %5) X%6 GROUP BY X.CODE, X.WDATE, X.EXCH, %1")
                               .arg(actype, sums.join(QStringLiteral(", ")), cash, shared, others, listed);
    return single + QStringLiteral(" UNION ALL SELECT %1, G.WDATE, G.EXCH, G.ACTYPE, %2 FROM (%3) G JOIN %4 P ON P.PAR_CODE = G.CODE")
                        .arg(party, amounts.join(QStringLiteral(", ")), summed, master);
}

// Every amount of a row 0, as the sums of the participants' rows are.
QString zeroAmounts()
{
    QStringList zeros;
    for (const QString& a : QString::fromLatin1(kCashAmounts).split(QStringLiteral(", "))) zeros << QStringLiteral("ROUND(0, 2) AS ") + a;
    return zeros.join(QStringLiteral(", "));
}

// The keys of the period's custodial participants, once each: code (as UCC and party code),
// trimmed name, PAN, date, exchange and "C"; `party` "NOT EXISTS" or "EXISTS": those whose
// code is not, or is, a party's code.
QString participantKeysSql(Session& s, const char* party)
{
    return QStringLiteral("SELECT DISTINCT CPCODE AS UCC_CODE, CPCODE AS PAR_CODE, TRIM(CLIENTNAME) AS PAR_NAME, PAN AS ITAXNO,"
                          " UDATE AS WDATE, EXCHANGE AS EXCH, 'C' AS ACTYPE FROM %1 E WHERE UDATE BETWEEN :F AND :T"
                          " AND %2 (SELECT 1 FROM %3 P WHERE P.PAR_CODE = E.CPCODE)")
        .arg(s.table(QLatin1String(kEnCp.name)), QLatin1String(party), s.table(QStringLiteral("PARTYMST")));
}

// This connection's VEVEVED_FIN of the period: the union's rows summed per UCC_CODE, PAR_CODE,
// trimmed PAR_NAME, ITAXNO, WDATE, EXCH and ACTYPE. A participant's row adds nothing to a
// party's row of the same keys (its amounts are 0), so it is added only where none stands.
void buildCashRows(Session& s, const Binds& dates)
{
    Db& db = s.db();
    const QString participants = s.table(QLatin1String(kEnCp.name));
    const QString otherRows = QLatin1String(kOtherRows);
    ddl::dropTempTable(db, otherRows);
    ddl::createTempTableAs(db, otherRows, otherBlocksSql(s), dates);
    db.exec(QStringLiteral("CREATE INDEX %1_IX1 ON %1 (CODE, WDATE)").arg(otherRows));
    refreshStatistics(db, otherRows, {QStringLiteral("CODE"), QStringLiteral("WDATE"), QStringLiteral("EXCH")});
    ddl::dropTempTable(db, QStringLiteral("VEVEVED_FIN"));
    {
        const SortedGrouping sorted(db, kWeekWorkMemory);
        ddl::createTempTableAs(db, QStringLiteral("VEVEVED_FIN"),
                               QStringLiteral("%1 UNION ALL SELECT C.*, %2 FROM (%3) C")
                                   .arg(cashPartyRowsSql(s), zeroAmounts(), participantKeysSql(s, "NOT EXISTS")),
                               dates);
    }
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 E JOIN %2 P ON P.PAR_CODE = E.CPCODE WHERE E.UDATE BETWEEN :F AND :T LIMIT 1")
                      .arg(participants, s.table(QStringLiteral("PARTYMST"))),
                  dates))
        return;
    const QString keys = QStringLiteral("UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE");
    db.exec(QStringLiteral("INSERT INTO VEVEVED_FIN (%1, %2) SELECT K.*, %3 FROM (%4 EXCEPT SELECT %1 FROM VEVEVED_FIN"
                           " WHERE PAR_CODE IN (SELECT CPCODE FROM %5 WHERE UDATE BETWEEN :F AND :T)) K")
                .arg(keys, QLatin1String(kCashAmounts), zeroAmounts(), participantKeysSql(s, "EXISTS"), participants),
            dates);
}

// The file rows of VEVEVED_FIN for the exchange and the firm, with their code (CODECOL) and
// segment (SEGCOL) columns.
QString cashFileSql(Session& s, const FinBankRequest& r, Binds& binds)
{
    const QString client = r.client.isEmpty() ? QString() : QStringLiteral(" AND V.UCC_CODE = :C");
    if (!r.client.isEmpty()) binds.push_back({QStringLiteral("C"), r.client});
    const QString master = s.table(QStringLiteral("PARTYMST"));
    QString code = QStringLiteral("V.UCC_CODE"), segment = QStringLiteral("DECODE(V.EXCH, 'NCOM', 'CO', V.EXCH)"), from, where;
    if (s.companyLike(QStringLiteral("ZAR")) && r.exchange == QLatin1String("BCOM")) {
        code = QStringLiteral("NVL(M.CODE, V.UCC_CODE)");
        segment = QStringLiteral("'CO'");
        from = QStringLiteral(" LEFT JOIN (SELECT CLIENTID, TMID AS CODE FROM %1 WHERE EXCHANGE = 'BCOM'"
                              " UNION SELECT CLIENTID, UCCODE FROM %2 WHERE EXCHANGE = 'BCOM') M ON M.CLIENTID = V.PAR_CODE")
                   .arg(s.table(QStringLiteral("TMMASTER")), s.table(QStringLiteral("CUST_CODE")));
        where = QStringLiteral(" AND V.EXCH = 'BCOM'");
    } else if (s.companyLike(QStringLiteral("XAN1")) || s.companyLike(QStringLiteral("ILV"))) {
        code = QStringLiteral("P.CPCODE");
        segment = QStringLiteral("V.EXCH");
        from = QStringLiteral(" JOIN %1 P ON P.PAR_CODE = V.PAR_CODE").arg(master);
        where = QStringLiteral(" AND P.CPCODE IS NOT NULL") + client;
    } else if (s.companyLike(QStringLiteral("JAXM"))) {
        code = QStringLiteral("CASE WHEN V.EXCH = 'CM' THEN V.PAR_CODE ELSE P.CPCODE END");
        segment = QStringLiteral("V.EXCH");
        from = QStringLiteral(" JOIN %1 P ON P.PAR_CODE = V.PAR_CODE").arg(master);
        where = QStringLiteral(" AND V.PAR_CODE LIKE 'N%'") + client;
    } else if (r.exchange == QLatin1String("BSE")) {
        code = QStringLiteral("NVL(M.TMID, V.UCC_CODE)");
        segment = QStringLiteral("V.EXCH");
        from = QStringLiteral(" LEFT JOIN (SELECT CLIENTID, MIN(TMID) AS TMID FROM %1 WHERE EXCHANGE = 'B' AND UCCODE IS NULL"
                              " GROUP BY CLIENTID) M ON M.CLIENTID = V.PAR_CODE")
                   .arg(s.table(QStringLiteral("TMMASTER")));
        where = QStringLiteral(" AND V.EXCH = 'CM'") + client;
    } else if (r.exchange == QLatin1String("NCOM") || r.exchange == QLatin1String("BCOM")) {
        where = QStringLiteral(" AND V.EXCH = :X") + client;
        binds.push_back({QStringLiteral("X"), r.exchange});
    } else {
        where = QStringLiteral(" AND V.EXCH NOT IN ('CM', 'CO', 'BCOM')") + client;
    }
    return QStringLiteral("SELECT V.WDATE, %1 AS CODECOL, V.PAR_NAME, V.ITAXNO, V.ACTYPE, %2 AS SEGCOL, %3 FROM VEVEVED_FIN V%4"
                          " WHERE V.PAR_NAME IS NOT NULL%5 ORDER BY V.WDATE, 6, 2, V.ACTYPE, V.PAR_CODE")
        .arg(code, segment, QLatin1String("V.BAL, V.BG, V.FDR, V.GSEC, V.EQ, V.MF, V.CORP, V.SEC"), from, where);
}

}  // namespace

QStringList cashCollateralCaptions(bool nse)
{
    const auto pick = [nse](const char* a, const char* b) { return QLatin1String(nse ? a : b); };
    return {QStringLiteral("Clearing Member ID (Assigned by CC)"),
            QStringLiteral("Clearing Member PAN"),
            QStringLiteral("Date"),
            pick("Trading Member code/Custodian Participant code", "Trading Member Code/CPCODE "),
            pick("Trading Member/Custodian Participant name", "Trading member name/CPname"),
            pick("Trading Member/Custodian Participant PAN", "Trading member PAN/CPPAN"),
            pick("Account Type (P/C)", "Account Type"),
            QStringLiteral("Segment Indicator"),
            QStringLiteral("Cash"),
            QStringLiteral("Bank Guarantee (BG)"),
            QStringLiteral("Fixed deposit receipt (FDR)"),
            pick("Government Securities (Total value of GSEC)", "Government Securities (GSEC)"),
            pick("Equity shares (Total Value)", "Equity shares "),
            pick("Mutual Fund (Total value of MF)", "Mutual Fund "),
            pick("Corporate Bonds(Total value of CB)", "Corporate Bonds"),
            pick("Other Securities (Total Value of Other Securities)", "Other"),
            QStringLiteral("Filler 1"),
            QStringLiteral("Filler 2"),
            QStringLiteral("Filler 3"),
            QStringLiteral("Action")};
}

std::optional<LedgerFile> showCashCollateral(Session& s, const FinBankRequest& r, const FinBankParameters& parameters)
{
    if (r.fromText.isEmpty() || r.toText.isEmpty()) {
        s.ui().message(QStringLiteral("Enter the From and To dates."), QStringLiteral("Validate"), Icon::Information);
        return std::nullopt;
    }
    Db& db = s.db();
    const QString cmId = stationClearingMemberId(s);
    fillProCodes(db, {{QStringLiteral("FO"), proCodes(s, "FO_TM_PRO")},
                      {QStringLiteral("CD"), proCodes(s, "CURR_TM_PRO")},
                      {QStringLiteral("CM"), proCodes(s, "CM_TM_PRO")},
                      {QStringLiteral("NCOM"), proCodes(s, "NCOM_TM_PRO")}});
    const Period period{r.from, r.to};
    stageCapitalMarket(s, period);

    LedgerFile file;
    file.captions = cashCollateralCaptions(r.exchange == QLatin1String("NSE"));
    if (period.days() == 0) return file;

    const Binds dates{{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}};
    {
        // The week's rows are built once; the history and the file are read from them.
        Transaction t(db);
        buildCashRows(s, dates);
        // The capital-market rows of each date: "date|CM" (the commodity files keep "date|MCX" and "date|NCDEX").
        RowReplace(s, {QStringLiteral("Show"), runPeriodText(r.from, r.to)})
            .replacePeriod(s.table(QLatin1String(kVevevedWeekly.name)), r.from, r.to,
                           QStringLiteral("WDATE BETWEEN :F AND :T AND (EXCH IS NULL OR EXCH NOT IN ('MCX', 'NCDEX'))"), dates,
                           QStringLiteral("CM"));
        db.exec(QStringLiteral("INSERT INTO %1 (UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, %2)"
                               " SELECT UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, %2 FROM VEVEVED_FIN")
                    .arg(s.table(QLatin1String(kVevevedWeekly.name)), QLatin1String(kCashAmounts)));
        t.commit();
    }
    {
        Transaction t(db);
        replaceRows(s, {QStringLiteral("Show"), {}}, s.table(QLatin1String(kTmMast.name)), {});
        db.exec(QStringLiteral("INSERT INTO %1 (TMID, CLIENTID, EXCHANGE) SELECT TMID, CLIENTID,"
                               " CASE EXCHANGE WHEN 'NFO' THEN 'FO' WHEN 'B' THEN 'CM' ELSE EXCHANGE END FROM %2 WHERE UCCODE IS NULL")
                    .arg(s.table(QLatin1String(kTmMast.name)), s.table(QStringLiteral("TMMASTER"))));
        t.commit();
    }

    const bool zarvo = s.companyLike(QStringLiteral("ZAR"));
    const QString zarvoId = setting(s, kZarvoClearingMemberId), cashId = setting(s, kZarvoCashClearingMemberId),
                  bcomId = setting(s, kZarvoBcomClearingMemberId);
    const bool bcom = r.exchange == QLatin1String("BCOM");
    Binds binds;
    Transaction sorting(db);
    ddl::workMemory(db, kListingWorkMemory);
    Result rows = db.query(cashFileSql(s, r, binds), binds);
    while (rows.next()) {
        const Row& v = rows.row();
        const QString segment = v.text(5);
        const QString id = !zarvo ? cmId : bcom ? bcomId : segment == QLatin1String("CM") ? cashId : zarvoId;
        QStringList cells{id, parameters.memberPan, finbank::dateCell(v.date(0)), v.text(1), nameCell(v.text(2)),
                          finbank::panCell(v.text(3)), v.text(4), segment, v.text(6) + QLatin1Char(' ')};
        for (int c = 7; c <= 13; ++c) cells << v.text(c);
        cells << QString() << QString() << QString() << QStringLiteral("A");
        file.add(cells);
    }
    sorting.commit();
    return file;
}

}  // namespace tamvex::clearing
