#include "daily_collateral/assembly/CapitalMarketRows.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/ReportLegs.h"
#include "daily_collateral/assembly/StagedReport.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/DayRows.h"
#include "daily_collateral/screens/ReportDisplay.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::daily::assembly {

namespace {

// Enough for the sort of a date's staging values at 200,000 clients: about 2.5 million rows
// of some 135 bytes each in the sort's memory (measured at a quarter of that size).
constexpr int kStagedWorkMemoryMb = 512;

// A field that no leg fills: 0 as a number of the work table's type, so that its rows read
// alike from the table and from the grouping itself (PostgreSQL rounds a plain 0 as an integer).
const QString kNoAmount = QStringLiteral("CAST(0 AS NUMERIC)");

// The sums of a group of the union; A12 adds the clear balance, the guarantee portions
// split by account type.
QString cmGroupSum(const LegShape& shape, int n)
{
    const auto sum = [&](int k) { return shape.has(k) ? summed(shape, k) : kNoAmount; };
    switch (n) {
    case 12: return QStringLiteral("%1 + %2 AS A12").arg(sum(11), sum(12));
    case 59: return QStringLiteral("CASE WHEN U.ACTYPE = 'C' THEN %1 ELSE 0 END AS A59").arg(sum(39));
    case 60: return QStringLiteral("CASE WHEN U.ACTYPE = 'P' THEN %1 ELSE 0 END AS A60").arg(sum(39));
    case 61: return QStringLiteral("CASE WHEN U.ACTYPE = 'C' THEN %1 ELSE 0 END AS A61").arg(sum(47));
    case 62: return QStringLiteral("CASE WHEN U.ACTYPE = 'P' THEN %1 ELSE 0 END AS A62").arg(sum(47));
    default: return QStringLiteral("%1 AS A%2").arg(sum(n)).arg(n);
    }
}

// A64, unclaimed funds: the disabled status or the freeze, as the option says.
QString cmUnclaimedFunds(Session& s)
{
    const auto option = s.db().first(QStringLiteral("SELECT EN_UN_ACSTATUS FROM %1").arg(s.table(QStringLiteral("PARA"))));
    if (option && option->text(0) == QLatin1String("Y"))
        return QStringLiteral("CASE WHEN NVL(PM.ACSTATUS, 'Enable') = 'Disabled' AND G.A11 > 0 THEN 'YES' ELSE 'NA' END");
    return QStringLiteral("CASE WHEN NVL(PM.AC_FREEZE, 'N') = 'Y' AND G.A11 > 0 THEN 'YES' ELSE 'NA' END");
}

// The period's staging values grouped per party code, kind, date, segment, client type (and
// MTF mark), with the party's exchange code, name and PAN: the rows of VEVEVED_FIN, each column
// named as there.
QString capitalMarketStagedRows(CalcRun& run, SqlParams& p)
{
    Session& s = run.session;
    const bool f65 = run.fields65();
    const int last = f65 ? 65 : 51;
    LegShape shape;
    shape.identity = QStringList{QStringLiteral("PAR_CODE"), QStringLiteral("KIND"), QStringLiteral("WDATE"), QStringLiteral("EXCH"),
                                 QStringLiteral("ACTYPE")};
    if (f65) shape.identity << QStringLiteral("A52");
    shape.last = last;
    shape.skipped = {52, 64};
    selectParties(run);
    QStringList read = capitalMarketStagingTables();
    read << QString::fromLatin1(kEnOptMtm.name);
    const std::set<QString> staged = tablesWithRows(s, existingTables(s, read), run.reportDate(), run.toDate());
    const std::vector<Leg> legs = capitalMarketLegs(run, p, staged);
    shape.keepFilled(legs);

    // The amounts grouped per party code and kind first; the party's exchange code, name and
    // PAN are looked up once per group afterwards.
    const QString groupKeys = QStringLiteral("U.PAR_CODE, U.KIND, U.WDATE, U.EXCH, U.ACTYPE") + (f65 ? QStringLiteral(", U.A52") : QString());
    QStringList sums;
    for (int n = 9; n <= last; ++n)
        if (n != 52 && n != 64) sums << cmGroupSum(shape, n);
    const QString grouped = QStringLiteral("SELECT %1, %2 FROM (%3) U GROUP BY %1").arg(groupKeys, sums.join(QStringLiteral(", ")), unionOf(shape, legs));
    const QString party = QStringLiteral("G.KIND = 'P'");
    const QString ucc = QStringLiteral("CASE WHEN %1 THEN NVL(PM.SHORTNM, PM.PAR_CODE) ELSE G.PAR_CODE END").arg(party);
    const QString name = QStringLiteral("CASE WHEN %1 THEN LTRIM(RTRIM(PM.PAR_NAME)) END").arg(party);
    const QString pan = QStringLiteral("CASE WHEN %1 THEN PM.ITAXNO END").arg(party);
    const QString master = s.table(QStringLiteral("PARTYMST"));

    if (!f65)
        return QStringLiteral("SELECT %4 AS UCC_CODE, G.PAR_CODE AS PAR_CODE, %5 AS PAR_NAME, %6 AS ITAXNO, G.WDATE AS WDATE, G.EXCH AS EXCH,"
                              " G.ACTYPE AS ACTYPE, %1 FROM (%2) G LEFT JOIN %3 PM ON PM.PAR_CODE = G.PAR_CODE")
            .arg(fieldList(9, 51, [](int n) { return QStringLiteral("G.A%1 AS A%1").arg(n); }), grouped, master, ucc, name, pan);
    // MTF rows keep apart from the client's other rows under the "M-" codes.
    const auto selected = [&](int n) {
        if (n == 52) return QStringLiteral("CASE WHEN G.EXCH = 'CM' THEN G.A52 ELSE 'NA' END AS A52");
        if (n == 63) return kNoAmount + QStringLiteral(" AS A63");
        if (n == 64) return cmUnclaimedFunds(s) + QStringLiteral(" AS A64");
        return QStringLiteral("G.A%1 AS A%1").arg(n);
    };
    return QStringLiteral("SELECT CASE WHEN G.A52 = 'MTF' THEN 'M-' || %4 ELSE %4 END AS UCC_CODE,"
                          " CASE WHEN G.A52 = 'MTF' THEN 'M-' || G.PAR_CODE ELSE G.PAR_CODE END AS PAR_CODE, %5 AS PAR_NAME, %6 AS ITAXNO,"
                          " G.WDATE AS WDATE, G.EXCH AS EXCH, G.ACTYPE AS ACTYPE, CASE WHEN G.A52 = 'MTF' THEN 'Y' END AS MTF, %1"
                          " FROM (%2) G LEFT JOIN %3 PM ON PM.PAR_CODE = G.PAR_CODE")
        .arg(fieldList(9, 65, selected), grouped, master, ucc, name, pan);
}

// VEVEVED_FIN filled with the staged rows.
void fillCapitalMarketStagedReport(CalcRun& run, const QString& rows, SqlParams& p)
{
    Session& s = run.session;
    const bool f65 = run.fields65();
    QString columns = QStringLiteral("UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, ");
    if (f65) columns += QStringLiteral("MTF, ");
    columns += fieldList(9, f65 ? 65 : 51, [](int n) { return QStringLiteral("A%1").arg(n); });
    execSortedGrouping(s.db(), QStringLiteral("INSERT INTO %1 (%2) %3").arg(QString::fromLatin1(kStagedReport), columns, rows), p.binds(),
                       kStagedWorkMemoryMb);
    // PostgreSQL then plans the reads of the work table with its real size (autovacuum never
    // analyses a connection's temporary tables): a sample of the columns the later steps
    // filter and join on is enough; SQLite plans them the same either way.
    QStringList read{QStringLiteral("UCC_CODE"), QStringLiteral("PAR_CODE"), QStringLiteral("PAR_NAME"), QStringLiteral("WDATE"),
                     QStringLiteral("EXCH"), QStringLiteral("ACTYPE")};
    if (f65) read << QStringLiteral("MTF") << QStringLiteral("A52");
    refreshStatistics(s.db(), QString::fromLatin1(kStagedReport), read);
}

// Corvel and Kavro (01SEP2023): the ordinary CM row of a client with an MTF row takes its clear
// balance as FDR (Kavro) or, when positive, as cash (Corvel) placed with the clearing corporation.
void markMtfClientsOrdinaryRows(CalcRun& run)
{
    Session& s = run.session;
    const bool kavro = firmKavro(s);
    if (run.builder != Builder::Fin01Sep || (!kavro && !firmCorvel(s))) return;
    const QString table = QString::fromLatin1(kStagedReport);
    s.db().exec(QStringLiteral("UPDATE %1 AS R SET %2 = R.A11 WHERE R.WDATE = :D AND R.A52 = 'NON MTF'%3 AND EXISTS (SELECT 1 FROM %1 M"
                               " WHERE M.WDATE = :D AND M.A52 = 'MTF' AND SUBSTR(M.UCC_CODE, 3) = R.UCC_CODE AND M.EXCH = R.EXCH)")
                    .arg(table, kavro ? QStringLiteral("A48") : QStringLiteral("A46"), kavro ? QString() : QStringLiteral(" AND R.A11 > 0")),
                {{QStringLiteral("D"), run.reportDate()}});
}

// The EN_DAILY_REP fields of a VEVEVED_FIN row V: the received securities are the sums of
// their retained and placed parts; the pro rows carry no ledger balances.
QString cmReportField(Session& s, int n)
{
    const QString pro = QStringLiteral("V.ACTYPE = 'P'");
    switch (n) {
    case 10:
    case 12: return QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(pro, amount(QStringLiteral("V.A%1").arg(n)));
    case 13:
    case 14:
        if (firmYorr(s)) return QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(pro, amount(QStringLiteral("V.A%1").arg(n)));
        break;
    case 15:
    case 16:
    case 17:
    case 29: return receivedField(n, QStringLiteral("V"));
    case 52:
    case 64: return QStringLiteral("V.A%1").arg(n);
    case 65: return QStringLiteral("TO_CHAR(%1)").arg(amount(QStringLiteral("V.A65")));
    default: break;
    }
    return amount(QStringLiteral("V.A%1").arg(n));
}

// The pro rows' guarantee placed with the clearing corporation (and retained with the
// clearing member) split into funded and non-funded parts by the non-funded guarantee of the
// segment entered for the date (none entered: nothing non-funded): A59 to A62 of a row of D,
// the others as `field` gives them.
QString splitProGuarantee(Session& s, int n, const std::function<QString(int)>& field)
{
    if (n < 59 || n > 62) return field(n);
    QStringList segments, cases;
    for (const char* seg : {"FO", "CM", "CD", "MCX", "NCDEX", "NCOM", "BCOM", "SLB"}) {
        segments << QStringLiteral("'%1'").arg(QString::fromLatin1(seg));
        cases << QStringLiteral("WHEN '%1' THEN C.%1_NONFUNDED_BG").arg(QString::fromLatin1(seg));
    }
    const QString nonFunded = QStringLiteral("NVL((SELECT CASE V.EXCH %1 END FROM %2 C WHERE C.WDATE = :D), 0)")
                                  .arg(cases.join(QLatin1Char(' ')), s.table(QStringLiteral("CASH_ALLOCATE")));
    const QString placed = field(n <= 60 ? 60 : 62);
    const QString split = n % 2 == 0 ? nonFunded : QStringLiteral("%1 - %2").arg(placed, nonFunded);
    return QStringLiteral("CASE WHEN V.WDATE = :D AND V.ACTYPE = 'P' AND V.EXCH IN (%1) THEN CASE WHEN %2 = 0 THEN 0 ELSE %3 END ELSE %4 END")
        .arg(segments.join(QStringLiteral(", ")), placed, split, field(n));
}

// The period's EN_DAILY_REP rows from the staged rows V (the work table or its selection).
void insertCapitalMarketReportRows(CalcRun& run, const QString& staged, SqlParams& p)
{
    Session& s = run.session;
    const bool f65 = run.fields65();
    const int last = f65 ? 65 : 51;
    const QString rep = s.table(QString::fromLatin1(kEnDailyRep.name));
    replaceDayRows(run, kEnDailyRep.name, run.reportDate(), run.toDate());
    // The registration test reads the client's code without the prefix of its MTF row, as a join
    // of its own (hashed or merged) rather than a lookup per row.
    const QString registered =
        f65 ? QStringLiteral("CASE WHEN V.MTF = 'Y' THEN SUBSTR(V.UCC_CODE, 3) ELSE V.UCC_CODE END") : QStringLiteral("V.UCC_CODE");
    const auto field = [&](int n) { return cmReportField(s, n); };
    const QString fields = fieldList(10, last, [&](int n) { return f65 ? splitProGuarantee(s, n, field) : field(n); });
    const QString sql =
        QStringLiteral("INSERT INTO %1 (WDATE, CMPAN, TMPAN, CPCODE, UCC_CODE, PAR_CODE, PAR_NAME, CPPAN, CLPAN, ACTYPE, EXCH, %2)"
                       " SELECT V.WDATE, S.SEGMENTPAN, :TMPAN, NULL, V.UCC_CODE, V.PAR_CODE, V.PAR_NAME, NULL, V.ITAXNO, V.ACTYPE, V.EXCH, %3"
                       " FROM %4 V JOIN %5 S ON S.EXCHANGE = V.EXCH LEFT JOIN (SELECT R.CODE FROM %6 R WHERE R.TDATE = :E GROUP BY R.CODE) R"
                       " ON R.CODE = %7 WHERE ((V.ACTYPE = 'C' AND LENGTH(V.PAR_NAME) > 0%8 AND R.CODE IS NOT NULL)"
                       " OR (V.ACTYPE = 'P' AND V.UCC_CODE IS NOT NULL))%9")
            .arg(rep, fieldList(10, last, [](int n) { return QStringLiteral("A%1").arg(n); }), fields, staged, s.table(QStringLiteral("SELFCC")),
                 s.table(QStringLiteral("UCC_CODE")), registered, p.notInList(QStringLiteral("V.PAR_CODE"), QStringLiteral("PC"), run.proCodes()),
                 p.inList(QStringLiteral("V.EXCH"), QStringLiteral("SEG"), run.segmentCodes()));
    // The grouped rows meet the client master first, by hash, and then the segments: left free,
    // PostgreSQL joins the segments first on a guess of a few hundred rows and then looks the
    // master up group by group.
    const WrittenJoinOrder order(s.db());
    execSortedGrouping(s.db(), sql, p.binds(), kStagedWorkMemoryMb);
}

// Ilvar: cash and FDR placed with the clearing corporation as the fixed-deposit cash file gave them.
void takeIlvarFundCash(CalcRun& run)
{
    Session& s = run.session;
    const QString fund = QStringLiteral("(SELECT F.%1 FROM %2 F WHERE F.WDATE = :D AND F.CODE = R.PAR_CODE AND F.SEGMENT = R.EXCH)")
                             .arg(QStringLiteral("%1"), s.table(QStringLiteral("FUNDCASH")));
    s.db().exec(QStringLiteral("UPDATE %1 AS R SET A46 = %2, A48 = %3 WHERE R.WDATE = :D AND EXISTS %4")
                    .arg(s.table(QString::fromLatin1(kEnDailyRep.name)), fund.arg(QStringLiteral("CASH")), fund.arg(QStringLiteral("FDR")),
                         fund.arg(QStringLiteral("CODE"))),
                {{QStringLiteral("D"), run.reportDate()}});
}

}  // namespace

void buildCapitalMarketReportRows(CalcRun& run)
{
    SqlParams p(run);
    const QString rows = capitalMarketStagedRows(run, p);
    // The 01SEP2023 rules read the MTF rows again (the ordinary rows of MTF clients, the final
    // rows' codes): those runs keep the staged rows in VEVEVED_FIN; the others write the report
    // rows straight from the grouping.
    if (run.builder == Builder::Fin01Sep) {
        createStagedReport(run.session, run.fields65() ? StagedLayout::CapitalMarket65 : StagedLayout::Fields51);
        fillCapitalMarketStagedReport(run, rows, p);
        markMtfClientsOrdinaryRows(run);
        insertCapitalMarketReportRows(run, QString::fromLatin1(kStagedReport), p);
    } else {
        insertCapitalMarketReportRows(run, QLatin1Char('(') + rows + QLatin1Char(')'), p);
    }
    if (isIlvar(run.session)) takeIlvarFundCash(run);
    describeDayRows(run.session, kEnDailyRep.name, {QStringLiteral("PAR_CODE"), QStringLiteral("EXCH")});
}

QString prefixedMtfRows()
{
    return QStringLiteral("SELECT DISTINCT PAR_CODE, EXCH FROM %1 WHERE MTF = 'Y' AND WDATE = :D").arg(QString::fromLatin1(kStagedReport));
}

}  // namespace tamvex::daily::assembly
