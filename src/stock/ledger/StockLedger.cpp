#include "stock/ledger/StockLedger.h"

#include "core/session/Session.h"
#include "platform/ui/Report.h"

namespace tamvex::stock {

StockQuery stockLedgerQuery(Session& session, const StockLedgerOptions& o)
{
    StockQuery q;
    q.sql = QStringLiteral(
                "SELECT M.SH_NAME, S.SCRIPCD, S.BILLNO, S.SDATE, S.NARR, S.SETTNO, S.TR_DATE,"
                " CASE WHEN SUBSTR(S.BILLNO, 1, 1) = 'S' THEN S.OUTDEMAT ELSE 0 END AS RECVDQTY, S.DEBIT,"
                " CASE WHEN SUBSTR(S.BILLNO, 1, 1) = 'P' THEN S.DEMAT ELSE 0 END AS DELVQTY, S.CREDIT,"
                " S.CREDIT - S.DEBIT AS BAL_QTY, S.RECVDQTY - S.DELVQTY AS BALANCE"
                " FROM %1 S JOIN %2 M ON S.SCRIPCD = M.SH_CODE WHERE S.SETTNO = :SETT")
                .arg(session.table(QStringLiteral("STOCKTRN")), session.table(QStringLiteral("SHAREMST")));
    q.binds.push_back({QStringLiteral("SETT"), o.settNo});
    if (!o.clientFrom.isEmpty()) {
        q.sql += QStringLiteral(" AND S.CLIENTCD >= :C1 AND S.CLIENTCD <= :C2");
        q.binds.push_back({QStringLiteral("C1"), o.clientFrom});
        q.binds.push_back({QStringLiteral("C2"), o.clientTo});
    }
    if (!o.scripFrom.isEmpty()) {
        q.sql += QStringLiteral(" AND S.SCRIPCD >= :S1 AND S.SCRIPCD <= :S2");
        q.binds.push_back({QStringLiteral("S1"), o.scripFrom});
        q.binds.push_back({QStringLiteral("S2"), o.scripTo});
    }
    switch (o.order) {
    case StockLedgerOrder::DateWise: q.sql += QStringLiteral(" ORDER BY S.SDATE"); break;
    case StockLedgerOrder::CodeWise: q.sql += QStringLiteral(" ORDER BY S.CLIENTCD"); break;
    case StockLedgerOrder::Alphabetical: q.sql += QStringLiteral(" ORDER BY S.NARR"); break;
    case StockLedgerOrder::None: break;
    }
    return q;
}

ReportColumn quantityColumn(const char* field, const char* caption, int width)
{
    return {.field = QString::fromLatin1(field), .caption = QString::fromLatin1(caption), .width = width,
            .alignment = Qt::AlignRight, .format = QString::fromLatin1(kQuantityFormat), .total = true};
}

Report titledStockReport(Session& session, const QString& title)
{
    Report r;
    r.title = title;
    if (!session.gCompanyName.isEmpty()) r.headerLines << session.gCompanyName;
    return r;
}

Report stockLedgerReport(Session& session, const StockLedgerOptions& o)
{
    const StockQuery q = stockLedgerQuery(session, o);
    Result rs = session.db().query(q.sql, q.binds);
    Report r = titledStockReport(session, QStringLiteral("Stock Ledger"));
    r.headerLines << QStringLiteral("Settlement No. %1").arg(o.settNo) << QStringLiteral("From %1 To %2").arg(o.fromText, o.toText);
    r.columns = {
        {.field = QStringLiteral("SDATE"), .caption = QStringLiteral("Date"), .width = 10, .format = QStringLiteral("dd-MM-yyyy")},
        {.field = QStringLiteral("SCRIPCD"), .caption = QStringLiteral("Scrip"), .width = 10},
        {.field = QStringLiteral("SH_NAME"), .caption = QStringLiteral("Scrip Name"), .width = 20},
        {.field = QStringLiteral("BILLNO"), .caption = QStringLiteral("Bill No"), .width = 12},
        {.field = QStringLiteral("NARR"), .caption = QStringLiteral("Narration"), .width = 28},
        {.field = QStringLiteral("TR_DATE"), .caption = QStringLiteral("Tr Date"), .width = 10, .format = QStringLiteral("dd-MM-yyyy")},
        quantityColumn("RECVDQTY", "Recvd Qty", 10),
        quantityColumn("DEBIT", "Debit", 10),
        quantityColumn("DELVQTY", "Delv Qty", 10),
        quantityColumn("CREDIT", "Credit", 10),
        quantityColumn("BAL_QTY", "Bal Qty", 10),
        quantityColumn("BALANCE", "Balance", 10),
    };
    r.setData(rs);
    return r;
}

QStringList settlementNumbers(Session& session)
{
    QStringList out;
    Result rs = session.db().query(QStringLiteral("SELECT DISTINCT SETTNO FROM %1 WHERE SETTNO IS NOT NULL ORDER BY SETTNO")
                                       .arg(session.table(QStringLiteral("SETTFILE"))));
    while (rs.next()) out << rs.row().text(0);
    return out;
}

QString latestLedgerSettlement(Session& session, const QDate& day)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT F.SETTNO FROM %1 F WHERE F.PERIODFROM <= :D AND EXISTS (SELECT 1 FROM %2 S WHERE S.SETTNO = F.SETTNO)"
                       " ORDER BY F.PERIODFROM DESC, F.SETTNO DESC LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE")), session.table(QStringLiteral("STOCKTRN"))),
        {{QStringLiteral("D"), day}});
    return r ? r->text(0) : QString();
}

}  // namespace tamvex::stock
