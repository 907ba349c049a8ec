#include "payin/payin_reports/PayinReports.h"

#include "core/screen/ReportOutput.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_reports {

namespace {

// The settlement type as the report prints it; the pre-payin report leaves other types empty.
// The settlement's type by its second character, as the reports print it; none is NULL.
QString settType(const QString& settNo, bool withRolling)
{
    const QString kind = settNo.mid(1, 1);
    if (kind == QLatin1String("W")) return QStringLiteral("TRADE TO TRADE");
    if (kind == QLatin1String("N")) return QStringLiteral("NORMAL");
    return withRolling ? QStringLiteral("ROLLING MKT LOT") : QString();
}

// The user paper of the layouts: 2400 x 3500 tenths of a millimetre.
void userPaper(Report& r)
{
    r.paper.sizeMm = QSizeF(240.0, 350.0);
    r.paper.landscape = false;
}

ReportColumn col(const char* field, const char* caption, int width, bool number = false)
{
    ReportColumn c{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
    if (number) {
        c.alignment = Qt::AlignRight;
        c.format = QStringLiteral("0.###");
        c.total = true;
    }
    return c;
}

ReportColumn dateCol()
{
    ReportColumn c = col("ExecDate", "Exec. Date", 11);
    c.format = QStringLiteral("dd-MM-yyyy");
    return c;
}

}  // namespace

PayinQuery queryKind(const PayinReportOptions& o)
{
    return o.prePayin ? PayinQuery::PrePayin : o.consolidate ? PayinQuery::Consolidated : PayinQuery::Detail;
}

PayinReportSql payinReportSql(Session& session, const PayinReportOptions& o)
{
    const PayinQuery kind = queryKind(o);
    PayinReportSql out;
    // The station is the settlement's first letter, bound: joined through SUBSTR the planner
    // expects a few rows and checks SUBCLIENT row by row.
    // The type is the settlement's own, the same on every row: bound, not worked out per row.
    out.binds = {{"S", o.settNo}, {"D", o.execDate}, {"STN", o.settNo.left(1)},
                 {"ST", settType(o.settNo, kind != PayinQuery::PrePayin)}};
    const QString from = QStringLiteral(
                             " FROM %1 B JOIN %2 M ON M.SH_CODE = B.SCRIPCD JOIN %3 P ON P.PAR_CODE = B.BENCODE"
                             " JOIN %4 F ON F.SETTNO = B.SETTNO JOIN %5 T ON T.STN_CODE = :STN")
                             .arg(session.table(QStringLiteral("BENPAYIN")), session.table(QStringLiteral("SHAREMST")),
                                  session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("SETTFILE")),
                                  session.table(QStringLiteral("STNMAST")));
    const QString dpMaster = session.table(QStringLiteral("DPMASTER"));
    QString where = QStringLiteral(" WHERE B.SETTNO = :S AND B.TRFBAL <> 0");  // an empty TRFBAL counts as 0
    if (!o.client.isEmpty()) {
        where += QStringLiteral(" AND B.CLIENTCD = :C");
        out.binds.push_back({"C", o.client});
    }
    if (kind != PayinQuery::PrePayin)
        where += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 X WHERE X.CLIENTCD = B.CLIENTCD AND X.ACCOUNT_TYPE LIKE '%Be%')")
                     .arg(session.table(QStringLiteral("SUBCLIENT")));

    if (kind == PayinQuery::PrePayin) {
        out.binds.push_back({"R", o.prePayinRefNo});
        out.sql = QStringLiteral("SELECT P.PAR_NAME AS par_name, :D AS ExecDate, F.NSESETTNO AS nsesettno, %1 AS Setttype,"
                                 " M.ISINCODE AS isincode, M.SH_NAME AS sh_name, T.CMBPID AS cmbpid,"
                                 " SUM(COALESCE(B.TRFBAL, 0)) AS qty, :R AS refno%2 JOIN %3 D ON D.DPCODE = T.DPID%4"
                                 " GROUP BY P.PAR_NAME, F.NSESETTNO, B.SETTNO, M.ISINCODE, M.SH_NAME, T.CMBPID ORDER BY M.SH_NAME")
                      .arg(QStringLiteral(":ST"), from, dpMaster, where);
        return out;
    }

    QStringList order;
    if (kind == PayinQuery::Detail) {
        out.sql = QStringLiteral("SELECT C.PAR_NAME AS par_name, :D AS ExecDate, F.NSESETTNO AS nsesettno, %1 AS Setttype,"
                                 " M.ISINCODE AS isincode, M.SH_NAME AS sh_name, P.DPCODE AS dpid, D.DPNAME AS dpname,"
                                 " T.CMBPID AS cmbpid, COALESCE(B.TRFBAL, 0) AS qty, B.BENCODE AS bencode, P.DPCODE AS dpcode,"
                                 " P.DPACCOUNTNO AS dpaccountno, B.REFNO AS refno, B.CLIENTCD AS clientcd, B.SCRIPCD AS scripcd"
                                 "%2 JOIN %3 D ON D.DPCODE = P.DPCODE LEFT JOIN %4 C ON C.PAR_CODE = B.CLIENTCD%5")
                      .arg(QStringLiteral(":ST"), from, dpMaster, session.table(QStringLiteral("PARTYMST")), where);
        switch (o.order) {
        case PayinOrder::ClientScrip: order = {"B.BENCODE", "B.CLIENTCD", "M.SH_NAME"}; break;
        case PayinOrder::ScripNameClient: order = {"B.BENCODE", "M.SH_NAME", "B.CLIENTCD"}; break;
        case PayinOrder::BranchClientScrip: order = {"B.BENCODE", "NVL(C.BRANCHIND, 'HO')", "B.CLIENTCD", "B.SCRIPCD"}; break;
        case PayinOrder::Isin: order = {"M.ISINCODE", "P.DPACCOUNTNO"}; break;
        case PayinOrder::None: break;
        }
    } else {
        // The clearing side's ids come from the settlement's station.
        QString dpid, cmbpid;
        if (const auto stn = session.db().first(
                QStringLiteral("SELECT DPID, CMBPID, CDSLPOOLID, CDSLDPID2 FROM %1 WHERE STN_CODE = :T")
                    .arg(session.table(QStringLiteral("STNMAST"))),
                {{"T", o.settNo.left(1)}})) {
            if (o.cdsl) {
                const QString pool = stn->text(2);
                const QString second = stn->text(3);
                dpid = pool.left(8);
                cmbpid = (o.settNo.startsWith(QLatin1Char('B')) && !second.isEmpty() ? second : pool).right(8);
            } else {
                dpid = stn->text(0);
                cmbpid = stn->text(1);
            }
        }
        out.binds.push_back({"DPID", dpid});
        out.binds.push_back({"CMBPID", cmbpid});
        out.sql = QStringLiteral("SELECT P.PAR_NAME AS par_name, :D AS ExecDate, F.NSESETTNO AS nsesettno, %1 AS Setttype,"
                                 " M.ISINCODE AS isincode, M.SH_NAME AS sh_name, :DPID AS dpid, D.DPNAME AS dpname,"
                                 " :CMBPID AS cmbpid, SUM(COALESCE(B.TRFBAL, 0)) AS qty, B.BENCODE AS bencode, P.DPCODE AS dpcode,"
                                 " P.DPACCOUNTNO AS dpaccountno, B.REFNO AS refno, NULL AS clientcd"
                                 "%2 JOIN %3 D ON D.DPCODE = :DPID%4"
                                 " GROUP BY P.PAR_NAME, F.NSESETTNO, B.SETTNO, M.ISINCODE, M.SH_NAME, D.DPNAME, B.BENCODE,"
                                 " P.DPCODE, P.DPACCOUNTNO, B.REFNO")
                      .arg(QStringLiteral(":ST"), from, dpMaster, where);
        switch (o.order) {
        case PayinOrder::ClientScrip: order = {"B.BENCODE", "M.SH_NAME"}; break;
        case PayinOrder::ScripNameClient: order = {"B.BENCODE", "M.SH_NAME"}; break;
        case PayinOrder::Isin:
            order = session.companyLike(QStringLiteral("CORVEL")) ? QStringList{"M.ISINCODE", "P.DPACCOUNTNO"}
                                                                    : QStringList{"B.BENCODE", "M.ISINCODE"};
            break;
        case PayinOrder::BranchClientScrip:
        case PayinOrder::None: break;
        }
    }
    if (!order.isEmpty()) out.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return out;
}

Report ShowSTTRep(Session& session, const PayinReportOptions& o)
{
    BusyCursor busy(session.ui());
    const PayinQuery kind = queryKind(o);
    Report r;
    r.printerName = kit::reportPrinter(session, QLatin1String(kPayinPrinterReport));
    userPaper(r);
    r.headerLines << QStringLiteral("Settlement : %1    Exec. Date : %2")
                         .arg(o.settNo, o.execDate.toString(QStringLiteral("dd-MM-yyyy")));
    if (kind == PayinQuery::PrePayin) {
        r.title = QStringLiteral("PRE PAY-IN INSTRUCTION");
        r.groups = {{.field = "nsesettno", .caption = "Sett No", .newPage = o.pageBreak,
                     .headerBlock = {"Sett No : {nsesettno}  {Setttype}   CM BP Id : {cmbpid}   Ref No : {refno}"}}};
        r.columns = {col("par_name", "Beneficiary", 30), col("isincode", "ISIN", 13), col("sh_name", "Scrip Name", 30),
                     col("qty", "Quantity", 14, true), dateCol()};
    } else {
        r.title = QStringLiteral("PAY-IN INSTRUCTION");
        const bool detail = kind == PayinQuery::Detail;
        const QString name = detail ? QString() : QStringLiteral("  {par_name}");
        r.groups = {{.field = "bencode", .caption = "Beneficiary", .newPage = o.pageBreak,
                     .headerBlock = {"Beneficiary : {bencode}" + name, "DP : {dpcode}   A/c : {dpaccountno}",
                                     "Sett No : {nsesettno}  {Setttype}   DP Id : {dpid} {dpname}   CM BP Id : {cmbpid}"}}};
        if (detail) r.columns = {col("clientcd", "Client", 10), col("par_name", "Client Name", 30)};
        for (const ReportColumn& c : {col("isincode", "ISIN", 13), col("sh_name", "Scrip Name", 30),
                                      col("qty", "Quantity", 14, true), col("refno", "Ref No", 12)})
            r.columns.push_back(c);
        if (o.layout == 2) {
            for (const ReportColumn& c : {col("dpid", "DP Id", 10), col("dpname", "DP Name", 25), col("cmbpid", "CM BP Id", 10)})
                r.columns.push_back(c);
            r.columns.push_back(dateCol());
            r.paper = ReportPaper{};  // A4
            r.paper.landscape = true;
        }
    }
    const PayinReportSql q = payinReportSql(session, o);
    Result rs = session.db().query(q.sql, q.binds);
    r.setData(rs);
    return r;
}

QString STTExport(Session& session, const PayinReportOptions& o)
{
    return kit::exportReportText(session, ShowSTTRep(session, o), 15);
}

bool payinDosPrint(Session& session, const PayinReportOptions& o)
{
    return kit::dosPrintReport(session, ShowSTTRep(session, o), 15);
}

std::optional<Report> ShowBenHoldReport(Session& session, const QString& settNo)
{
    if (settNo.isEmpty()) {
        session.ui().message(QStringLiteral("Settlement No is Missing"), QStringLiteral("Validate"));
        return std::nullopt;
    }
    BusyCursor busy(session.ui());
    Report r;
    r.title = QStringLiteral("BENEFICIARY HOLDING");
    r.printerName = kit::reportPrinter(session, QLatin1String(kPayinPrinterReport));
    userPaper(r);
    ReportColumn from = col("PERIODFROM", "Period From", 11), payin = col("PAYINDATE", "Payin Date", 11);
    from.format = payin.format = QStringLiteral("dd-MM-yyyy");
    r.columns = {col("SETTNO", "Sett No", 10), from, payin, col("PAR_CODE", "Client", 10), col("BRANCHIND", "Branch", 8),
                 col("PAR_NAME", "Client Name", 30), col("SCRIPCD", "Scrip", 10), col("SH_NAME", "Scrip Name", 25),
                 col("ISINCODE", "ISIN", 13), col("TRNBAL", "Sett. Bal.", 12, true), col("BENBAL", "Benef. Bal.", 12, true)};
    // A client's obligation repeats on each of its scroll rows: no totals.
    for (ReportColumn& c : r.columns) c.total = false;
    Result rs = session.db().query(
        QStringLiteral("SELECT DISTINCT B.SETTNO, F.PERIODFROM, F.PAYINDATE, P.PAR_CODE, P.BRANCHIND, P.PAR_NAME, B.SCRIPCD,"
                       " M.SH_NAME, M.ISINCODE, B.TRNBAL, B.BENBAL FROM %1 B JOIN %2 M ON M.SH_CODE = B.SCRIPCD"
                       " JOIN %3 P ON P.PAR_CODE = B.CLIENTCD JOIN %4 F ON F.SETTNO = B.SETTNO WHERE B.SETTNO = :S"
                       " ORDER BY P.PAR_CODE, B.SCRIPCD, B.TRNBAL, B.BENBAL")
            .arg(session.table(QStringLiteral("BENPAYIN")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("SETTFILE"))),
        {{"S", settNo}});
    r.setData(rs);
    return r;
}

void viewPayinReport(Session& session, const Report& report, QWidget* parent)
{
    kit::viewReport(session, report, QStringLiteral("Payin Report "), parent);
}

}  // namespace tamvex::payin_reports
