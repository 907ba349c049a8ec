#include "gains/mtf_statement/MtfStatement.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <map>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"

namespace tamvex::gains {

namespace {

// Firm Klat values collateral by the closing-rate row's haircut.
bool isKlat(Session& session) { return session.companyLike(QStringLiteral("KLAT")); }

QString englishDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

}  // namespace

const QStringList& mtfStatementFields()
{
    static const QStringList fields = {
        QStringLiteral("FLAG"),      QStringLiteral("WDATE"),         QStringLiteral("CLIENTCD"),
        QStringLiteral("PAR_NAME"),  QStringLiteral("ISIN"),          QStringLiteral("STOCK"),
        QStringLiteral("MKTRATE"),   QStringLiteral("SCRIP"),         QStringLiteral("VAR"),
        QStringLiteral("MARGIN_VALUE"), QStringLiteral("MARGIN_VALUE2"), QStringLiteral("COST"),
        QStringLiteral("MTFPER"),    QStringLiteral("FUND_VALUE"),    QStringLiteral("MTM"),
        QStringLiteral("OP_FUND"),   QStringLiteral("PEND_FUND"),     QStringLiteral("CASH_COLL")};
    return fields;
}

MtfStatementQuery mtfStatementQuery(Session& session, const MtfStatementOptions& o)
{
    MtfStatementQuery q;
    const QString client = o.client.trimmed();
    const bool one = !client.isEmpty();
    const QString master = session.table(QStringLiteral("PARTYMST"));

    valuation::ScripRates rates;
    rates.rateFile = session.table(QStringLiteral("RATEFILE"));
    rates.clgRate = session.table(QStringLiteral("CLGRATE"));
    rates.key = valuation::RateKey::onDate(o.date);
    rates.scrips = QStringLiteral("SELECT SCRIPCD FROM COLL UNION SELECT SCRIPCD FROM FUND");
    const QString price = valuation::price(rates);
    // The MTF margin per cent: VaR plus 3 (delivery trades) or 5 times the extreme loss margin.
    const QString mtfPer = QStringLiteral("(V.VARMARGIN + CASE WHEN V.DL_TRADE = 'Y' THEN 3 ELSE 5 END * V.ELMRATE)");
    const bool klat = isKlat(session);
    const QString collVar = klat ? QStringLiteral("ABS(100 - SR.RATE_VAR_NEW)") : QStringLiteral("SR.MTFPER");
    const QString collValue = klat ? QStringLiteral("ROUND(X.QTY * ABS(SR.RATE_VAR_NEW) / 100.0 * SR.MKTRATE, 2)")
                                   : QStringLiteral("ROUND(X.QTY * (100 - SR.MTFPER) / 100.0 * SR.MKTRATE, 2)");
    const QString fundValue2 = klat ? QStringLiteral("ROUND(F.QTY * SR.MKTRATE * SR.MTFPER / 100.0, 2)")
                                    : QStringLiteral("ROUND(F.QTY * SR.MKTRATE * (100 - SR.MTFPER) / 100.0, 2)");

    // Clients, their collateral stock up to the date and their funded stock of the date;
    // one VaR row per ISIN (of duplicates the highest margin), one rate row per scrip.
    q.sql = QStringLiteral(
                "WITH COLL AS (SELECT P.PAR_CODE, P.PAR_NAME, P.MGNCODE, P.COLLCODE, D.SCRIPCD,"
                " SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) AS QTY FROM %1 P JOIN %3 D ON D.CLIENTCD = P.COLLCODE"
                " WHERE D.TRXTYPE = 'C' AND D.DDATE <= :RDATE%2"
                " GROUP BY P.PAR_CODE, P.PAR_NAME, P.MGNCODE, P.COLLCODE, D.SCRIPCD),"
                " FUND AS (SELECT P.PAR_CODE, P.PAR_NAME, P.MGNCODE, P.COLLCODE, M.SCRIPCD, SUM(M.TOT_QTY) AS QTY,"
                " SUM(NVL(M.TOT_VAL, 0)) AS VAL, SUM(NVL(M.TOT_VAL, 0) * M.TOT_QTY) AS VALQTY"
                " FROM %4 M JOIN %1 P ON P.PAR_CODE = M.CLIENTCD WHERE M.WDATE = :RDATE%5"
                " GROUP BY P.PAR_CODE, P.PAR_NAME, P.MGNCODE, P.COLLCODE, M.SCRIPCD),"
                " V AS (SELECT ISINCODE, VARMARGIN, ELMRATE, DL_TRADE FROM (SELECT ISINCODE, VARMARGIN, ELMRATE, DL_TRADE,"
                " ROW_NUMBER() OVER (PARTITION BY ISINCODE ORDER BY VARMARGIN DESC NULLS LAST, ELMRATE DESC NULLS LAST,"
                " DL_TRADE DESC NULLS LAST) AS VAR_ROW FROM %6 WHERE VDATE = :RDATE AND STN = 'N') VV WHERE VAR_ROW = 1),"
                " %7,")
                .arg(master, one ? QStringLiteral(" AND P.PAR_CODE = :CODE") : QString(),
                     session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("MTF_DETAIL")),
                     one ? QStringLiteral(" AND M.CLIENTCD = :CODE") : QString(), session.table(QStringLiteral("VARMARG")),
                     valuation::rateCtes(rates));
    // The rate and the margins of each scrip held, then the lines.
    q.sql += QStringLiteral(
                 " SR AS (SELECT S.SH_CODE, S.SH_NAME, S.ISINCODE, %1 AS MKTRATE, %2 AS MTFPER, R.RATE_VAR_NEW"
                 " FROM %3 S JOIN V ON V.ISINCODE = S.ISINCODE LEFT JOIN R ON R.RATE_CODE = S.SH_CODE"
                 " LEFT JOIN C ON C.CLG_SCRIPCD = S.SH_CODE WHERE S.SH_CODE IN (%4)),")
                 .arg(price, mtfPer, session.table(QStringLiteral("SHAREMST")), rates.scrips);
    q.sql += QStringLiteral(
                 " LINES AS (SELECT 1 AS FLAG, X.PAR_CODE AS CLIENTCD, X.PAR_NAME, SR.ISINCODE AS ISIN, X.QTY AS STOCK,"
                 " SR.MKTRATE, SR.SH_NAME AS SCRIP, %1 AS VAR, %2 AS MARGIN_VALUE, 0 AS MARGIN_VALUE2, 0 AS COST,"
                 " 0 AS MTFPER, 0 AS FUND_VALUE, 0 AS MTM, SR.SH_CODE, X.MGNCODE, X.COLLCODE"
                 " FROM COLL X JOIN SR ON SR.SH_CODE = X.SCRIPCD WHERE X.QTY <> 0"
                 " UNION ALL SELECT 2, F.PAR_CODE, F.PAR_NAME, SR.ISINCODE, F.QTY, SR.MKTRATE, SR.SH_NAME, SR.MTFPER, 0, %3,"
                 " F.VALQTY * 1.0 / F.QTY, SR.MTFPER, F.VAL, F.QTY * SR.MKTRATE - F.VAL, SR.SH_CODE, F.MGNCODE, F.COLLCODE"
                 " FROM FUND F JOIN SR ON SR.SH_CODE = F.SCRIPCD WHERE F.QTY <> 0),")
                 .arg(collVar, collValue, fundValue2);
    // The three balances: grouped ledger sums over the funding and the collateral accounts of
    // the clients listed, joined to their lines.
    q.sql += QStringLiteral(
                 " BM AS (SELECT P.PAR_CODE, SUM(CASE WHEN T.WDATE <= :RDATE THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) ELSE 0 END)"
                 " AS UPTO, SUM(CASE WHEN T.WDATE > :RDATE THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) ELSE 0 END) AS LATER"
                 " FROM %2 P JOIN %1 T ON T.PARTY_CD = P.MGNCODE WHERE P.PAR_CODE IN (SELECT CLIENTCD FROM LINES)"
                 " GROUP BY P.PAR_CODE),"
                 " BC AS (SELECT P.PAR_CODE, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS TOTAL"
                 " FROM %2 P JOIN %1 T ON T.PARTY_CD = P.COLLCODE WHERE P.PAR_CODE IN (SELECT CLIENTCD FROM LINES)"
                 " GROUP BY P.PAR_CODE)"
                 " SELECT L.FLAG, L.CLIENTCD, L.PAR_NAME, L.ISIN, L.STOCK, L.MKTRATE, L.SCRIP, L.VAR, L.MARGIN_VALUE,"
                 " L.MARGIN_VALUE2, L.COST, L.MTFPER, L.FUND_VALUE, L.MTM, NVL(BM.UPTO, 0) AS OP_FUND,"
                 " NVL(BM.LATER, 0) AS PEND_FUND, NVL(BC.TOTAL, 0) AS CASH_COLL, L.SH_CODE"
                 " FROM LINES L LEFT JOIN BM ON BM.PAR_CODE = L.CLIENTCD"
                 " LEFT JOIN BC ON BC.PAR_CODE = L.CLIENTCD ORDER BY L.CLIENTCD, L.FLAG, L.SH_CODE")
                 .arg(session.table(QStringLiteral("PARTYTRN")), master);
    valuation::addRateBinds(rates, q.binds);
    if (one) q.binds.push_back({QStringLiteral("CODE"), client});
    return q;
}

std::vector<QVariantList> mtfStatementRows(Session& session, const MtfStatementOptions& o)
{
    const MtfStatementQuery q = mtfStatementQuery(session, o);
    const QVariant wdate = englishDate(o.date);
    std::vector<QVariantList> out;
    Result rs = session.db().query(q.sql, q.binds);
    while (rs.next()) {
        const Row& r = rs.row();
        QVariantList line;
        line.reserve(MTF_COLUMNS);
        line << r.value(0) << wdate;
        for (int i = 1; i < MTF_COLUMNS - 1; ++i) line << r.value(i);
        out.push_back(std::move(line));
    }
    return out;
}

QString mtfStatementPrinter(Session& session)
{
    return session.settings().value(QStringLiteral("Printers/MTF Statement")).trimmed();
}

namespace {

ReportPaper statementPaper(Session& session)
{
    ReportPaper paper;
    const QString size = session.settings().value(QStringLiteral("Reports/MTF Statement Paper"), QStringLiteral("A4")).trimmed();
    static const QRegularExpression custom(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*[xX]\\s*([0-9]+(?:\\.[0-9]+)?)$"));
    if (size.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0) paper.sizeMm = {297.0, 420.0};
    else if (size.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0) paper.sizeMm = {215.9, 355.6};
    else if (const QRegularExpressionMatch m = custom.match(size); m.hasMatch() && m.captured(1).toDouble() > 0 &&
                                                                  m.captured(2).toDouble() > 0)
        paper.sizeMm = {m.captured(1).toDouble(), m.captured(2).toDouble()};
    const QString landscape = session.settings().value(QStringLiteral("Reports/MTF Statement Landscape"), QStringLiteral("1")).trimmed();
    paper.landscape = landscape != QLatin1String("0") && landscape.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    return paper;
}

QString money(const QVariant& v) { return formatNumber(v.toDouble(), QStringLiteral("#,##0.00")); }

ReportColumn amount(const char* field, const char* caption, bool total, int width = 13)
{
    return ReportColumn{QString::fromLatin1(field), QString::fromLatin1(caption), width, Qt::AlignRight,
                        QStringLiteral("#,##0.00"), total};
}

// Per client: heading with its balances, the collateral lines then the funded lines, sums.
void detailedLayout(Report& r, const std::vector<QVariantList>& rows)
{
    QStringList fields = mtfStatementFields();
    fields << QStringLiteral("SECTION") << QStringLiteral("BALANCES");
    std::vector<QVariantList> data;
    data.reserve(rows.size());
    for (const QVariantList& line : rows) {
        QVariantList d = line;
        d << (line[MTF_FLAG].toInt() == 1 ? QStringLiteral("Collateral") : QStringLiteral("MTF Funded"));
        d << QStringLiteral("Opening Fund : %1    Pending Fund : %2    Cash Collateral : %3")
                 .arg(money(line[MTF_OP_FUND]), money(line[MTF_PEND_FUND]), money(line[MTF_CASH_COLL]));
        data.push_back(std::move(d));
    }
    r.groups = {{QStringLiteral("CLIENTCD"), QStringLiteral("Client"), true,
                 {QStringLiteral("Client : {CLIENTCD}  {PAR_NAME}"), QStringLiteral("{BALANCES}")}},
                {QStringLiteral("SECTION"), QStringLiteral("Stock"), false, {QStringLiteral("{SECTION} Stock")}}};
    r.columns = {{QStringLiteral("ISIN"), QStringLiteral("ISIN"), 12},
                 {QStringLiteral("SCRIP"), QStringLiteral("Scrip"), 24},
                 {QStringLiteral("STOCK"), QStringLiteral("Quantity"), 10, Qt::AlignRight, QStringLiteral("0.###")},
                 amount("MKTRATE", "Rate", false, 12),
                 {QStringLiteral("VAR"), QStringLiteral("Haircut %"), 9, Qt::AlignRight, QStringLiteral("0.00")},
                 amount("MARGIN_VALUE", "Coll. Value", true),
                 amount("COST", "Cost", false),
                 amount("FUND_VALUE", "Funded Value", true),
                 amount("MARGIN_VALUE2", "Margin Value", true),
                 amount("MTM", "MTM", true)};
    r.setData(fields, std::move(data));
}

// One line per client: its collateral value, funded stock and balances.
void summaryLayout(Report& r, const std::vector<QVariantList>& rows)
{
    const QStringList fields = {QStringLiteral("CLIENTCD"),   QStringLiteral("PAR_NAME"),      QStringLiteral("MARGIN_VALUE"),
                                QStringLiteral("FUND_VALUE"), QStringLiteral("MARGIN_VALUE2"), QStringLiteral("MTM"),
                                QStringLiteral("OP_FUND"),    QStringLiteral("PEND_FUND"),     QStringLiteral("CASH_COLL")};
    std::vector<QVariantList> data;
    for (const QVariantList& line : rows) {
        if (data.empty() || data.back()[0] != line[MTF_CLIENTCD])
            data.push_back({line[MTF_CLIENTCD], line[MTF_PAR_NAME], 0.0, 0.0, 0.0, 0.0, line[MTF_OP_FUND], line[MTF_PEND_FUND],
                            line[MTF_CASH_COLL]});
        QVariantList& d = data.back();
        const int from[] = {MTF_MARGIN_VALUE, MTF_FUND_VALUE, MTF_MARGIN_VALUE2, MTF_MTM};
        for (int i = 0; i < 4; ++i) d[2 + i] = d[2 + i].toDouble() + line[from[i]].toDouble();
    }
    r.columns = {{QStringLiteral("CLIENTCD"), QStringLiteral("Client"), 12},
                 {QStringLiteral("PAR_NAME"), QStringLiteral("Name"), 30},
                 amount("MARGIN_VALUE", "Coll. Value", true, 14),
                 amount("FUND_VALUE", "Funded Value", true, 14),
                 amount("MARGIN_VALUE2", "Margin Value", true, 14),
                 amount("MTM", "MTM", true, 14),
                 amount("OP_FUND", "Opening Fund", true, 14),
                 amount("PEND_FUND", "Pending Fund", true, 14),
                 amount("CASH_COLL", "Cash Collateral", true, 15)};
    r.setData(fields, std::move(data));
}

}  // namespace

std::unique_ptr<Report> mtfStatementReport(Session& session, const MtfStatementOptions& o, const std::vector<QVariantList>& rows)
{
    auto r = std::make_unique<Report>();
    r->title = session.gCompanyName.isEmpty() ? QStringLiteral("MTF Statement") : session.gCompanyName;
    r->headerLines = {(o.summary ? QStringLiteral("MTF Statement (Summary) as on ") : QStringLiteral("MTF Statement as on ")) +
                      englishDate(o.date)};
    r->paper = statementPaper(session);
    r->printerName = mtfStatementPrinter(session);
    if (o.summary) summaryLayout(*r, rows);
    else detailedLayout(*r, rows);
    return r;
}

QString mtfStatementPdfPath(Session& session) { return QDir(session.programFolder()).filePath(QStringLiteral("MTF.pdf")); }

bool exportMtfStatement(Session& session, const MtfStatementOptions& o)
{
    const std::vector<QVariantList> rows = mtfStatementRows(session, o);
    if (rows.empty()) return false;
    exportReportPdf(*mtfStatementReport(session, o, rows), mtfStatementPdfPath(session));
    return true;
}

MtfSettlements mtfSettlementsAt(Session& session, const QDate& date)
{
    MtfSettlements out;
    if (!date.isValid()) return out;
    const auto latest = [&](const char* rateTable, const char* settColumn, const char* prefix) {
        const QVariant v = session.db().scalar(
            QStringLiteral("SELECT S.SETTNO FROM %1 S WHERE S.SETTNO LIKE '%2%' AND S.PERIODFROM <= :D"
                           " AND EXISTS (SELECT 1 FROM %3 R WHERE R.%4 = S.SETTNO)"
                           " ORDER BY S.PERIODFROM DESC, S.SETTNO DESC LIMIT 1")
                .arg(session.table(QStringLiteral("SETTFILE")), QLatin1String(prefix),
                     session.table(QString::fromLatin1(rateTable)), QLatin1String(settColumn)),
            {{QStringLiteral("D"), date}});
        return v.isNull() ? QString() : v.toString();
    };
    out.nse = latest("RATEFILE", "RATE_SETTNO", "NN");
    out.bse = latest("CLGRATE", "CLG_SETTNO", "BR");
    return out;
}

}  // namespace tamvex::gains
