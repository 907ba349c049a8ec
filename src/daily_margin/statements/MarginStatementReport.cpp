#include "daily_margin/statements/MarginStatementReport.h"

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "daily_margin/DailyMarginTables.h"

namespace tamvex::dmargin {

namespace margin_statement {

// The deposit register's columns the statement shows that an older back office lacks.
const OwnColumns kFdrDetail{"FDR", "FDRNO VARCHAR2(30), BANK VARCHAR2(100)"};

// The three row types' columns after the client's master fields (PAR_ADD1 .. EMAILNO).
const char* const kRowsSql =
    "SELECT 'A' AS TYPE, 1 AS FLAG, :D AS WDATE, CLIENTCD, MAX(PAR_NAME) AS PAR_NAME, SUM(MARGIN) AS MARGIN,"
    " SUM(MTMVALUE) AS MTMVALUE, SUM(DEPOSITMARGIN) AS DEPOSITMARGIN, SUM(INITMARGIN) AS INITMARGIN, SUM(MTMLOSS) AS MTMLOSS,"
    " SUM(DELVMGN) AS DELVMGN, 0 AS MARGINCR, SUM(DEMVAL) AS DEMVAL, SUM(CASHCR) AS CASHCR, SUM(MARG_PLG) AS MARG_PLG,"
    " MAX(PAR_ADD1) AS PAR_ADD1, MAX(PAR_ADD2) AS PAR_ADD2, MAX(PAR_ADD3) AS PAR_ADD3, MAX(PHNOS) AS PHNOS,"
    " MAX(EMAILNO) AS EMAILNO, 0 AS ADDMAR, :FT AS REPORTFOOTER, EXCHANGE, 0 AS FDR, NULL AS SCRIPCD, NULL AS SH_NAME,"
    " NULL AS ISIN, 0 AS RATE, 0 AS VAR, 0 AS STOCK, 0 AS STOCKVAL, NULL AS FDRNO, :D AS DATEFR, NULL AS ENTRYTYPE, 0 AS AMT,"
    " NULL AS BANKNAME, :D AS MATUREDATE, SUM(ANY_OTHER) AS ANY_OTHER FROM ("
    // Margin figures per exchange label.
    "SELECT M.CLIENTCD, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PHNOS, P.EMAILNO,"
    " CASE M.EXCH WHEN 'NFO' THEN 'FO' WHEN 'NSE' THEN 'CM' WHEN 'NSESX' THEN 'CD' ELSE M.EXCH END AS EXCHANGE,"
    " SUM(M.SPANMARGIN) AS MARGIN, SUM(M.MTMVALUE) AS MTMVALUE, SUM(M.DEPOSIT_FINAL) AS DEPOSITMARGIN,"
    " SUM(M.SPANMARGIN) AS INITMARGIN, SUM(M.MTMLOSS) AS MTMLOSS, SUM(NVL(M.DELVMGN, 0)) AS DELVMGN, 0 AS DEMVAL, 0 AS CASHCR,"
    " 0 AS MARG_PLG, 0 AS ANY_OTHER FROM SYSADM.MARGIN_DEPOSIT M JOIN %1 P ON P.PAR_CODE = M.CLIENTCD WHERE M.WDATE = :D"
    " GROUP BY M.CLIENTCD, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PHNOS, P.EMAILNO, M.EXCH"
    " UNION ALL "
    // Collateral figures of the final daily collateral report.
    "SELECT R.UCC_CODE, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PHNOS, P.EMAILNO, R.EXCH, 0, 0, 0, 0, 0, 0,"
    " SUM(NVL(R.A19, 0)), SUM(NVL(R.A10, 0)), SUM(NVL(R.A15, 0)) + SUM(NVL(R.A16, 0)) + SUM(NVL(R.A17, 0)), SUM(NVL(R.A18, 0))"
    " FROM %2 R JOIN %1 P ON P.PAR_CODE = R.UCC_CODE WHERE R.WDATE = :D"
    " GROUP BY R.UCC_CODE, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PHNOS, P.EMAILNO, R.EXCH"
    ") X GROUP BY CLIENTCD, EXCHANGE"
    " UNION ALL "
    // Securities held as collateral.
    "SELECT 'B', 1, S.WDATE, S.CODE, P.PAR_NAME, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PHNOS,"
    " P.EMAILNO, 0, :FT, 'F', 0, S.SCRIPCD, S.SH_TYPE, S.ISIN, S.RATE, S.VAR, S.STOCK, S.VALUE, NULL, S.WDATE, NULL, 0, NULL,"
    " S.WDATE, 0 FROM SYSADM.EN_STK_ZRV S JOIN SYSADM.PARTYMST P ON P.PAR_CODE = S.CODE WHERE S.WDATE = :D"
    " UNION ALL "
    // Fixed deposits running on the date.
    "SELECT 'C', 1, F.ENTRYDATE, P.PAR_CODE, P.PAR_NAME, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3,"
    " P.PHNOS, P.EMAILNO, 0, :FT, 'F', 0, NULL, NULL, NULL, 0, 0, 0, 0, F.FDRNO, F.ENTRYDATE, F.ENTRY_TYPE,"
    " CASE WHEN F.TYPE = 'RELEASE' THEN -F.FDRAMT ELSE F.FDRAMT END, F.BANK, F.MATUREDATE, 0"
    " FROM SYSADM.FDR F JOIN SYSADM.PARTYMST P ON P.PAR_CODE = LTRIM(RTRIM(SUBSTR(F.HEAD, 2, 15)))"
    " WHERE F.ENTRYDATE <= :D AND F.MATUREDATE >= :D"
    " ORDER BY CLIENTCD, TYPE, FLAG, EXCHANGE, SCRIPCD, ISIN, FDRNO, WDATE, AMT";

// A section's one-line heading per row type, and what its columns show.
const char* const kSections[][2] = {{"A", "Margin and collateral by segment"},
                                    {"B", "Securities held as collateral (scrip, ISIN, quantity, rate, haircut, value)"},
                                    {"C", "Fixed deposits running (number and bank, type, amount, maturity)"}};

}  // namespace margin_statement

void ensureStatementSources(Session& session)
{
    Db& db = session.db();
    const QString sysadm = QStringLiteral("SYSADM");
    ensureTable(session, daily::kEnDailyReportFinal);
    for (const OwnTable* t : {&kMarginDeposit, &daily::kEnStkZrv, &daily::kEnTZrvDt, &daily::kEnCommZrvDt}) ensureTable(db, sysadm, *t);
    ensureColumns(db, sysadm, margin_statement::kFdrDetail);
}

QString marginStatementFooter(Session& session)
{
    const auto r = session.db().first(QStringLiteral("SELECT REPORTFOOTER FROM %1 WHERE REPORTTYPE = :T LIMIT 1")
                                          .arg(session.table(QStringLiteral("REPORTMSGFO"))),
                                      {{QStringLiteral("T"), QStringLiteral("Margin")}});
    return r ? r->text(0) : QString();
}

Result marginStatementRows(Session& session, const QDate& runDate)
{
    using namespace margin_statement;
    Db& db = session.db();
    ensureStatementSources(session);
    const QString footer = marginStatementFooter(session);
    return db.query(QString::fromLatin1(kRowsSql)
                        .arg(session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("EN_DAILY_REPORT_FINAL"))),
                    {{QStringLiteral("D"), runDate}, {QStringLiteral("FT"), footer}});
}

Report marginStatementReport(Result& rows, const QDate& runDate)
{
    using namespace margin_statement;
    Report r;
    r.title = QStringLiteral("Client Margin Statement");
    r.headerLines = {QStringLiteral("Date : %1").arg(runDate.toString(QStringLiteral("dd-MM-yyyy")))};
    // Each type's cells in shared columns: the segment, or the scrip, or the deposit.
    QStringList fields = rows.columns();
    const int n = int(fields.size());
    fields << QStringLiteral("SECTION") << QStringLiteral("ITEM") << QStringLiteral("NOTE") << QStringLiteral("V1")
           << QStringLiteral("V2") << QStringLiteral("V3") << QStringLiteral("V4") << QStringLiteral("V5") << QStringLiteral("V6")
           << QStringLiteral("V7") << QStringLiteral("V8") << QStringLiteral("V9") << QStringLiteral("DUE");
    std::vector<QVariantList> data;
    QString footer;
    while (rows.next()) {
        const Row& row = rows.row();
        QVariantList v;
        v.reserve(fields.size());
        for (int i = 0; i < n; ++i) v << row.value(i);
        const QString type = row.text(0);
        footer = row.text(21);
        const auto num = [&](int i) -> QVariant { return row.isNull(i) ? QVariant() : QVariant(row.num(i)); };
        QString section;
        for (const auto& s : kSections)
            if (type == QLatin1String(s[0])) section = QLatin1String(s[1]);
        v << section;
        if (type == QLatin1String("A")) {
            v << row.text(22) << QString();
            for (int i : {5, 6, 9, 10, 7, 13, 12, 14, 37}) v << num(i);  // margin, MTM, loss, delivery, deposit, funds, securities, pledge, other
            v << QVariant();
        } else if (type == QLatin1String("B")) {
            v << (row.text(24) + QLatin1Char(' ') + row.text(25)).trimmed() << row.text(26);
            v << num(29) << num(27) << num(28) << QVariant() << QVariant() << QVariant() << num(30) << QVariant() << QVariant();
            v << QVariant();
        } else {
            v << (row.text(31) + QLatin1Char(' ') + row.text(35)).trimmed() << row.text(33);
            for (int i = 0; i < 8; ++i) v << QVariant();
            v << num(34) << row.value(36);
        }
        data.push_back(std::move(v));
    }
    if (!footer.isEmpty()) r.headerLines << footer;
    r.groups = {{QStringLiteral("CLIENTCD"), QStringLiteral("Client"), true,
                 {QStringLiteral("Client : {CLIENTCD}  {PAR_NAME}"), QStringLiteral("{PAR_ADD1} {PAR_ADD2} {PAR_ADD3}"),
                  QStringLiteral("Phone : {PHNOS}  Email : {EMAILNO}")}},
                {QStringLiteral("TYPE"), QStringLiteral("Section"), false, {QStringLiteral("{SECTION}")}}};
    const auto amount = [](const char* field, const char* caption) {
        return ReportColumn{QString::fromLatin1(field), QString::fromLatin1(caption), 12, Qt::AlignRight, QStringLiteral("0.00")};
    };
    r.columns = {{QStringLiteral("ITEM"), QStringLiteral("Seg/Scrip/FDR"), 22},
                 {QStringLiteral("NOTE"), QStringLiteral("ISIN/Type"), 12},
                 amount("V1", "Margin/Qty"),
                 amount("V2", "MTM/Rate"),
                 amount("V3", "MTMLoss/Hcut"),
                 amount("V4", "Delivery"),
                 amount("V5", "Deposit"),
                 amount("V6", "Funds"),
                 amount("V7", "Sec/Value"),
                 amount("V8", "Pledge"),
                 amount("V9", "Other/Amount"),
                 {QStringLiteral("DUE"), QStringLiteral("Maturity"), 10, Qt::AlignLeft, QStringLiteral("dd-MM-yyyy")}};
    r.grandTotal = false;
    r.paper.landscape = true;
    r.setData(fields, std::move(data));
    return r;
}

std::unique_ptr<Report> ShowMarginRep(Session& session, const QDate& runDate)
{
    Result rows = marginStatementRows(session, runDate);
    return std::make_unique<Report>(marginStatementReport(rows, runDate));
}

}  // namespace tamvex::dmargin
