// The demo firm's client ledger printed as statements: a page per client headed by the
// client's particulars, a running balance that restarts with every client, and the
// ledger's other columns in a landscape band after the amounts.
//
// With TAMVEX_KEEP_REPORTS naming a folder, the PDF and a PNG of each page are left there.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <map>

#include "DemoFixture.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportPages.h"
#include "support/Engines.h"
#include "support/PdfPages.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

const QDate kFrom(2026, 4, 1), kTo(2026, 6, 30);
constexpr int kClients = 3;

class DemoStatementPrint : public DbTest {};

// The statement of the clients (accounts with a PAN) with the most ledger lines in the
// period, in code order.
Report clientStatement(Db& db, QStringList& codes)
{
    for (const Row& r : db.rows("SELECT t.PARTY_CD FROM SYSADM.PARTYTRN t JOIN SYSADM.PARTYMST m ON m.PAR_CODE = t.PARTY_CD"
                                " WHERE t.WDATE BETWEEN :F AND :T AND m.ITAXNO IS NOT NULL GROUP BY t.PARTY_CD ORDER BY COUNT(*) DESC, t.PARTY_CD"
                                " LIMIT " + QString::number(kClients),
                                {{"F", kFrom}, {"T", kTo}}))
        codes << r.text(0);
    codes.sort();
    const QString inClients = QStringLiteral("t.PARTY_CD IN (:C0, :C1, :C2)");
    Binds binds{{"F", kFrom}, {"T", kTo}};
    for (int i = 0; i < codes.size(); ++i) binds.push_back({QStringLiteral("C%1").arg(i), codes[i]});

    std::map<QString, QVariant> opening;
    for (const Row& r : db.rows("SELECT t.PARTY_CD, ROUND(SUM(NVL(t.DEBIT, 0) - NVL(t.CREDIT, 0)), 2) FROM SYSADM.PARTYTRN t"
                                " WHERE " + inClients + " AND t.WDATE < :F GROUP BY t.PARTY_CD",
                                binds))
        opening[r.text(0)] = r.value(1);

    const std::vector<Row> lines = db.rows(
        "SELECT t.PARTY_CD, m.PAR_NAME, m.ITAXNO, m.BRANCHIND, m.PAR_ADD1, m.CITY, m.PINCODE, m.EMAILNO, m.MOBILENOS,"
        " t.WDATE, t.BILLNO, t.NARR, t.DEBIT, t.CREDIT, NVL(t.DEBIT, 0) - NVL(t.CREDIT, 0) AS AMT, t.VALUE_DATE,"
        " t.SETTNO, t.SEGMENT, t.EXCHANGE, t.TRN_TYPE, t.CHQNO, t.SCRIPCD, t.CONTROLNO, t.USERID, t.CHNGDATE"
        " FROM SYSADM.PARTYTRN t JOIN SYSADM.PARTYMST m ON m.PAR_CODE = t.PARTY_CD"
        " WHERE " + inClients + " AND t.WDATE BETWEEN :F AND :T ORDER BY t.PARTY_CD, t.WDATE, t.CONTROLNO",
        binds);
    EXPECT_FALSE(lines.empty());
    const QStringList fields = lines.empty() ? QStringList() : lines.front().columns();
    std::vector<QVariantList> rows;
    QString current;
    for (const Row& r : lines) {
        QVariantList values;
        for (int i = 0; i < r.size(); ++i) values.append(r.value(i));
        if (r.text(0) != current) {
            // The client's opening balance before its first line.
            current = r.text(0);
            const double open = opening.count(current) ? opening[current].toDouble() : 0;
            QVariantList first = values;
            for (int i = fields.indexOf("WDATE"); i < first.size(); ++i) first[i] = QVariant();
            first[fields.indexOf("WDATE")] = kFrom;
            first[fields.indexOf("NARR")] = QStringLiteral("Opening Balance");
            first[fields.indexOf(open >= 0 ? "DEBIT" : "CREDIT")] = std::abs(open);
            first[fields.indexOf("AMT")] = open;
            rows.push_back(first);
        }
        rows.push_back(values);
    }

    Report rep;
    rep.title = db.scalar("SELECT COMPANY FROM SYSADM.PARA").toString();
    rep.headerLines = {"Client Ledger Statement", "From " + kFrom.toString("dd-MM-yyyy") + " To " + kTo.toString("dd-MM-yyyy")};
    rep.paper.landscape = true;
    rep.columnBands = true;
    rep.bandFontPoints = 9;
    const QString money = "#,##0.00";
    rep.columns = {
        {.field = "WDATE", .caption = "Date", .width = 10, .format = "dd-MM-yyyy", .key = true},
        {.field = "BILLNO", .caption = "Bill No", .width = 12, .key = true},
        {.field = "NARR", .caption = "Narration", .width = 40},
        {.field = "DEBIT", .caption = "Debit", .width = 14, .alignment = Qt::AlignRight, .format = money, .total = true},
        {.field = "CREDIT", .caption = "Credit", .width = 14, .alignment = Qt::AlignRight, .format = money, .total = true},
        {.field = "AMT", .caption = "Balance", .width = 15, .alignment = Qt::AlignRight, .format = money,
         .aggregate = ReportAggregate::SumOfLast, .running = true},
        {.field = "VALUE_DATE", .caption = "Value Date", .width = 10, .format = "dd-MM-yyyy"},
        {.field = "SETTNO", .caption = "Settlement", .width = 12},
        {.field = "SEGMENT", .caption = "Segment", .width = 8},
        {.field = "EXCHANGE", .caption = "Exchange", .width = 8},
        {.field = "TRN_TYPE", .caption = "Type", .width = 4},
        {.field = "CHQNO", .caption = "Cheque No", .width = 10},
        {.field = "SCRIPCD", .caption = "Scrip", .width = 10},
        {.field = "CONTROLNO", .caption = "Control No", .width = 10, .alignment = Qt::AlignRight},
        {.field = "USERID", .caption = "User", .width = 8},
        {.field = "CHNGDATE", .caption = "Entered", .width = 10, .format = "dd-MM-yyyy"},
    };
    rep.groups = {{.field = "PARTY_CD",
                   .caption = "Client",
                   .newPage = true,
                   .headerBlock = {"Client  : {PARTY_CD}  {PAR_NAME}", "PAN     : {ITAXNO}    Branch : {BRANCHIND}",
                                   "Address : {PAR_ADD1}, {CITY} {PINCODE}", "Email   : {EMAILNO}    Mobile : {MOBILENOS}",
                                   ""}}};
    rep.grandTotalCaption = "Total of all clients";
    rep.setData(fields, std::move(rows));
    return rep;
}

// Each page painted on an image at 100 dots per inch, as the PDF writer paints it.
void savePagePictures(const ReportPages& pages, const QString& folder)
{
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QSizeF twips = pages.paperTwips();
        QImage image(int(twips.width() / 14.4), int(twips.height() / 14.4), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(1 / 14.4, 1 / 14.4);
        pages.paintPage(painter, p);
        painter.end();
        image.save(QDir(folder).filePath(QStringLiteral("statement-%1.png").arg(p + 1, 2, 10, QLatin1Char('0'))));
    }
}

}  // namespace

TEST_P(DemoStatementPrint, APagePerClientWithItsHeadRunningBalanceAndALandscapeBand)
{
    createDemoData(db(), tamvex::test::demoOptions(20, 3000));
    QStringList codes;
    const Report report = clientStatement(db(), codes);
    ASSERT_EQ(codes.size(), kClients);

    const ReportPages pages(report);
    const ReportLayout& layout = pages.layout();
    ASSERT_EQ(layout.bandCount(), 2);  // date, bill, narration and amounts; then the ledger's other columns
    EXPECT_GT(pages.paperTwips().width(), pages.paperTwips().height());

    // Each client starts a page, headed by its particulars.
    const std::vector<ReportPage> vertical = layout.paginate(pages.linesPerPage());
    QStringList heads;
    for (const ReportPage& p : vertical)
        if (layout.body()[size_t(p.first)].kind == ReportLine::Kind::GroupBlock) heads << layout.body()[size_t(p.first)].text;
    ASSERT_EQ(heads.size(), kClients);
    const QString name = db().scalar("SELECT PAR_NAME FROM SYSADM.PARTYMST WHERE PAR_CODE = :C", {{"C", codes[0]}}).toString();
    EXPECT_EQ(heads[0], "Client  : " + codes[0] + "  " + name);
    EXPECT_EQ(pages.pageCount(), int(vertical.size()) * 2);

    // The closing balance of each client is its ledger's balance at the period's end; the
    // last line sums them.
    QStringList closing;
    double all = 0;
    for (const QString& code : codes) {
        const double balance = db().scalar("SELECT ROUND(SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)), 2) FROM SYSADM.PARTYTRN"
                                           " WHERE PARTY_CD = :C AND WDATE <= :T",
                                           {{"C", code}, {"T", kTo}})
                                   .toDouble();
        closing << formatNumber(balance, "#,##0.00");
        all += balance;
    }
    QStringList shown;
    QString grand;
    for (const ReportLine& line : layout.body(0)) {
        const QString last = line.text.section(' ', -1, -1, QString::SectionSkipEmpty);
        if (line.kind == ReportLine::Kind::Subtotal) shown << last;
        if (line.kind == ReportLine::Kind::GrandTotal) grand = last;
    }
    EXPECT_EQ(shown, closing);
    EXPECT_EQ(grand, formatNumber(all, "#,##0.00"));

    // The amounts in the first band; the second repeats the date and bill number beside
    // the ledger's other columns.
    EXPECT_TRUE(layout.pageHeader(1, 200, 0)[4].text.contains("Balance"));
    const QString second = layout.pageHeader(2, 200, 1)[4].text;
    EXPECT_TRUE(second.startsWith("Date       Bill No") && second.contains("Cheque No") && second.contains("Entered"))
        << second.toStdString();

    QTemporaryDir temp;
    const QString keep = qEnvironmentVariable("TAMVEX_KEEP_REPORTS");
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(folder);
    const QString pdfPath = QDir(folder).filePath("client_statement.pdf");
    exportReportPdf(report, pdfPath);
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const std::vector<QSizeF> sizes = tamvex::test::pdfPageSizes(bytes);
    EXPECT_EQ(int(sizes.size()), pages.pageCount());
    for (const QSizeF& size : sizes) EXPECT_GT(size.width(), size.height());
    if (!keep.isEmpty()) savePagePictures(pages, folder);
}

TAMVEX_ON_ENGINES(DemoStatementPrint);
