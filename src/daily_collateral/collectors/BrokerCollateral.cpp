#include "daily_collateral/collectors/BrokerCollateral.h"

#include <functional>

#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily::staging {

namespace {

const char* const kProCalc1 = "PRO_CALC1";
const char* const kProCalc2 = "PRO_CALC2";
const char* const kProCalc3 = "PRO_CALC3";
const char* const kProCalc4 = "PRO_CALC4";

// The column of PRO_CALC3 (or another per-segment row) that belongs to the row's segment.
QString proSegmentColumn(const QString& alias, const QString& exch)
{
    QString out = QStringLiteral("CASE %1").arg(exch);
    for (const QString& s : collateralSegments()) out += QStringLiteral(" WHEN '%1' THEN %2.%1").arg(s, alias);
    return out + QStringLiteral(" END");
}

QString proPerSegment(const std::function<QString(const QString&)>& part)
{
    QStringList parts;
    for (const QString& s : collateralSegments()) parts << part(s);
    return parts.join(QStringLiteral(" UNION ALL "));
}

}  // namespace

void collectBrokerCollateral(StagingRun& r)
{
    const QString cash = r.t("CASH_ALLOCATE"), pro = r.t("ALLOCATION_PRO"), mrg = r.t("ALLOCATION_MRG"),
                  mrg1 = r.t("ALLOCATION_MRG_1"), mrg2 = r.t("ALLOCATION_MRG_2");
    r.workTable(kProCalc,
                QStringLiteral("EXCH VARCHAR2(10), CASHEQ NUMBER, CASH NUMBER, FUNDED_BG NUMBER, CM_FD NUMBER, NONFUNDED_BG NUMBER"),
                proPerSegment([&](const QString& s) {
                    return QStringLiteral("SELECT '%1', A.%1_CASH, A.%1_CASH - A.%1_FUNDED_BG, A.%1_FUNDED_BG, A.%1_FD, A.%1_NONFUNDED_BG"
                                          " FROM %2 A WHERE A.WDATE = :D")
                        .arg(s, cash);
                }));
    r.workTable(kProCalc1, QStringLiteral("EXCH VARCHAR2(10), CM_PRO_ALLOCATED_CASHEQ NUMBER"), proPerSegment([&](const QString& s) {
                    return QStringLiteral("SELECT '%1', NVL(P.%1_B, 0) FROM %2 P WHERE P.WDATE = :D").arg(s, pro);
                }));
    QStringList least, leastColumns;
    for (const QString& s : collateralSegments()) {
        least << leastCashLeft(s, mrg1, mrg, pro, cash);
        leastColumns << s + QStringLiteral("_CASH_A NUMBER");
    }
    r.workTable(kProCalc2, leastColumns.join(QStringLiteral(", ")), QStringLiteral("SELECT ") + least.join(QStringLiteral(", ")));
    QStringList fd, bg, amountColumns;
    for (const QString& s : collateralSegments()) {
        fd << QStringLiteral("NVL(SUM(F.%1_FD_A), 0)").arg(s);
        bg << QStringLiteral("NVL(SUM(F.%1_BG_A), 0)").arg(s);
        amountColumns << s + QStringLiteral(" NUMBER");
    }
    r.workTable(kProCalc3, QStringLiteral("FLG VARCHAR2(2), ") + amountColumns.join(QStringLiteral(", ")),
                QStringLiteral("SELECT 'FD', %1 FROM %3 F WHERE F.WDATE = :D UNION ALL SELECT 'BG', %2 FROM %3 F WHERE F.WDATE = :D")
                    .arg(fd.join(QStringLiteral(", ")), bg.join(QStringLiteral(", ")), mrg2));

    // Contribution rows, each naming some of FD_DIFF, BG_DIFF, RM, PRC and NFBG (0 in the others).
    const QString contributions =
        QStringLiteral("SELECT C.EXCH AS EXCH, C.CM_FD - %1 AS FD_DIFF, 0 AS BG_DIFF, 0 AS RM, 0 AS PRC, C.NONFUNDED_BG AS NFBG"
                       " FROM %3 C JOIN %4 F ON F.FLG = 'FD'"
                       " UNION ALL SELECT C.EXCH, 0, C.FUNDED_BG - %2, 0, 0, 0 FROM %3 C JOIN %4 F ON F.FLG = 'BG'"
                       " UNION ALL %5"
                       " UNION ALL SELECT P1.EXCH, 0, 0, 0, P1.CM_PRO_ALLOCATED_CASHEQ, 0 FROM %6 P1")
            .arg(proSegmentColumn(QStringLiteral("F"), QStringLiteral("C.EXCH")),
                 proSegmentColumn(QStringLiteral("F"), QStringLiteral("C.EXCH")), QLatin1String(kProCalc), QLatin1String(kProCalc3),
                 proPerSegment([&](const QString& s) {
                     return QStringLiteral("SELECT '%1', 0, 0, P2.%1_CASH_A, 0, 0 FROM %2 P2").arg(s, QLatin1String(kProCalc2));
                 }),
                 QLatin1String(kProCalc1));
    r.workTable(kProCalc4, QStringLiteral("EXCH VARCHAR2(10), FD NUMBER, BG NUMBER, CASH NUMBER"),
                QStringLiteral("SELECT K.EXCH, SUM(K.FD_DIFF), SUM(K.NFBG) + SUM(K.BG_DIFF),"
                               " SUM(K.PRC) + (SUM(K.RM) - SUM(K.FD_DIFF) - SUM(K.BG_DIFF)) FROM (%1) K GROUP BY K.EXCH")
                    .arg(contributions));

    r.clear({&kEnAlloPro});
    r.insert(kEnAlloPro, QStringLiteral("WDATE, CODE, EXCH, CASH, FD, BG, CLEAR, BANK"),
             QStringLiteral("SELECT :D, S.PROID, P4.EXCH, ROUND(SUM(P4.CASH), 2), ROUND(SUM(P4.FD), 2), ROUND(SUM(P4.BG), 2), 0, 0"
                            " FROM %1 P4 JOIN %2 S ON S.EXCHANGE = P4.EXCH GROUP BY S.PROID, P4.EXCH")
                 .arg(QLatin1String(kProCalc4), r.t("SELFCC")));
    for (const char* t : {kProCalc1, kProCalc2, kProCalc3, kProCalc4}) r.dropWorkTable(t);
}

}  // namespace tamvex::daily::staging
