// The long-term report of the FIFO screen over this connection's work table: the grouped
// rows with their profits by term, the footer, the printed layout and the "View" window.
#include <QApplication>
#include <QFile>
#include <QTimer>

#include "core/SessionFixture.h"
#include "core/schema/work_tables/WorkTables.h"
#include "gains/fifo/LongTermReport.h"
#include "gains/fifo/LongTermView.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "support/InsertRow.h"
#include "support/PdfPages.h"
#include "support/Printers.h"

namespace tamvex::test::longterm_view {
namespace {

using gains::LongTermReportOptions;
using gains::LongTermReportRow;

// Day n of April 2024 (0: no date).
QVariant day(int n) { return n ? QVariant(QDate(2024, 4, 1).addDays(n - 1)) : QVariant(); }

// One row of the work table as a matching run leaves it.
struct WorkRow {
    const char* client;
    const char* scrip;
    const char* brokType;
    const char* flag;  // nullptr: empty
    int saleDay;       // TRN_DATE; 0: none
    int purDay;        // TRN_SDATE; 0: none
    qint64 qty;
    double rate;
    qint64 balQty;
    double badla;
    std::optional<int> days;
};

// "ord client scrip isin name pur sale | pq pv sq sv days | jobb lt st | type flag [footer]",
// "-" for an empty value.
QString describe(const LongTermReportRow& r)
{
    const auto n = [](const std::optional<double>& v, int decimals) {
        return v ? QString::number(*v, 'f', decimals) : QStringLiteral("-");
    };
    const auto d = [](const QDate& v) { return v.isValid() ? v.toString(QStringLiteral("dd-MM-yy")) : QStringLiteral("-"); };
    const auto t = [](const QString& v) { return v.isEmpty() ? QStringLiteral("-") : v; };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 | %8 %9 ")
               .arg(r.ord)
               .arg(r.trn_clientcd, r.trn_scrip, t(r.ISINCODE), t(r.trn_symbol), d(r.pur_date), d(r.sale_date),
                    n(r.pur_qty, 0), n(r.pur_value, 2)) +
           QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8 [%9]")
               .arg(n(r.sale_qty, 0), n(r.sale_value, 2), r.days ? QString::number(*r.days) : QStringLiteral("-"),
                    n(r.jobb, 2), n(r.lt, 2), n(r.st, 2), t(r.broktype), t(r.trans_flag), r.ReportMsg);
}

class LongTermReportTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const auto& [code, name, isin] : {std::tuple{"S1", "ALPHA LTD", "INE000A01011"}, {"S2", "BETA LTD", "INE000B01012"}})
            insertRow(db(), QStringLiteral("SYSADM.SHAREMST"), {{"SH_CODE", code}, {"SH_NAME", name}, {"ISINCODE", isin}});
    }
    // The rows go into the session's own connection: the work table is private to it.
    void work(const std::vector<WorkRow>& rows)
    {
        ensureTempTable(s().db(), kLongTermTempM);
        for (const WorkRow& w : rows)
            insertRow(s().db(), QStringLiteral("LONGTERMTEMP_M"),
                      {{"TRN_CLIENTCD", w.client},
                       {"TRN_SCRIP", w.scrip},
                       {"BROKTYPE", w.brokType},
                       {"TRANS_FLAG", w.flag ? QVariant(w.flag) : QVariant()},
                       {"TRN_DATE", day(w.saleDay)},
                       {"TRN_SDATE", day(w.purDay)},
                       {"TRN_QTY", w.qty},
                       {"TRN_MKTRATE", w.rate},
                       {"TRN_BALQTY", w.balQty},
                       {"BADLA_RATE", w.badla},
                       {"DAYS", w.days ? QVariant(*w.days) : QVariant()}});
    }
    void footer(const char* type, const char* text)
    {
        insertRow(db(), QStringLiteral("SYSADM.REPORTMSG"), {{"REPORTTYPE", type}, {"REPORTFOOTER", text}});
    }
    QStringList rows()
    {
        QStringList out;
        for (const LongTermReportRow& r : gains::longTermReportRows(s(), {QStringLiteral("01-04-2024"), QStringLiteral("30-04-2024")}).rows)
            out << describe(r);
        return out;
    }
};

TEST_P(LongTermReportTest, GroupsEveryKindOfRowWithItsProfitByTermInReportOrder)
{
    // Delivery parcels are dated within April so that the term shows only through DAYS.
    work({
        {"C2", "S1", "DL", "M", 20, 10, 1, 50, 1, 40, 10},        // another client: listed too
        {"C1", "S2", "DL", nullptr, 12, 0, 6, 140, 0, 0, {}},     // uncovered sale
        {"C1", "S2", "DL", "D", 0, 3, 0, 0, 7, 100, {}},          // held purchase
        {"C1", "S1", "DL", "M", 9, 1, 4, 110, 4, 100, 0},         // sold on the day: neither term
        {"C1", "S1", "DL", "M", 8, 2, 5, 130, 5, 100, 366},       // long term
        {"C1", "S1", "DL", "M", 8, 1, 10, 120, 10, 100, 365},     // short term, with its twin below
        {"C1", "S1", "DL", "M", 8, 1, 10, 121, 10, 100, 365},
        {"C1", "S1", "NN", nullptr, 5, 5, 3, 105, 3, 100, {}},    // jobbing, no flag
        {"C1", "S1", "DL", "M", 8, 1, 2, 90, 2, 100, 364},        // short term, a loss, smaller quantity first
        {"C1", "S9", "DL", "M", 8, 1, 1, 10, 1, 8, 400},          // a scrip the master lacks keeps its row
    });
    const QString a = QStringLiteral("INE000A01011 ALPHA LTD");
    const QString b = QStringLiteral("INE000B01012 BETA LTD");
    EXPECT_EQ(rows(), (QStringList{
                          "1 C1 S1 " + a + " 05-04-24 05-04-24 | 3 300.00 3 315.00 - | 15.00 - - | NN X []",
                          "1 C1 S1 " + a + " 01-04-24 08-04-24 | 2 200.00 2 180.00 364 | 0.00 0.00 -20.00 | DL M []",
                          "1 C1 S1 " + a + " 02-04-24 08-04-24 | 5 500.00 5 650.00 366 | 0.00 150.00 0.00 | DL M []",
                          "1 C1 S1 " + a + " 01-04-24 08-04-24 | 20 2000.00 20 2410.00 365 | 0.00 0.00 410.00 | DL M []",
                          "1 C1 S1 " + a + " 01-04-24 09-04-24 | 4 400.00 4 440.00 0 | 0.00 0.00 0.00 | DL M []",
                          "3 C1 S2 " + b + " - 12-04-24 | 0 0.00 6 840.00 - | 0.00 0.00 0.00 | DL X []",
                          "2 C1 S2 " + b + " 03-04-24 - | 7 700.00 0 0.00 - | 0.00 0.00 0.00 | DL D []",
                          "1 C1 S9 - - 01-04-24 08-04-24 | 1 8.00 1 10.00 400 | 0.00 2.00 0.00 | DL M []",
                          "1 C2 S1 " + a + " 10-04-24 20-04-24 | 1 40.00 1 50.00 10 | 0.00 0.00 10.00 | DL M []",
                      }));
}

TEST_P(LongTermReportTest, EveryRowCarriesTheLongTermFooterOrNothing)
{
    work({{"C1", "S1", "DL", "M", 8, 1, 1, 120, 1, 100, 7}, {"C1", "S2", "DL", "D", 0, 3, 0, 0, 7, 100, {}}});
    const QString noFooter = "1 C1 S1 INE000A01011 ALPHA LTD 01-04-24 08-04-24 | 1 100.00 1 120.00 7 | 0.00 0.00 20.00 | DL M []";
    EXPECT_EQ(rows().value(0), noFooter);

    footer("Margin", "Not this one");
    EXPECT_EQ(rows().value(0), noFooter);
    EXPECT_EQ(gains::longTermFooter(s()), QString());

    footer("Long Term", "Gains are indicative; consult your tax adviser.");
    for (const QString& row : rows()) EXPECT_TRUE(row.endsWith("[Gains are indicative; consult your tax adviser.]")) << qPrintable(row);
}

TEST_P(LongTermReportTest, NoRunOnThisConnectionGivesNoRows)
{
    // Another workstation's rows are its own.
    auto other = workstation();
    ensureTempTable(other->session.db(), kLongTermTempM);
    insertRow(other->session.db(), QStringLiteral("LONGTERMTEMP_M"),
              {{"TRN_CLIENTCD", "C1"}, {"TRN_SCRIP", "S1"}, {"TRN_QTY", 1}, {"BROKTYPE", "DL"}});
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(LongTermReportTest, TheReportPrintsThePeriodAsTypedTheGroupsTheirSumsAndTheFooter)
{
    work({{"C1", "S1", "DL", "M", 8, 1, 10, 120, 10, 100, 400},
          {"C1", "S1", "DL", "M", 9, 1, 5, 90, 5, 100, 100},
          {"C1", "S2", "DL", "D", 0, 3, 0, 0, 7, 100, {}},
          {"C2", "S1", "NN", "N", 5, 5, 3, 105, 3, 100, {}}});
    footer("Long Term", "Note one.\r\nNote two.");
    const gains::LongTermReportResult result =
        gains::longTermReportRows(s(), {QStringLiteral("01-04-2025"), QStringLiteral("31-03-2026")});
    const Report report = gains::longTermReport(result);
    EXPECT_EQ(report.headerLines, QStringList{"From 01-04-2025 To 31-03-2026"});
    EXPECT_FALSE(report.paper.landscape);
    EXPECT_EQ(report.paper.sizeMm, QSizeF(210, 297));

    const ReportLayout layout(report);
    QStringList heads, totals, footers;
    for (const ReportLine& l : layout.body()) {
        const QString t = l.text.simplified();
        if (l.kind == ReportLine::Kind::GroupHeader || l.kind == ReportLine::Kind::GroupBlock) heads << t;
        if (l.kind == ReportLine::Kind::Subtotal || l.kind == ReportLine::Kind::GrandTotal) totals << t;
        if (l.kind == ReportLine::Kind::Footer) footers << t;
    }
    EXPECT_EQ(heads, (QStringList{"Client : C1", "Scrip : S1 ALPHA LTD INE000A01011", "Scrip : S2 BETA LTD INE000B01012",
                                  "Client : C2", "Scrip : S1 ALPHA LTD INE000A01011"}));
    // Pur qty, pur value, sale qty, sale value, jobbing, short term, long term.
    EXPECT_EQ(totals, (QStringList{"Total Scrip : S1 15 1500.00 15 1650.00 0.00 -50.00 200.00",
                                   "Total Scrip : S2 7 700.00 0 0.00 0.00 0.00 0.00",
                                   "Total Client : C1 22 2200.00 15 1650.00 0.00 -50.00 200.00",
                                   "Total Scrip : S1 3 300.00 3 315.00 15.00 0.00 0.00",
                                   "Total Client : C2 3 300.00 3 315.00 15.00 0.00 0.00",
                                   "Grand Total 25 2500.00 18 1965.00 15.00 -50.00 200.00"}));
    EXPECT_EQ(footers, (QStringList{"Note one.", "Note two."}));
    EXPECT_EQ(layout.body().back().kind, ReportLine::Kind::Footer);

    // A PDF on A4 portrait, through the report layer.
    const QString pdf = QDir(QDir::tempPath()).filePath(QStringLiteral("longterm-%1.pdf").arg(QCoreApplication::applicationPid()));
    exportReportPdf(report, pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<QSizeF> pages = pdfPageSizes(f.readAll());
    f.close();
    QFile::remove(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width(), 595, 1);
    EXPECT_NEAR(pages[0].height(), 842, 1);
}

TEST_P(LongTermReportTest, ALongFooterIsWrappedAtTheLineWidth)
{
    work({{"C1", "S1", "DL", "M", 8, 1, 1, 120, 1, 100, 7}});
    QString text;
    for (int i = 0; i < 60; ++i) text += QStringLiteral("word%1 ").arg(i);
    footer("Long Term", text.toLatin1().constData());
    const ReportLayout layout(gains::longTermReport(gains::longTermReportRows(s(), {"01-04-2024", "30-04-2024"})));
    QStringList words;
    int lines = 0;
    for (const ReportLine& l : layout.body())
        if (l.kind == ReportLine::Kind::Footer) {
            ++lines;
            EXPECT_LE(l.text.size(), layout.width()) << qPrintable(l.text);
            words << l.text.split(' ', Qt::SkipEmptyParts);
        }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(words.join(' '), text.trimmed());
}

// "View": the report window "LONG" over the rows, or a date message and no window.
TEST_P(LongTermReportTest, ViewOpensTheReportWindowOrRefusesAnEmptyPeriodBox)
{
    work({{"C1", "S1", "DL", "M", 8, 1, 1, 120, 1, 100, 7}, {"C2", "S2", "DL", "D", 0, 3, 0, 0, 7, 100, {}}});
    footer("Long Term", "Footer text");
    QWidget screen;
    QString caption, header;
    int pages = 0;
    size_t shownRows = 0;
    bool opened = false;
    const auto watch = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* w = qobject_cast<FrmMG13*>(QApplication::activeModalWidget())) {
                opened = true;
                caption = w->windowTitle();
                pages = w->crv->pageCount();
                if (const Report* r = w->crv->reportSource()) {
                    header = r->headerLines.value(0);
                    shownRows = r->rows().size();
                }
                w->close();
            }
        });
    };
    watch();
    gains::viewLongTermReport(s(), &screen, QStringLiteral("01-04-2024"), QStringLiteral("30-04-2024"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, "LONG");
    EXPECT_EQ(header, "From 01-04-2024 To 30-04-2024");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(shownRows, 2u);  // both clients
    EXPECT_TRUE(ui().messages.empty());

    const struct {
        const char *from, *to, *message;
    } refusals[] = {{"", "30-04-2024", "Enter the Date From"}, {"", "", "Enter the Date From"}, {"01-04-2024", "", "Enter the Date to"}};
    for (const auto& c : refusals) {
        ui().clearShown();
        opened = false;
        watch();
        gains::viewLongTermReport(s(), &screen, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened) << c.message;
        ASSERT_EQ(ui().messages.size(), 1u) << c.message;
        EXPECT_EQ(ui().messages[0].text, c.message);
        EXPECT_EQ(ui().messages[0].title, "Validate");
        EXPECT_EQ(ui().messages[0].icon, Icon::Warning);
    }
}

}  // namespace

TAMVEX_ON_ENGINES(LongTermReportTest);

}  // namespace tamvex::test::longterm_view
