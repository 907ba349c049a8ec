#include "daily_collateral/client_eod/results/AllocationExport.h"

#include <cmath>

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "daily_collateral/files/AllocationFileFormat.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

const char* const kDown = "A.COLL > A.ALLOC";

bool mcxCase(const AllocationExportOptions& o) { return o.segments == QLatin1String("MCX") || o.exch == QLatin1String("MCX"); }

// " AND <segment filter> AND <action filter>" of the export frame.
QString frameFilters(const QString& segmentColumn, const QString& down, const AllocationExportOptions& o, Binds& b)
{
    QString where;
    if (!o.segments.isEmpty()) where += QStringLiteral(" AND ") + eodInList(segmentColumn, QStringLiteral("SEG"), o.segments, b);
    if (o.action == QLatin1String("D")) where += QStringLiteral(" AND CASE WHEN %1 THEN 1 ELSE 0 END = 1").arg(down);
    if (o.action == QLatin1String("U")) where += QStringLiteral(" AND CASE WHEN %1 THEN 1 ELSE 0 END = 0").arg(down);
    return where;
}

// Per date, segment, CP code and client code: the allocation and the clearing corporation's
// cash of the date's CLIENT_COLL rows.
QString collPerSegment(Session& s, const QStringList& segments, bool partyCodes)
{
    QStringList parts;
    for (int i = 0; i < segments.size(); ++i) {
        const QString& seg = segments[i];
        if (partyCodes)
            parts << QStringLiteral("SELECT C.WDATE, %4 SEQ, '%1' SEGMENT, P.CPCODE, NVL(P.SHORTNM, C.CODE) CLCODE, C.%1 ALLOC, C.%1_CASH COLL"
                                    " FROM %2 C LEFT JOIN %3 P ON P.PAR_CODE = C.CODE WHERE C.WDATE = :D")
                         .arg(seg, s.table(QString::fromLatin1(clientColl().name)), s.table(QStringLiteral("PARTYMST")), QString::number(i));
        else
            parts << QStringLiteral("SELECT C.WDATE, %3 SEQ, '%1' SEGMENT, C.CODE CLCODE, C.%1 ALLOC, C.%1_CASH COLL FROM %2 C WHERE C.WDATE = :D")
                         .arg(seg, s.table(QString::fromLatin1(clientColl().name)), QString::number(i));
    }
    const QString cp = partyCodes ? QStringLiteral("CPCODE, ") : QString();
    return QStringLiteral("SELECT WDATE, SEQ, SEGMENT, %1CLCODE, SUM(ALLOC) ALLOC, SUM(COLL) COLL FROM (%2) U GROUP BY WDATE, SEQ, SEGMENT, %1CLCODE")
        .arg(cp, parts.join(QStringLiteral(" UNION ALL ")));
}

// The pro-client test and the export frame's filters over the client rows A.
struct ClientRowFilters {
    QString pro;
    QString filters;
};
ClientRowFilters clientRowFilters(const AllocationExportOptions& o, Binds& b)
{
    ClientRowFilters f;
    f.pro = eodInList(QStringLiteral("A.CLCODE"), QStringLiteral("PRO"), o.proClients, b);
    f.filters = frameFilters(QStringLiteral("A.SEGMENT"), QString::fromLatin1(kDown), o, b);
    return f;
}

qint64 paise(double amount) { return wholePaise(amount); }

QString amountText(const Row& r, int column) { return r.isNull(column) ? QString() : allocationAmount(r.num(column)); }

}  // namespace

EodQuery SHOW_EXP(Session& s, const AllocationExportOptions& o)
{
    ensureTable(s, kSelfCc);
    EodQuery q;
    q.binds = {{QStringLiteral("D"), o.date}};
    if (o.nmass) {
        ensureTable(s, kEnColrepFinal);
        const QString pro = eodInList(QStringLiteral("F.CODE"), QStringLiteral("PRO"), o.proClients, q.binds);
        QString filters;
        if (!o.segments.isEmpty()) filters += QStringLiteral(" AND ") + eodInList(QStringLiteral("F.SEGMENT"), QStringLiteral("SEG"), o.segments, q.binds);
        if (o.action == QLatin1String("D") || o.action == QLatin1String("U")) {
            filters += QStringLiteral(" AND F.UD = :ACT");
            q.binds.push_back({QStringLiteral("ACT"), o.action});
        }
        q.sql = QStringLiteral(
                    "SELECT F.WDATE, F.SEGMENT, S.MEMID CMID, S.MEMID TMCODE, CAST(NULL AS VARCHAR(20)) CPCODE,"
                    " NVL(P.SHORTNM, F.CODE) CLCODE, CASE WHEN %4 THEN 'P' ELSE 'C' END ACTYPE, ROUND(NVL(F.UD_VALUE, 0), 2) AMOUNT,"
                    " F.UD ACTION FROM %1 F JOIN %2 S ON S.EXCHANGE = F.SEGMENT"
                    " JOIN (SELECT NVL(SHORTNM, PAR_CODE) UCODE, SHORTNM FROM %3 WHERE CPCODE IS NULL) P ON P.UCODE = F.CODE"
                    " WHERE F.WDATE = :D AND NVL(F.UD, 'X') <> 'NA' AND NOT (%4)%5 ORDER BY F.UD, F.SEGMENT, F.CODE")
                    .arg(s.table(QString::fromLatin1(kEnColrepFinal.name)), s.table(kSelfCc.name), s.table(QStringLiteral("PARTYMST")), pro,
                         filters);
        return q;
    }
    ensureTable(s, clientColl());
    const auto [pro, filters] = clientRowFilters(o, q.binds);
    q.sql = QStringLiteral(
                "SELECT WDATE, SEGMENT, CMID, CASE WHEN FLAG = 'Y' AND IS_PRO = 1 THEN NULL ELSE MEMID END TMCODE, CPCODE,"
                " CASE WHEN FLAG = 'Y' AND IS_PRO = 1 THEN NULL ELSE CLCODE END CLCODE, CASE WHEN IS_PRO = 1 THEN 'P' ELSE 'C' END ACTYPE,"
                " AMOUNT, ACTION, CASH, DIFF FROM (SELECT A.WDATE, A.SEQ, A.CLCODE ACODE, A.SEGMENT, S.CMID, S.MEMID, S.FLAG, A.CPCODE, A.CLCODE,"
                " CASE WHEN %3 THEN 1 ELSE 0 END IS_PRO, ROUND(NVL(A.ALLOC, 0), 2) AMOUNT, CASE WHEN %4 THEN 'D' ELSE 'U' END ACTION,"
                " ROUND(A.COLL, 2) CASH, ROUND(ABS(A.COLL - A.ALLOC), 2) DIFF FROM (%1) A JOIN %2 S ON S.EXCHANGE = A.SEGMENT"
                " WHERE NVL(A.ALLOC, 0) + NVL(A.COLL, 0) <> 0%5) R ORDER BY SEQ, ACODE")
                .arg(collPerSegment(s, eodSegments(), true), s.table(kSelfCc.name), pro, QString::fromLatin1(kDown), filters);
    return q;
}

EodQuery SHOW_eXP_COM(Session& s, const AllocationExportOptions& o)
{
    ensureTable(s, kSelfCc);
    ensureTable(s, clientColl());
    EodQuery q;
    q.binds = {{QStringLiteral("D"), o.date}};
    const auto [pro, filters] = clientRowFilters(o, q.binds);
    q.sql = QStringLiteral(
                "SELECT A.WDATE, 'CO' SEGMENT, S.CMID, S.MEMID TMCODE, CAST(NULL AS VARCHAR(20)) CPCODE,"
                " CASE WHEN %4 THEN NULL ELSE NVL(X.SHORTCODE, A.CLCODE) END CLCODE, CASE WHEN %4 THEN 'P' ELSE 'C' END ACTYPE,"
                " ROUND(NVL(A.ALLOC, 0), 2) AMOUNT, CASE WHEN %5 THEN 'D' ELSE 'A' END ACTION, ROUND(A.COLL, 2) CASH,"
                " ROUND(ABS(A.COLL - A.ALLOC), 2) DIFF FROM (%1) A JOIN %2 S ON S.EXCHANGE = A.SEGMENT"
                " JOIN %3 X ON X.PARTY_CD = A.CLCODE AND X.EXCHANGE = S.EXCHANGE"
                " WHERE NVL(A.ALLOC, 0) + A.COLL <> 0 AND NVL(A.ALLOC, 0) <> A.COLL%6 ORDER BY A.SEQ, A.CLCODE")
                .arg(collPerSegment(s, {QStringLiteral("MCX"), QStringLiteral("NCDEX"), QStringLiteral("ICEX")}, false), s.table(kSelfCc.name),
                     s.table(QStringLiteral("PARTYMST_FIXES")), pro, QString::fromLatin1(kDown), filters);
    return q;
}

EodQuery showFormatRows(Session& session, const AllocationExportOptions& o)
{
    return o.commodity ? SHOW_eXP_COM(session, o) : SHOW_EXP(session, o);
}

EodQuery showFormatView(Session& session, const AllocationExportOptions& o)
{
    const EodQuery q = showFormatRows(session, o);
    viewHasRows(session, q, QStringLiteral("the allocation file of ") + o.date.toString(QStringLiteral("dd-MM-yyyy")));
    return q;
}

QString allocationExportRefusal(const AllocationExportOptions& o)
{
    if (o.nmass && !o.commodity && o.exch != QLatin1String("ICCL") && mcxCase(o))
        return QStringLiteral("The MCX file writes the difference to the held cash, which the NMASS rows do not have:"
                              " untick \"NMASS Calc\" or export another segment.");
    return {};
}

QString allocationExportName(Session& session, const AllocationExportOptions& o)
{
    return allocationFileName(session, {o.date, o.today, o.exch, o.segments, o.vandu, o.memberId});
}

QStringList allocationExportLines(Session& session, const AllocationExportOptions& o)
{
    const EodQuery q = showFormatRows(session, o);
    QStringList lines;
    for (const Row& r : session.db().rows(q.sql, q.binds)) {
        if (!o.nmass && !r.isNull(9) && paise(r.num(9)) == paise(r.num(7))) continue;  // the cash held already
        const QString date = allocationFileDate(r.date(0));
        const QString action = r.text(8);
        if (o.exch == QLatin1String("ICCL"))
            lines << allocationLine({date, r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), amountText(r, 7)}, QStringLiteral("A"));
        else if (mcxCase(o))
            lines << allocationLine({date, QStringLiteral("CO"), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), amountText(r, 10)},
                                    action == QLatin1String("U") ? QStringLiteral("A") : action);
        else
            lines << allocationLine({date, r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), amountText(r, 7)}, action);
    }
    if (!lines.isEmpty() && o.vandu) lines.prepend(QString::fromLatin1(mcxCase(o) ? kAllocationHeaderMcx : kAllocationHeaderShort));
    return lines;
}

std::optional<QString> EXPFORMAT(Session& session, const AllocationExportOptions& o, const QString& folder)
{
    if (const QString refusal = allocationExportRefusal(o); !refusal.isEmpty()) {
        session.ui().message(refusal, QStringLiteral("Validate"), Icon::Information);
        return std::nullopt;
    }
    const QStringList lines = allocationExportLines(session, o);
    if (lines.isEmpty()) {
        tellNoDataToExport(session.ui(), QStringLiteral("the allocation file of ") + o.date.toString(QStringLiteral("dd-MM-yyyy")));
        return std::nullopt;
    }
    return writeAllocationFile(folder, allocationExportName(session, o), lines);
}

}  // namespace tamvex::daily
