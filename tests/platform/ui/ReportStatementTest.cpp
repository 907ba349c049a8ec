// Statements on the report layer: a group per page, a heading block per group, closing
// balances and running sums per group, and wide reports cut into column bands.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportPages.h"
#include "platform/ui/ReportText.h"
#include "support/PdfPages.h"

using namespace tamvex;

namespace {

using Kind = ReportLine::Kind;

// Two branches, three clients; AMT is signed (debit positive).
Report registerReport()
{
    Report r;
    r.title = "CLIENT REGISTER";
    r.columns = {
        {.field = "TDATE", .caption = "Date", .width = 10, .format = "dd-MM-yyyy"},
        {.field = "NARR", .caption = "Narration", .width = 12},
        {.field = "AMT", .caption = "Amount", .width = 10, .alignment = Qt::AlignRight, .format = "0.00"},
    };
    r.groups = {{.field = "BRANCH", .caption = "Branch"}, {.field = "CODE", .caption = "Client"}};
    const QDate d(2024, 4, 1);
    auto row = [&](const char* br, const char* code, const char* name, int day, double amt) {
        return QVariantList{br, code, name, QStringLiteral("PAN%1").arg(code), d.addDays(day), "Bill", amt};
    };
    r.setData({"BRANCH", "CODE", "NAME", "PAN", "TDATE", "NARR", "AMT"},
              {row("B1", "A", "Asha Rao", 0, 100), row("B1", "A", "Asha Rao", 1, -30), row("B1", "A", "Asha Rao", 2, 50),
               row("B1", "B", "Bala Iyer", 0, 200), row("B1", "B", "Bala Iyer", 3, -50),
               row("B2", "C", "Chitra Das", 1, 10), row("B2", "C", "Chitra Das", 4, 20)});
    return r;
}

QStringList texts(const ReportLayout& l, std::initializer_list<Kind> kinds, int band = 0)
{
    QStringList out;
    for (const ReportLine& line : l.body(band))
        if (std::find(kinds.begin(), kinds.end(), line.kind) != kinds.end()) out << line.text;
    return out;
}

// The last word of each line: the amount at the right.
QStringList lastWords(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) out << line.section(' ', -1, -1, QString::SectionSkipEmpty);
    return out;
}

// The first body line of each page.
QStringList pageStarts(const ReportLayout& l, int linesPerPage)
{
    QStringList out;
    for (const ReportPage& p : l.paginate(linesPerPage)) out << l.body()[size_t(p.first)].text.trimmed();
    return out;
}

}  // namespace

TEST(ReportStatement, GroupsStartNewPages)
{
    struct Case {
        const char* name;
        bool branchPage, clientPage;
        int linesPerPage;
        QStringList starts;
    };
    const Case cases[] = {
        {"no page groups", false, false, 80, {"Branch : B1"}},
        {"a page per client", false, true, 80, {"Branch : B1", "Client : B", "Branch : B2"}},
        {"a page per branch", true, false, 80, {"Branch : B1", "Branch : B2"}},
        // 4 heading lines leave 7: client B's total moves on with its rule, the branch
        // total too.
        {"short pages still break at each client", false, true, 11,
         {"Branch : B1", "Client : B", "----------", "Branch : B2", "----------"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r = registerReport();
        r.columns[2].total = true;
        r.groups[0].newPage = c.branchPage;
        r.groups[1].newPage = c.clientPage;
        const ReportLayout l(r);
        EXPECT_EQ(pageStarts(l, c.linesPerPage), c.starts);
        // No page but the last ends in the middle of a group's heading.
        for (const ReportPage& p : l.paginate(c.linesPerPage))
            EXPECT_NE(l.body()[size_t(p.end - 1)].kind, Kind::GroupHeader);
    }
}

TEST(ReportStatement, GroupHeadingBlockTakesTheGroupsFirstRow)
{
    Report r = registerReport();
    r.groups[1].headerBlock = {"Client : {CODE}  {NAME}", "PAN    : {pan}", "From   : {TDATE}", "", "{NOSUCH"};
    const ReportLayout l(r);
    EXPECT_EQ(texts(l, {Kind::GroupHeader, Kind::GroupBlock}),
              QStringList({"Branch : B1", "  Client : A  Asha Rao", "  PAN    : PANA", "  From   : 01-04-2024", "",
                           "  {NOSUCH", "  Client : B  Bala Iyer", "  PAN    : PANB", "  From   : 01-04-2024", "",
                           "  {NOSUCH", "Branch : B2", "  Client : C  Chitra Das", "  PAN    : PANC",
                           "  From   : 02-04-2024", "", "  {NOSUCH"}));
    // A block that would be cut by the page's end moves to the next page whole.
    EXPECT_EQ(pageStarts(l, 16), QStringList({"Branch : B1", "Client : B  Bala Iyer", "Branch : B2"}));

    Report bad = registerReport();
    bad.groups[0].headerBlock = {"Name : {NAME}", "Region : {REGION}"};
    try {
        ReportLayout{bad};
        FAIL() << "a heading naming a missing field was laid out";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains("REGION")) << e.text().toStdString();
    }
}

TEST(ReportStatement, AggregatesPerKind)
{
    // Totals in order: client A, client B, branch B1, client C, branch B2, grand total.
    struct Case {
        const char* name;
        ReportAggregate kind;
        bool running;
        QStringList totals;
    };
    const Case cases[] = {
        {"sum", ReportAggregate::Sum, false, {"120.00", "150.00", "270.00", "30.00", "30.00", "300.00"}},
        {"last row", ReportAggregate::Last, false, {"50.00", "-50.00", "-50.00", "20.00", "20.00", "20.00"}},
        {"closing balance", ReportAggregate::Last, true, {"120.00", "150.00", "150.00", "30.00", "30.00", "30.00"}},
        {"sum of closing balances", ReportAggregate::SumOfLast, true,
         {"120.00", "150.00", "270.00", "30.00", "30.00", "300.00"}},
        {"sum of last rows", ReportAggregate::SumOfLast, false, {"50.00", "-50.00", "0.00", "20.00", "20.00", "20.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r = registerReport();
        r.columns[2].aggregate = c.kind;
        r.columns[2].running = c.running;
        const ReportLayout l(r);
        EXPECT_EQ(lastWords(texts(l, {Kind::Subtotal, Kind::GrandTotal})), c.totals);
    }

    // Without groups "sum of last" is the last value; "total" alone still sums.
    Report flat = registerReport();
    flat.groups.clear();
    flat.columns[2].aggregate = ReportAggregate::SumOfLast;
    EXPECT_EQ(lastWords(texts(ReportLayout(flat), {Kind::GrandTotal})), QStringList({"20.00"}));
    flat.columns[2].aggregate = ReportAggregate::None;
    flat.columns[2].total = true;
    EXPECT_EQ(lastWords(texts(ReportLayout(flat), {Kind::GrandTotal})), QStringList({"300.00"}));
}

TEST(ReportStatement, RunningSumRestartsPerGroup)
{
    struct Case {
        const char* name;
        int groups;  // how many of the two groups the report keeps
        int reset;
        QStringList balances;
    };
    const Case cases[] = {
        {"per client", 2, -1, {"100.00", "70.00", "120.00", "200.00", "150.00", "10.00", "30.00"}},
        {"per branch", 2, 0, {"100.00", "70.00", "120.00", "320.00", "270.00", "10.00", "30.00"}},
        {"a reset level beyond the groups is the innermost", 2, 5,
         {"100.00", "70.00", "120.00", "200.00", "150.00", "10.00", "30.00"}},
        {"no groups: one sum", 0, -1, {"100.00", "70.00", "120.00", "320.00", "270.00", "280.00", "300.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r = registerReport();
        r.groups.resize(size_t(c.groups));
        ReportColumn balance = r.columns[2];
        balance.caption = "Balance";
        balance.running = true;
        balance.runningReset = c.reset;
        r.columns.push_back(balance);
        const ReportLayout l(r);
        EXPECT_EQ(lastWords(texts(l, {Kind::Detail})), c.balances);
    }
}

TEST(ReportStatement, ColumnBandsRepeatTheKeyColumns)
{
    auto col = [](int width, bool key = false) {
        ReportColumn c;
        c.width = width;
        c.key = key;
        return c;
    };
    using Bands = std::vector<std::vector<int>>;
    struct Case {
        const char* name;
        std::vector<ReportColumn> columns;
        int width;
        Bands bands;
    };
    const Case cases[] = {
        {"fits: one band", {col(10, true), col(10), col(10)}, 32, {{0, 1, 2}}},
        {"no width: one band", {col(10), col(50), col(50)}, 0, {{0, 1, 2}}},
        {"keys repeated", {col(10, true), col(10), col(10), col(10)}, 21, {{0, 1}, {0, 2}, {0, 3}}},
        {"several columns per band", {col(4, true), col(5), col(5), col(5), col(5)}, 16, {{0, 1, 2}, {0, 3, 4}}},
        {"a key not at the left keeps its place", {col(6), col(4, true), col(6), col(6)}, 11, {{0, 1}, {1, 2}, {1, 3}}},
        {"keys wider than half a line are not repeated", {col(12, true), col(10), col(10)}, 23, {{0, 1}, {2}}},
        {"a column wider than the line has a band of its own", {col(5), col(30), col(5)}, 20, {{0}, {1}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportLayout::columnBands(c.columns, c.width), c.bands);
    }
}

TEST(ReportStatement, BandsShareTheirLinesAndPages)
{
    Report r = registerReport();
    r.columns[0].key = true;
    r.columns[2].total = true;
    r.columns.push_back({.field = "PAN", .caption = "PAN", .width = 8});
    r.columns.push_back({.field = "NAME", .caption = "Name", .width = 12});
    r.groups[1].newPage = true;
    const ReportLayout l(r, 36);
    ASSERT_EQ(l.bandCount(), 2);
    EXPECT_EQ(l.width(0), 34);  // date, narration, amount
    EXPECT_EQ(l.width(1), 32);  // date, PAN, name
    EXPECT_EQ(l.pageHeader(1, 80, 1)[2].text, "Date       PAN      Name");
    ASSERT_EQ(l.body(0).size(), l.body(1).size());
    for (size_t i = 0; i < l.body(0).size(); ++i) EXPECT_EQ(l.body(0)[i].kind, l.body(1)[i].kind);
    const QStringList details = texts(l, {Kind::Detail}, 1);
    EXPECT_EQ(details.first(), "01-04-2024 PANA     Asha Rao");
    // A band without the totalled column shows the subtotal's label.
    EXPECT_EQ(texts(l, {Kind::Subtotal}, 1).first(), "Total Client : A");
    EXPECT_EQ(texts(l, {Kind::Subtotal}, 0).first(), "Total Client : A" + QString(12, ' ') + "120.00");

    // As text: each page's bands follow one another.
    r.columnBands = true;
    TextPageSetup setup;
    setup.linesPerPage = 40;
    setup.lineWidthInches = 3.6;
    const QStringList pages = reportText(r, setup).split('\f');
    ASSERT_EQ(pages.size(), 6);  // three clients, two bands each
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = pages[p].split('\n');
        EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Page %1").arg(p + 1));
        EXPECT_TRUE(lines[2].startsWith(p % 2 ? "Date       PAN" : "Date       Narration"));
    }
    r.columnBands = false;
    EXPECT_EQ(reportText(r, setup).count('\f'), 2);
}

TEST(ReportStatement, LandscapeBandedStatementAsPdf)
{
    Report r = registerReport();
    r.paper.landscape = true;
    r.columnBands = true;
    r.bandFontPoints = 10;
    r.columns[0].key = true;
    for (int i = 0; i < 8; ++i) r.columns.push_back({.field = "NARR", .caption = QStringLiteral("Extra %1").arg(i), .width = 20});
    r.groups[1].newPage = true;
    r.groups[1].headerBlock = {"Client : {CODE}", "Name   : {NAME}"};
    const ReportPages pages(r);
    const int bands = pages.layout().bandCount();
    EXPECT_GE(bands, 2);
    EXPECT_EQ(pages.pageCount(), 3 * bands);
    EXPECT_GT(pages.paperTwips().width(), pages.paperTwips().height());

    QTemporaryDir dir;
    const QString path = dir.filePath("statement.pdf");
    exportReportPdf(r, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    const std::vector<QSizeF> sizes = tamvex::test::pdfPageSizes(pdf);
    EXPECT_EQ(int(sizes.size()), pages.pageCount());
    for (const QSizeF& size : sizes) EXPECT_GT(size.width(), size.height()) << "a portrait page";
}
