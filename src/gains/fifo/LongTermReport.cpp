#include "gains/fifo/LongTermReport.h"

#include "core/schema/work_tables/WorkTables.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"

namespace tamvex::gains {

namespace {

// The groups of the work table with their sums, then the profits of each group. A parcel
// whose scrip the master lacks keeps its row, without ISIN and name.
const char* const kRowsSql =
    "SELECT ORD, TRN_CLIENTCD, TRN_SCRIP, ISINCODE, TRN_SYMBOL, PUR_DATE, SALE_DATE, PUR_QTY, PUR_VALUE, SALE_QTY,"
    " SALE_VALUE, DAYS,"
    " CASE WHEN BROKTYPE = 'NN' THEN SALE_VALUE - PUR_VALUE ELSE 0 END AS JOBB,"
    " CASE WHEN BROKTYPE = 'DL' THEN CASE WHEN DAYS > 365 THEN SALE_VALUE - PUR_VALUE ELSE 0 END END AS LT,"
    " CASE WHEN BROKTYPE = 'DL' THEN CASE WHEN DAYS > 0 AND DAYS < 366 THEN SALE_VALUE - PUR_VALUE ELSE 0 END END AS ST,"
    " BROKTYPE, NVL(TRANS_FLAG, 'X') AS TRANS_FLAG, :FT AS REPORTMSG"
    " FROM (SELECT CASE WHEN L.TRN_SDATE IS NULL THEN 3 WHEN L.TRN_DATE IS NULL THEN 2 ELSE 1 END AS ORD,"
    " L.TRN_CLIENTCD, L.TRN_SCRIP, S.ISINCODE, S.SH_NAME AS TRN_SYMBOL, L.TRN_SDATE AS PUR_DATE, L.TRN_DATE AS SALE_DATE,"
    " SUM(L.TRN_BALQTY) AS PUR_QTY, SUM(L.TRN_BALQTY * L.BADLA_RATE) AS PUR_VALUE, SUM(L.TRN_QTY) AS SALE_QTY,"
    " SUM(L.TRN_QTY * L.TRN_MKTRATE) AS SALE_VALUE, L.DAYS, L.BROKTYPE, L.TRANS_FLAG"
    " FROM LONGTERMTEMP_M L LEFT JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.TRN_SCRIP"
    " GROUP BY L.TRN_CLIENTCD, L.TRN_SCRIP, S.ISINCODE, S.SH_NAME, L.TRN_DATE, L.TRN_SDATE, L.DAYS, L.BROKTYPE,"
    " L.TRANS_FLAG) G"
    " ORDER BY TRN_CLIENTCD, TRN_SCRIP, SALE_DATE NULLS LAST, NVL(PUR_QTY, 0), PUR_DATE NULLS LAST, DAYS NULLS LAST,"
    " BROKTYPE NULLS LAST, TRANS_FLAG NULLS LAST";

std::optional<double> number(const Row& r, int i)
{
    return r.isNull(i) ? std::nullopt : std::optional<double>(r.num(i));
}

QVariant cell(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

}  // namespace

QString longTermPeriodMissing(const LongTermReportOptions& options)
{
    if (options.fromText.isEmpty()) return QStringLiteral("Enter the Date From");
    if (options.toText.isEmpty()) return QStringLiteral("Enter the Date to");
    return {};
}

QString longTermFooter(Session& session)
{
    const auto r = session.db().first(QStringLiteral("SELECT REPORTFOOTER FROM %1 WHERE REPORTTYPE = :T LIMIT 1")
                                          .arg(session.table(QStringLiteral("REPORTMSG"))),
                                      {{QStringLiteral("T"), QStringLiteral("Long Term")}});
    return r ? r->text(0) : QString();
}

LongTermReportResult longTermReportRows(Session& session, const LongTermReportOptions& options)
{
    Db& db = session.db();
    LongTermReportResult out;
    out.footer = longTermFooter(session);
    out.periodLine = QStringLiteral("From ") + options.fromText + QStringLiteral(" To ") + options.toText;
    ensureTempTable(db, kLongTermTempM);
    Result rs = db.query(QString::fromLatin1(kRowsSql), {{QStringLiteral("FT"), out.footer}});
    while (rs.next()) {
        const Row& r = rs.row();
        LongTermReportRow row;
        row.ord = int(r.i64(0));
        row.trn_clientcd = r.text(1);
        row.trn_scrip = r.text(2);
        row.ISINCODE = r.text(3);
        row.trn_symbol = r.text(4);
        row.pur_date = r.date(5);
        row.sale_date = r.date(6);
        row.pur_qty = number(r, 7);
        row.pur_value = number(r, 8);
        row.sale_qty = number(r, 9);
        row.sale_value = number(r, 10);
        if (!r.isNull(11)) row.days = r.i64(11);
        row.jobb = number(r, 12);
        row.lt = number(r, 13);
        row.st = number(r, 14);
        row.broktype = r.text(15);
        row.trans_flag = r.text(16);
        row.ReportMsg = r.text(17);
        out.rows.push_back(std::move(row));
    }
    return out;
}

Report longTermReport(const LongTermReportResult& result)
{
    Report r;
    r.title = QStringLiteral("Long Term / Short Term Report");
    r.headerLines = {result.periodLine};
    const QStringList fields = {"ord",       "trn_clientcd", "trn_scrip", "ISINCODE", "trn_symbol", "pur_date",
                                "sale_date", "pur_qty",      "pur_value", "sale_qty", "sale_value", "days",
                                "jobb",      "lt",           "st",        "broktype", "trans_flag", "ReportMsg"};
    std::vector<QVariantList> data;
    data.reserve(result.rows.size());
    for (const LongTermReportRow& row : result.rows) {
        const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        data.push_back({row.ord, row.trn_clientcd, row.trn_scrip, row.ISINCODE, row.trn_symbol, date(row.pur_date),
                        date(row.sale_date), cell(row.pur_qty), cell(row.pur_value), cell(row.sale_qty),
                        cell(row.sale_value), row.days ? QVariant(*row.days) : QVariant(), cell(row.jobb),
                        cell(row.lt), cell(row.st), row.broktype, row.trans_flag, row.ReportMsg});
    }
    r.groups = {{QStringLiteral("trn_clientcd"), QStringLiteral("Client")},
                {QStringLiteral("trn_scrip"), QStringLiteral("Scrip"), false,
                 {QStringLiteral("Scrip : {trn_scrip}  {trn_symbol}  {ISINCODE}")}}};
    const auto date = [](const char* field, const char* caption) {
        return ReportColumn{QString::fromLatin1(field), QString::fromLatin1(caption), 10, Qt::AlignLeft,
                            QStringLiteral("dd-MM-yyyy")};
    };
    const auto amount = [](const char* field, const char* caption, int width, const char* format) {
        return ReportColumn{QString::fromLatin1(field), QString::fromLatin1(caption), width, Qt::AlignRight,
                            QString::fromLatin1(format), true};
    };
    r.columns = {date("pur_date", "Pur Date"),
                 date("sale_date", "Sale Date"),
                 amount("pur_qty", "Pur Qty", 8, "0"),
                 amount("pur_value", "Pur Value", 13, "0.00"),
                 amount("sale_qty", "Sale Qty", 8, "0"),
                 amount("sale_value", "Sale Value", 13, "0.00"),
                 {QStringLiteral("days"), QStringLiteral("Days"), 5, Qt::AlignRight, QStringLiteral("0")},
                 amount("jobb", "Jobbing", 12, "0.00"),
                 amount("st", "Short Term", 12, "0.00"),
                 amount("lt", "Long Term", 12, "0.00"),
                 {QStringLiteral("broktype"), QStringLiteral("Type"), 4},
                 {QStringLiteral("trans_flag"), QStringLiteral("Flag"), 4}};
    if (!result.footer.isEmpty()) r.footerLines = {result.footer};
    r.paper = ReportPaper{};  // A4 portrait
    r.setData(fields, std::move(data));
    return r;
}

}  // namespace tamvex::gains
