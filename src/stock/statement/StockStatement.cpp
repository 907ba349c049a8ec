#include "stock/statement/StockStatement.h"

#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "platform/db/Dialect.h"
#include "platform/ui/Report.h"

namespace tamvex::stock {

StockQuery stockStatementQuery(Session& session, const StockStatementOptions& o)
{
    const QDate asOn = kit::optionalDate(o.asOnText);
    // An as-on date covers most entries: over all scrips one pass beats the scrip index.
    StockQuery q;
    q.sql = QStringLiteral(
                "SELECT :ASONTEXT AS asondate, M.SH_NAME, S.SCRIPCD, SUM(S.RECVDQTY) AS RECVDQTY, SUM(S.DEBIT) AS DEBIT,"
                " SUM(S.DELVQTY) AS DELVQTY, SUM(S.CREDIT) AS CREDIT, SUM(S.CREDIT - S.DEBIT) AS BAL_QTY,"
                " SUM(S.RECVDQTY - S.DELVQTY) AS BALANCE"
                " FROM %1 S%3 JOIN %2 M ON S.SCRIPCD = M.SH_CODE WHERE S.SDATE < :ASON")
                .arg(session.table(QStringLiteral("STOCKTRN")), session.table(QStringLiteral("SHAREMST")),
                     o.scrip.isEmpty() ? dialect::fullScan(session.db().engine()) : QString());
    q.binds = {{QStringLiteral("ASONTEXT"), o.asOnText}, {QStringLiteral("ASON"), asOn}};
    if (!o.scrip.isEmpty()) {
        q.sql += QStringLiteral(" AND S.SCRIPCD = :SCRIP");
        q.binds.push_back({QStringLiteral("SCRIP"), o.scrip});
    }
    q.sql += QStringLiteral(" GROUP BY M.SH_NAME, S.SCRIPCD ORDER BY M.SH_NAME, S.SCRIPCD");
    return q;
}

Report stockStatementReport(Session& session, const StockStatementOptions& o)
{
    const StockQuery q = stockStatementQuery(session, o);
    Result rs = session.db().query(q.sql, q.binds);
    Report r = titledStockReport(session, QStringLiteral("Stock Statement"));
    r.headerLines << QStringLiteral("As On %1").arg(o.asOnText);
    auto qty = [](const char* field, const char* caption) { return quantityColumn(field, caption, 12); };
    r.columns = {
        {.field = QStringLiteral("SCRIPCD"), .caption = QStringLiteral("Scrip"), .width = 10},
        {.field = QStringLiteral("SH_NAME"), .caption = QStringLiteral("Scrip Name"), .width = 28},
        qty("RECVDQTY", "Recvd Qty"), qty("DEBIT", "Debit"), qty("DELVQTY", "Delv Qty"), qty("CREDIT", "Credit"),
        qty("BAL_QTY", "Bal Qty"), qty("BALANCE", "Balance"),
    };
    r.paper.sizeMm = {215.9, 355.6};  // legal
    r.paper.landscape = false;
    r.setData(rs);
    return r;
}

}  // namespace tamvex::stock
