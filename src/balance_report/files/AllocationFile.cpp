#include "balance_report/files/AllocationFile.h"

#include "balance_report/files/BalanceViews.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/session/Session.h"
#include "daily_collateral/files/AllocationFileFormat.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"

namespace tamvex::balance {

namespace {

const char* const kIndicator = "CASE WHEN F.EXCH IN ('MCX', 'NCDEX', 'ICEX', 'NCOM', 'BCOM') THEN 'CO' ELSE F.EXCH END";

}  // namespace

QString plainAmount(double amount) { return daily::allocationAmount(amount); }

QString allocationFileName(Session& session, const AllocationFileInputs& in)
{
    return daily::allocationFileName(session, {in.date, in.today, in.exch, in.segments, in.vandu, in.memberId});
}

ViewQuery allocationSelection(Session& session, const AllocationFileInputs& in)
{
    ensureTable(session, kEnPeakFinalN);
    ensureTable(session, daily::kSelfCc);
    Binds b{{QStringLiteral("D"), in.date}, {QStringLiteral("PD"), in.previousBill}};
    const QString filter = segmentFilter(QStringLiteral("F.EXCH"), in.segments, b);
    const QString from = QStringLiteral("FROM %1 F JOIN %2 S ON S.EXCHANGE = F.EXCH LEFT JOIN %3 P ON P.PAR_CODE = F.CLIENTCD")
                             .arg(session.table(kEnPeakFinalN.name), session.table(daily::kSelfCc.name),
                                  session.table(QStringLiteral("PARTYMST")));
    QString sql;
    if (!in.commodity) {
        const QString part = QStringLiteral("SELECT %1 SEG, S.MEMID, P.CPCODE CP,"
                                            " CASE WHEN F.ACTYPE = 'P' THEN NULL ELSE NVL(P.SHORTNM, F.CLIENTCD) END CLI, F.ACTYPE,"
                                            " %2 %3 WHERE F.WDATE = %4 AND NVL(F.BALMAX, 0) <> 0%5")
                                 .arg(QLatin1String(kIndicator));
        sql = QStringLiteral("SELECT SEG, MEMID, CP, CLI, ACTYPE, SUM(AMT) AMOUNT, SUM(PREV) PREVBAL FROM (%1 UNION ALL %2) A"
                             " GROUP BY SEG, MEMID, CP, CLI, ACTYPE ORDER BY SEG, ACTYPE, CLI NULLS LAST")
                  .arg(QString(part).arg(QStringLiteral("F.BALMAX AMT, 0 PREV"), from, QStringLiteral(":D"), filter),
                       QString(part).arg(QStringLiteral("0 AMT, F.BALMAX PREV"), from, QStringLiteral(":PD"), filter));
    } else {
        sql = QStringLiteral("SELECT %1 SEG, S.MEMID, CAST(NULL AS VARCHAR(20)) CP,"
                             " CASE WHEN F.ACTYPE = 'P' THEN NULL ELSE NVL(X.SHORTCODE, F.CLIENTCD) END CLI, F.ACTYPE,"
                             " F.BALMAX AMOUNT, 0.001 PREVBAL %2 LEFT JOIN %3 X ON X.PARTY_CD = F.CLIENTCD AND X.EXCHANGE = F.EXCH"
                             " WHERE F.WDATE = :D AND NVL(F.BALMAX, 0) <> 0%4 ORDER BY F.EXCH, F.ACTYPE, F.CLIENTCD")
                  .arg(QLatin1String(kIndicator), from, session.table(QStringLiteral("PARTYMST_FIXES")), filter);
        b.erase(b.begin() + 1);  // no previous date
    }
    return {sql, b};
}

QStringList allocationFileLines(Session& session, const AllocationFileInputs& in)
{
    const ViewQuery q = allocationSelection(session, in);
    const std::vector<Row> rows = session.db().rows(q.sql, q.binds);
    QStringList lines;
    const bool actionA = in.exch == QLatin1String("MCX") || in.exch == QLatin1String("ICCL") || in.segments == QLatin1String("MCX");
    const QString date = daily::allocationFileDate(in.date);
    for (const Row& r : rows) {
        const Decimal8 amount = Decimal8::fromDouble(r.num(5), 8), prev = Decimal8::fromDouble(r.num(6), 8);
        if (in.vandu && amount == prev) continue;
        QString action = in.commodity ? QStringLiteral("A") : amount < prev ? QStringLiteral("D") : QStringLiteral("U");
        if (actionA && (in.vandu || action == QLatin1String("U"))) action = QStringLiteral("A");
        const QString member = r.text(1);
        lines << daily::allocationLine({date, r.text(0), member, member, r.text(2), r.text(3), r.text(4), r.isNull(5) ? QString() : amount.toText()},
                                       action);
    }
    // A header over no line is no file.
    if (!lines.isEmpty() && in.vandu) lines.prepend(QString::fromLatin1(daily::kAllocationHeader));
    return lines;
}

std::optional<QString> EXPFORMAT(Session& session, const AllocationFileInputs& in, const QString& folder)
{
    const QStringList lines = allocationFileLines(session, in);
    if (lines.isEmpty()) {
        tellNoDataToExport(session.ui(), QStringLiteral("the allocation file of ") + in.date.toString(QStringLiteral("dd-MM-yyyy")));
        return std::nullopt;
    }
    return daily::writeAllocationFile(folder, allocationFileName(session, in), lines);
}

}  // namespace tamvex::balance
