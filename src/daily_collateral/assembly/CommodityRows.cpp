#include "daily_collateral/assembly/CommodityRows.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/CapitalMarketRows.h"
#include "daily_collateral/assembly/ReportLegs.h"
#include "daily_collateral/assembly/StagedReport.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily::assembly {

namespace {

// The union grouped under each party's code at the exchange of the segment; a party without a
// PARTYMST_FIXES row for the segment has no row there.
void fillCommodityStagedReport(CalcRun& run, SqlParams& p)
{
    Session& s = run.session;
    LegShape shape;
    shape.identity = QStringList{QStringLiteral("UCC_CODE"), QStringLiteral("PAR_CODE"), QStringLiteral("PAR_NAME"), QStringLiteral("ITAXNO"),
                                 QStringLiteral("WDATE"),    QStringLiteral("EXCH"),     QStringLiteral("ACTYPE")};
    const std::vector<Leg> legs =
        commodityLegs(run, p, tablesWithRows(s, existingTables(s, capitalMarketStagingTables()), run.reportDate(), run.toDate()));
    shape.keepFilled(legs);
    const QString fields = fieldList(9, 51, [](int n) { return QStringLiteral("A%1").arg(n); });
    s.db().exec(QStringLiteral("INSERT INTO %1 (UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, %2)"
                               " SELECT NVL(F.SHORTCODE, U.UCC_CODE), U.PAR_CODE, LTRIM(RTRIM(U.PAR_NAME)), U.ITAXNO, U.WDATE, U.EXCH,"
                               " U.ACTYPE, %3 FROM (%4) U JOIN %5 F ON F.PARTY_CD = U.PAR_CODE AND F.EXCHANGE = U.EXCH"
                               " GROUP BY NVL(F.SHORTCODE, U.UCC_CODE), U.PAR_CODE, LTRIM(RTRIM(U.PAR_NAME)), U.ITAXNO, U.WDATE, U.EXCH,"
                               " U.ACTYPE")
                    .arg(QString::fromLatin1(kStagedReport), fields,
                         fieldList(9, 51,
                                   [&](int n) {
                                       return n == 12 ? summed(shape, 11) + QStringLiteral(" + ") + summed(shape, 12) : summed(shape, n);
                                   }),
                         unionOf(shape, legs), s.table(QStringLiteral("PARTYMST_FIXES"))),
                p.binds());
}

// The EN_DAILY_REP fields of a VEVEVED_FIN row V; the 65-field screen adds its fixed fields and
// the guarantee portions by account type.
QString commodityReportField(int n)
{
    const auto byType = [](const QString& client, const QString& pro) {
        return QStringLiteral("CASE WHEN V.ACTYPE = 'P' THEN %1 ELSE %2 END").arg(pro, client);
    };
    const QString received = receivedField(n, QStringLiteral("V"));
    if (!received.isEmpty()) return received;
    switch (n) {
    case 10: return byType(amount(QStringLiteral("NVL(V.A10, 0) + NVL(V.A20, 0)")), QStringLiteral("0"));
    case 12: return byType(amount(QStringLiteral("V.A12")), QStringLiteral("0"));
    case 52: return QStringLiteral("'NON MTF'");
    case 59: return byType(amount(QStringLiteral("V.A39")), QStringLiteral("0"));
    case 60: return byType(QStringLiteral("0"), amount(QStringLiteral("V.A39")));
    case 61: return byType(amount(QStringLiteral("V.A47")), QStringLiteral("0"));
    case 62: return byType(QStringLiteral("0"), amount(QStringLiteral("V.A47")));
    case 64: return QStringLiteral("'NA'");
    case 65: return QStringLiteral("TO_CHAR(0)");
    default: break;
    }
    if (n > 51) return QStringLiteral("0");
    return amount(QStringLiteral("V.A%1").arg(n));
}

void insertCommodityReportRows(CalcRun& run, SqlParams& p)
{
    Session& s = run.session;
    const bool sep = run.builder == Builder::Com01Sep;
    const int last = run.fields65() ? 65 : 51;
    const QString rep = s.table(QString::fromLatin1(kEnDailyRep.name));
    RowReplace(s, calcRunName(run)).replacePeriod(rep, run.reportDate(), run.toDate(), QStringLiteral("WDATE >= :D AND WDATE <= :E"),
                                                  {{QStringLiteral("D"), run.reportDate()}, {QStringLiteral("E"), run.toDate()}});
    const QString somethingToReport = sep ? QString() : QStringLiteral(" AND (%1)").arg(anyAmount(QStringLiteral("V"), 9, 51));
    s.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, CMPAN, TMPAN, CPCODE, UCC_CODE, PAR_CODE, PAR_NAME, CPPAN, CLPAN, ACTYPE, EXCH, %2)"
                               " SELECT V.WDATE, S.SEGMENTPAN, :TMPAN, NULL, V.UCC_CODE, V.PAR_CODE, V.PAR_NAME, NULL, V.ITAXNO, V.ACTYPE,"
                               " V.EXCH, %3 FROM %4 V JOIN %5 S ON S.EXCHANGE = V.EXCH"
                               " WHERE ((V.ACTYPE = 'C' AND LENGTH(V.PAR_NAME) > 0"
                               " AND EXISTS (SELECT 1 FROM %6 R WHERE R.TDATE = :E AND R.CODE = V.UCC_CODE%7))"
                               " OR (V.ACTYPE = 'P' AND V.UCC_CODE IS NOT NULL))%8%9")
                    .arg(rep, fieldList(10, last, [](int n) { return QStringLiteral("A%1").arg(n); }),
                         fieldList(10, last, commodityReportField), QString::fromLatin1(kStagedReport), s.table(QStringLiteral("SELFCC")),
                         s.table(QStringLiteral("UCC_CODE")), sep ? QStringLiteral(" AND R.SEG = V.EXCH") : QString(),
                         p.inList(QStringLiteral("V.EXCH"), QStringLiteral("SEG"), run.segmentCodes()), somethingToReport),
                p.binds());
}

// 01SEP2023: the all-zero rows of the date whose party had no activity in the last twelve months.
void dropInactiveCommodityRows(CalcRun& run)
{
    Session& s = run.session;
    buildCommodityActiveClients(run);
    deleteInactiveZeroRows(s, s.table(QString::fromLatin1(kEnDailyRep.name)), run.reportDate());
}

}  // namespace

void buildCommodityReportRows(CalcRun& run)
{
    SqlParams p(run);
    createStagedReport(run.session, StagedLayout::Fields51);
    fillCommodityStagedReport(run, p);
    insertCommodityReportRows(run, p);
    if (run.builder == Builder::Com01Sep) dropInactiveCommodityRows(run);
}

}  // namespace tamvex::daily::assembly
