#include "daily_collateral/assembly/CapitalMarketStages.h"

#include <set>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/AssemblySql.h"
#include "daily_collateral/assembly/CapitalMarketRows.h"
#include "daily_collateral/assembly/StagedReport.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/DayRows.h"
#include "daily_collateral/screens/ReportDisplay.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily::assembly {

namespace {

const QString kStageIdentity = QStringLiteral("WDATE, CMPAN, TMPAN, CPCODE, UCC_CODE, PAR_CODE, PAR_NAME, CPPAN, CLPAN, ACTYPE, EXCH");

QString stageTable(Session& s, const OwnTable& t) { return s.table(QString::fromLatin1(t.name)); }

Binds stageDate(const CalcRun& run) { return {{QStringLiteral("D"), run.reportDate()}}; }

bool stageHas(Session& s, const char* table) { return !existingTables(s, {QString::fromLatin1(table)}).empty(); }

// Replaces the date's rows of `to` with those of `from` (alias R) and the joins, each field
// as `field` gives it (empty: copied).
void replaceStage(CalcRun& run, const OwnTable& to, const OwnTable& from, const QString& joins,
                  const std::function<QString(int)>& field, const QString& identity = {}, const QString& filter = {})
{
    Session& s = run.session;
    replaceDayRows(run, to.name, run.reportDate());
    QString ids = identity;
    if (ids.isEmpty())
        for (const QString& c : kStageIdentity.split(QStringLiteral(", "))) ids += (ids.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("R.") + c;
    s.db().exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM %6 R%7 WHERE R.WDATE = :D%8")
                    .arg(stageTable(s, to), kStageIdentity, fieldList(10, 65, [](int n) { return QStringLiteral("A%1").arg(n); }), ids,
                         fieldList(10, 65,
                                   [&](int n) {
                                       const QString f = field(n);
                                       return f.isEmpty() ? QStringLiteral("R.A%1").arg(n) : f;
                                   }),
                         stageTable(s, from), joins, filter),
                stageDate(run));
    describeDayRows(s, to.name, {QStringLiteral("PAR_CODE"), QStringLiteral("EXCH")});
}

// "CC01": the clearing corporation's cash allocation of the date replaces the clear balance of
// the clients it lists, and is what they placed with the clearing member or corporation.
void applyClearingCorporationCash(CalcRun& run)
{
    Session& s = run.session;
    const QString cash = QStringLiteral("NVL((SELECT K.CASH_ALLO FROM %1 K WHERE K.WDATE = :D AND K.CLIENT = R.PAR_CODE"
                                        " AND DECODE(K.SEGMENT, 'NSE', 'CM', 'NFO', 'FO', 'NSE-SX', 'CD', K.SEGMENT) = R.EXCH), 0)")
                             .arg(s.table(QStringLiteral("EN_STOCKRPLG")));
    const QString flag = QStringLiteral("(SELECT S.FLAG FROM %1 S WHERE S.EXCHANGE = R.EXCH)").arg(s.table(QStringLiteral("SELFCC")));
    s.db().exec(QStringLiteral("UPDATE %1 AS R SET A11 = %2, A10 = NVL(R.A20, 0) + %2, A30 = CASE WHEN %3 = 'N' THEN %2 ELSE R.A30 END,"
                               " A46 = CASE WHEN %3 = 'Y' THEN %2 ELSE R.A46 END WHERE R.WDATE = :D"
                               " AND EXISTS (SELECT 1 FROM %4 K WHERE K.WDATE = :D AND K.CLIENT = R.PAR_CODE)")
                    .arg(stageTable(s, kEnDailyReport1), cash, flag, s.table(QStringLiteral("EN_STOCKRPLG"))),
                stageDate(run));
}

// The segments the broker clears itself.
QString selfClearedSegments(Session& s)
{
    return QStringLiteral("(SELECT S.EXCHANGE FROM %1 S WHERE S.FLAG = 'Y')").arg(s.table(QStringLiteral("SELFCC")));
}

// The last field that the pro rows of self-cleared segments report as 0 (A10 onwards).
constexpr int kSelfClearedProLast = 45;

// The final rows: only rows with something to report (an amount, a peak margin or activity in
// the segment during the period; under the 01SEP2023 rules also pro rows and segments
// registered on D); the CM MTF rows under their client's own codes.
void insertFinalRows(CalcRun& run)
{
    Session& s = run.session;
    const bool f65 = run.fields65();
    const bool sep = run.builder == Builder::Fin01Sep;
    const bool peak = stageHas(s, "EN_DAILY_PEAK");
    // Grouped, so that SQLite looks the pair up through an index of its own.
    QString joins = QStringLiteral(" LEFT JOIN (SELECT A.CODE, A.EXCH, SUM(A.BAL) AS BAL FROM %1 A GROUP BY A.CODE, A.EXCH) M"
                                   " ON M.CODE = R.PAR_CODE AND M.EXCH = R.EXCH")
                        .arg(QString::fromLatin1(kActiveClients));
    if (peak)
        joins += QStringLiteral(" LEFT JOIN %1 K ON K.WDATE = R.WDATE AND K.CLIENTCD = R.PAR_CODE AND K.EXCH = R.EXCH")
                     .arg(s.table(QStringLiteral("EN_DAILY_PEAK")));
    const QString peakMove = peak ? QStringLiteral("NVL(K.NET_DEPO, 0)") : QStringLiteral("0");
    const QString peakMargin = peak ? QStringLiteral(" OR K.MRG <> 0") : QString();
    QString keep = QStringLiteral("(%1 OR R.A53 <> 0%2 OR M.BAL <> 0)").arg(anyAmount(QStringLiteral("R"), 10, 51), peakMargin);
    if (sep) {
        joins += QStringLiteral(" LEFT JOIN (%1) W ON W.PAR_CODE = R.PAR_CODE AND W.EXCH = R.EXCH").arg(prefixedMtfRows());
        keep = QStringLiteral("(%1 OR R.ACTYPE = 'P' OR EXISTS (SELECT 1 FROM %2 U WHERE U.TDATE = :D AND U.SEG = R.EXCH"
                              " AND U.CODE = CASE WHEN W.PAR_CODE IS NULL THEN R.UCC_CODE ELSE SUBSTR(R.UCC_CODE, 3) END))")
                   .arg(keep, s.table(QStringLiteral("UCC_CODE")));
    }
    const QString identity =
        f65 ? QStringLiteral("R.WDATE, R.CMPAN, R.TMPAN, R.CPCODE, CASE WHEN R.A52 = 'MTF' THEN SUBSTR(R.UCC_CODE, 3) ELSE R.UCC_CODE END,"
                             " CASE WHEN R.A52 = 'MTF' THEN SUBSTR(R.PAR_CODE, 3) ELSE R.PAR_CODE END, R.PAR_NAME, R.CPPAN, R.CLPAN, R.ACTYPE, R.EXCH")
            : QString();
    // Outside the 01SEP2023 rules the pro rows of self-cleared segments are written cleared
    // (clearSelfClearedProRows), not rewritten after; under them the inactive rows go first.
    // (SELFCC holds one row per segment.)
    const bool clearPro = f65 && !sep;
    if (clearPro) joins += QStringLiteral(" LEFT JOIN %1 SC ON SC.EXCHANGE = R.EXCH").arg(s.table(QStringLiteral("SELFCC")));
    const QString clearedPro = QStringLiteral("R.ACTYPE = 'P' AND SC.FLAG = 'Y'");
    replaceStage(
        run, kEnDailyReportFinal, kEnDailyReport1, joins,
        [&](int n) {
            QString f;
            if (n == 12) f = amount(QStringLiteral("NVL(R.A12, 0) + ") + peakMove);
            else if (f65 && (n == 10 || n == 11)) f = QStringLiteral("NVL(R.A%1, 0)").arg(n);
            if (clearPro && n <= kSelfClearedProLast)
                return QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(clearedPro, f.isEmpty() ? QStringLiteral("R.A%1").arg(n) : f);
            return f;
        },
        identity, QStringLiteral(" AND ") + keep);
}

// 01SEP2023: all-zero rows of codes without activity in the last twelve months go.
void dropInactiveZeroRows(CalcRun& run)
{
    Session& s = run.session;
    buildLastYearActiveClients(run);
    deleteInactiveZeroRows(s, stageTable(s, kEnDailyReportFinal), run.reportDate());
}

void applyIlvarFinalRules(CalcRun& run)
{
    Session& s = run.session;
    const QString fin = stageTable(s, kEnDailyReportFinal);
    if (run.fields65()) {
        s.db().exec(QStringLiteral("UPDATE %1 SET A10 = 0, A11 = 0, A12 = 0 WHERE WDATE = :D AND ACTYPE = 'P'").arg(fin), stageDate(run));
        const QString bg = QStringLiteral("NVL((SELECT B.%1 FROM %2 B WHERE B.WDATE = :D AND B.SEGMENT = R.EXCH), 0)")
                               .arg(QStringLiteral("%1"), s.table(QStringLiteral("PROBG")));
        s.db().exec(QStringLiteral("UPDATE %1 AS R SET A61 = %2, A62 = %3 WHERE R.WDATE = :D AND R.ACTYPE = 'P'")
                        .arg(fin, bg.arg(QStringLiteral("FUND_BG")), bg.arg(QStringLiteral("NON_FUND_BG"))),
                    stageDate(run));
    } else {
        s.db().exec(QStringLiteral("UPDATE %1 SET A12 = 0 WHERE WDATE = :D AND ACTYPE = 'P' AND A12 < 0").arg(fin), stageDate(run));
    }
    RowReplace(s, calcRunName(run)).lock(fin, dateKey(run.reportDate()));
    s.db().exec(QStringLiteral("DELETE FROM %1 AS R WHERE R.WDATE = :D AND EXISTS (SELECT 1 FROM %2 I WHERE I.CODE = R.UCC_CODE AND I.SEG = R.EXCH)")
                    .arg(fin, s.table(QStringLiteral("IGNORE_CODE"))),
                stageDate(run));
}

// The pro rows of self-cleared segments report only what was placed with the clearing corporation.
void clearSelfClearedProRows(CalcRun& run)
{
    Session& s = run.session;
    s.db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE WDATE = :D AND ACTYPE = 'P' AND EXCH IN %3")
                    .arg(stageTable(s, kEnDailyReportFinal),
                         fieldList(10, kSelfClearedProLast, [](int n) { return QStringLiteral("A%1 = 0").arg(n); }),
                         selfClearedSegments(s)),
                stageDate(run));
}

// Kavro (01SEP2023): the client's early pay-in of the margin computation, matched on its UCC code.
void addKavroEarlyPayIn(CalcRun& run)
{
    Session& s = run.session;
    const QString epi = QStringLiteral("(SELECT B.EPI FROM %1 B WHERE B.WDATE = :D AND B.CLIENTCD = R.UCC_CODE)").arg(s.table(QStringLiteral("MARGIN_BAL")));
    s.db().exec(QStringLiteral("UPDATE %1 AS R SET A10 = %2, A20 = %3 WHERE R.WDATE = :D AND R.EXCH = 'CM' AND R.A52 = 'NON MTF'"
                               " AND EXISTS %4")
                    .arg(stageTable(s, kEnDailyReportFinal), amount(QStringLiteral("NVL(R.A10, 0) + NVL(%1, 0)").arg(epi)),
                         amount(QStringLiteral("NVL(R.A20, 0) + NVL(%1, 0)").arg(epi)), epi),
                stageDate(run));
}

// "CC01": the pro rows of self-cleared segments place the broker's fixed deposits of the segment.
void placeProFixedDeposits(CalcRun& run)
{
    Session& s = run.session;
    QStringList cases;
    for (const char* seg : {"CM", "FO", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"})
        cases << QStringLiteral("WHEN '%1' THEN C.%1_FD").arg(QString::fromLatin1(seg));
    s.db().exec(QStringLiteral("UPDATE %1 AS R SET A48 = NVL((SELECT CASE R.EXCH %2 END FROM %3 C WHERE C.WDATE = :D), 0)"
                               " WHERE R.WDATE = :D AND R.ACTYPE = 'P' AND R.EXCH IN %4")
                    .arg(stageTable(s, kEnDailyReportFinal), cases.join(QLatin1Char(' ')), s.table(QStringLiteral("CASH_ALLOCATE")),
                         selfClearedSegments(s)),
                stageDate(run));
}

}  // namespace

void buildAllocatedRows(CalcRun& run)
{
    Session& s = run.session;
    const bool allotted = stageHas(s, "EN_ALLO_ALL");
    const auto share = [&](int n) {
        return allotted ? QStringLiteral("NVL(L.A%1, R.A%1)").arg(n) : QStringLiteral("R.A%1").arg(n);
    };
    const QString joins = allotted ? QStringLiteral(" LEFT JOIN %1 L ON L.WDATE = R.WDATE AND L.CODE = R.PAR_CODE AND L.EXCH = R.EXCH")
                                         .arg(s.table(QStringLiteral("EN_ALLO_ALL")))
                                   : QString();
    replaceStage(run, kEnDailyReport, kEnDailyRep, joins, [&](int n) -> QString {
        switch (n) {
        case 10: return amount(QStringLiteral("NVL(%1, 0) + NVL(%2, 0)").arg(share(10), share(20)));
        case 12:
            return allotted ? amount(QStringLiteral("CASE WHEN L.A12 IS NOT NULL THEN NVL(R.A11, 0) + L.A12 ELSE R.A12 END")) : QString();
        case 15: return amount(QStringLiteral("NVL(%1, 0) + NVL(R.A33, 0) + NVL(R.A49, 0)").arg(share(25)));
        case 16: return amount(QStringLiteral("NVL(%1, 0) + NVL(R.A34, 0) + NVL(R.A50, 0)").arg(share(26)));
        case 17: return amount(QStringLiteral("NVL(%1, 0) + NVL(R.A35, 0)").arg(share(27)));
        case 19:
        case 29: return share(19);
        case 20:
        case 25:
        case 26:
        case 27: return share(n);
        default: return QString();
        }
    });
}

void buildNettedRows(CalcRun& run)
{
    Session& s = run.session;
    if (!stageHas(s, "EN_DAILY_SHORT")) {
        replaceStage(run, kEnDailyReport1, kEnDailyReport, {}, [](int n) { return n == 10 ? amount(QStringLiteral("R.A10")) : QString(); });
        return;
    }
    replaceStage(run, kEnDailyReport1, kEnDailyReport,
                 QStringLiteral(" LEFT JOIN %1 S ON S.WDATE = R.WDATE AND S.CLIENTCD = R.PAR_CODE AND S.EXCH = R.EXCH")
                     .arg(s.table(QStringLiteral("EN_DAILY_SHORT"))),
                 [](int n) { return n == 10 ? amount(QStringLiteral("NVL(R.A10, 0) + NVL(S.NET_DEPO, 0)")) : QString(); });
}

void buildFinalRows(CalcRun& run)
{
    Session& s = run.session;
    const bool f65 = run.fields65();
    const bool sep = run.builder == Builder::Fin01Sep;
    const bool cc01 = f65 && run.in.cc01;
    if (cc01) applyClearingCorporationCash(run);
    insertFinalRows(run);
    if (sep) dropInactiveZeroRows(run);
    if (isIlvar(s)) applyIlvarFinalRules(run);
    if (!f65) return;
    if (sep) clearSelfClearedProRows(run);
    if (sep && firmKavro(s)) addKavroEarlyPayIn(run);
    if (cc01) placeProFixedDeposits(run);
}

}  // namespace tamvex::daily::assembly
