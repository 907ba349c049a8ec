// Report grid, display formats, grid exports and the editable grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <vector>

#include "platform/io/WorkbookReader.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "support/DecimalRounding.h"
#include "support/Golden.h"
#include "support/UserKeys.h"

using namespace tamvex;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A grid as the fill routines leave it: header row, three columns (text, amount, date).
void fillSample(ReportGrid& g)
{
    g.setCols(4);
    g.setRows(1);
    g.setFixedRows(1);
    g.setCellText(0, 1, "CODE");
    g.setCellText(0, 2, "AMOUNT");
    g.setCellText(0, 3, "TDATE");
    g.setColumnFormat(2, "#,##0.00");
    g.setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    g.setColumnNumeric(2, true);
    g.setColumnFormat(3, "dd-MM-yyyy");
    g.addItem("00123\t1250.5\t01-04-2024");
    g.addItem("A, \"B\"\t-0.004\t");
    g.addItem("X\t\t31-03-2025");
}


// An upload layout: two heading rows, an account number that carries its own quotes,
// amounts shown "#,##0.00", dates shown "dd-MMM-yy".
void fillUpload(ReportGrid& g)
{
    g.setCols(5);
    g.setRows(2);
    g.setFixedRows(2);
    const QStringList heads = {"Client Account", "Name", "Funds", "As On"};
    for (int c = 1; c <= 4; ++c) g.setCellText(0, c, heads[c - 1]);
    g.setCellText(1, 4, "(DD-MMM-YY)");
    g.setColumnFormat(3, "#,##0.00");
    g.setColumnNumeric(3, true);
    g.setColumnFormat(4, "dd-MMM-yy");
    g.addItem("\"0012345678\"\tRAM\t1234.5\t2024-08-15");
    g.addItem("\"0000000042\"\tSITA\t-0.004\t");
    g.addItem("\"0099\"\t\t1250.50\t15-08-2024");
}

// A workstation's number format for the length of a test: Qt's default locale, and the
// C library's numeric locale (what printf and strtod follow; a Qt program takes it from
// the environment). A C locale the system lacks is compiled into a temporary folder
// when the locale sources are there; otherwise only Qt's default changes.
class WorkstationLocale {
public:
    WorkstationLocale(const QLocale& qt, const char* c) : qtBefore_(QLocale())
    {
        QLocale::setDefault(qt);
        if (const char* now = std::setlocale(LC_NUMERIC, nullptr)) cBefore_ = now;
        if (c && !std::setlocale(LC_NUMERIC, c) && compile(c)) std::setlocale(LC_NUMERIC, c);
    }
    ~WorkstationLocale()
    {
        std::setlocale(LC_NUMERIC, cBefore_.constData());
        QLocale::setDefault(qtBefore_);
    }
    static QByteArray cNumeric() { return std::setlocale(LC_NUMERIC, nullptr); }

private:
    static bool compile(const char* name)
    {
        static QTemporaryDir dir;
        const QByteArray n(name);
        const qsizetype dot = n.indexOf('.');
        QProcess p;
        p.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QString::fromLatin1(n.left(dot)), QStringLiteral("-f"),
                                              QString::fromLatin1(n.mid(dot + 1)), dir.filePath(QString::fromLatin1(n))});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return false;
        qputenv("LOCPATH", QFile::encodeName(dir.path()));
        return true;
    }
    QLocale qtBefore_;
    QByteArray cBefore_ = "C";
};

}  // namespace

TEST(DisplayFormat, NumbersRoundHalfAwayFromZeroOnTheirDecimalValue)
{
    struct Case {
        double v;
        const char* fmt;
        const char* shown;
    } cases[] = {
        {1250, "0.00", "1250.00"},          {1250.5, "#,##0.00", "1,250.50"},
        {2.675, "0.00", "2.68"},            {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},            {-0.004, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"}, {-1234567.5, "#,##0", "-1,234,568"},
        {0.5, "0", "1"},                    {999.995, "#,##0.00", "1,000.00"},
        {0.1 + 0.2, "0.00", "0.30"},        {12.5, "0.##", "12.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.v, c.fmt), QString(c.shown)) << c.v << " " << c.fmt;
}

namespace {


}  // namespace

// Values near and away from a half, of every size a ledger holds, round as their decimal text does.
TEST(DisplayFormat, RoundingAgreesWithTheDecimalTextNearAndAwayFromAHalf)
{
    std::uint64_t seed = 12345;
    const auto next = [&] { seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; return seed >> 11; };
    std::vector<double> values{0, -0.0, 0.005, 0.015, 0.125, 2.675, 1.005, 1.115, 0.285, 1234.565, 999.995, 4.35 * 100 / 100,
                               1e8 + 0.005, 99999999.995, 0.1 + 0.2, 1e-12, 5e-3 - 1e-17, 123456789.125, 987654321.005};
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, double(next() % 11) - 2);  // 0.01 .. 1e8
        const double cents = double(next() % 1000000) / 1000 * magnitude;  // often a tie at the third decimal
        const double noise = (i % 3 == 0) ? 0 : double(int(next() % 2001) - 1000) * 1e-12 * magnitude;
        values.push_back((i % 2 ? -1 : 1) * (cents + noise));
    }
    for (const double v : values)
        for (const int d : {0, 2, 3})
            ASSERT_EQ(roundHalfAway(v, d), test::roundedOnDecimalText(v, d)) << std::setprecision(17) << v << " to " << d;
}

TEST(DisplayFormat, TextShownThroughAFormat)
{
    EXPECT_EQ(formatText("1250", "0.00"), "1250.00");
    EXPECT_EQ(formatText("", "0.00"), "");                  // NULL number stays empty
    EXPECT_EQ(formatText("ABC", "0.00"), "ABC");
    EXPECT_EQ(formatText("2024-04-01", "dd-MM-yyyy"), "01-04-2024");
    EXPECT_EQ(formatText("01/04/2024", "dd-MM-yyyy"), "01-04-2024");
    EXPECT_EQ(formatText("1,250.00", "0.00"), "1250.00");
    EXPECT_EQ(formatText("1,25", "0.00"), "1,25");
    EXPECT_EQ(formatText("anything", ""), "anything");
    EXPECT_EQ(dateOf(QVariant(QStringLiteral("2024-02-29"))), QDate(2024, 2, 29));
    EXPECT_FALSE(dateOf(QVariant(QStringLiteral("2024-02-30"))).has_value());
    EXPECT_FALSE(dateOf(QVariant(qint64(20240229))).has_value());
}

TEST(DisplayFormat, LeadingNumberReadsGroupedAmounts)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1,250.00", 1250},   {"-125.50", -125.5}, {"", 0},         {"   42", 42},
        {"12abc", 12},        {"abc", 0},          {"-", 0},        {"1,234,567.89", 1234567.89},
        {"0.5.5", 0.5},       {"+7", 7},           {",5", 0},       {"3,", 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(ReportGrid, CellsRowsAndColumns)
{
    ReportGrid g;
    fillSample(g);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 4);
    EXPECT_EQ(g.cellText(1, 1), "00123");
    EXPECT_EQ(g.cellText(1, 0), "");
    EXPECT_EQ(g.cellText(1, 2), "1250.5");
    EXPECT_EQ(g.displayText(1, 2), "1,250.50");
    EXPECT_EQ(g.displayText(2, 2), "0.00");
    EXPECT_EQ(g.displayText(3, 2), "");
    EXPECT_EQ(g.displayText(0, 2), "AMOUNT");  // headings are not formatted
    EXPECT_EQ(g.cellText(2, 3), "");

    // Fields beyond the last column are dropped; tabs never enter a cell.
    g.addItem("a\tb\tc\td\te");
    EXPECT_EQ(g.cellText(4, 3), "c");
    g.setCols(5);
    EXPECT_EQ(g.cellText(4, 4), "");
    g.setCellText(4, 4, "x\ty");
    EXPECT_EQ(g.cellText(4, 4), "x y");
    EXPECT_EQ(g.cellText(4, 3), "c");

    // Narrowing the grid removes the cells of the dropped columns for good.
    g.setCols(2);
    g.setCols(5);
    EXPECT_EQ(g.cellText(4, 1), "a");
    EXPECT_EQ(g.cellText(4, 2), "");
    EXPECT_EQ(g.cellText(1, 3), "");

    g.setRows(2);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cellText(2, 1), "");
    g.setRows(3);
    EXPECT_EQ(g.cellText(2, 1), "");
}

TEST(ReportGrid, MergeBoldAndFit)
{
    ReportGrid g;
    fillSample(g);
    g.setBold(3, 1, 3, 2);
    EXPECT_TRUE(g.isBold(3, 1));
    EXPECT_TRUE(g.isBold(3, 2));
    EXPECT_FALSE(g.isBold(3, 3));
    g.merge(0, 1, 0, 3);
    EXPECT_TRUE(g.isMerged(0, 2));
    EXPECT_FALSE(g.isMerged(1, 2));
    EXPECT_EQ(g.view()->columnSpan(0, 1), 3);

    g.setColumnWidth(1, 5);
    g.autoFit(1);
    const int narrow = g.columnWidth(1);
    g.addItem("A much longer code than the others\t1\t");
    g.autoFit(1);
    EXPECT_GT(g.columnWidth(1), narrow + 50);
    // The merged heading does not widen a column.
    g.setCellText(0, 2, QString(200, QChar('W')));
    g.autoFit(2);
    EXPECT_LT(g.columnWidth(2), 300);
}

// Merges looked up by row: an overlapping merge replaces the ones it meets, shrinking the
// grid drops the spans past its end, and spans added after a replacement are still found.
TEST(ReportGrid, MergesReplaceWhatTheyOverlapAndGoWithTheirRows)
{
    ReportGrid g;
    g.setCols(6);
    g.setRows(40);
    for (int r = 0; r < 30; r += 3) g.merge(r, 1, r + 1, 2);  // rows r and r+1, columns 1-2
    EXPECT_TRUE(g.isMerged(4, 2));
    EXPECT_FALSE(g.isMerged(5, 1));
    EXPECT_FALSE(g.isMerged(4, 3));
    EXPECT_EQ(g.view()->rowSpan(3, 1), 2);

    g.merge(4, 2, 6, 4);  // meets the spans at rows 3-4 and 6-7
    EXPECT_FALSE(g.isMerged(3, 1));
    EXPECT_FALSE(g.isMerged(7, 1));
    EXPECT_TRUE(g.isMerged(5, 3));
    EXPECT_TRUE(g.isMerged(9, 1));  // untouched
    g.merge(20, 4, 21, 5);
    EXPECT_TRUE(g.isMerged(21, 5));
    EXPECT_TRUE(g.isMerged(21, 1));  // beside it, not overlapped
    g.merge(9, 1, 9, 1);             // one cell: only removes what it meets
    EXPECT_FALSE(g.isMerged(10, 2));

    g.setRows(22);  // the span at rows 21-22 goes; 20-21 stays
    EXPECT_TRUE(g.isMerged(20, 4));
    EXPECT_TRUE(g.isMerged(18, 1));
    g.setRows(20);
    EXPECT_FALSE(g.isMerged(20, 4));
    EXPECT_FALSE(g.isMerged(21, 1));
    g.setRows(40);
    g.merge(30, 1, 30, 5);
    EXPECT_TRUE(g.isMerged(30, 5));
}

TEST(ReportGrid, FitMeasuresNumbersAsTheirFormatShowsThem)
{
    ReportGrid g;
    g.setCols(2);
    g.setRows(1);
    g.setFixedRows(1);
    g.setCellText(0, 1, QStringLiteral("V"));
    g.setColumnFormat(1, QStringLiteral("0.00"));
    for (int i = 0; i < 20; ++i) g.addItem(QStringLiteral("1.123456789"), false);  // shown "1.12"
    g.addItem(QStringLiteral("123456"), false);  // shown "123456.00", shorter as stored
    g.refresh();
    g.autoFit(1);
    const QFontMetrics m(g.view()->font());
    EXPECT_GE(g.columnWidth(1), m.horizontalAdvance(QStringLiteral("123456.00")));
}

TEST(ReportGrid, FixedRowsStayInViewAndWidthsSurviveRedraw)
{
    ReportGrid g;
    g.resize(600, 300);
    g.show();
    fillSample(g);
    g.autoFit(1);
    const int w = g.columnWidth(1);
    EXPECT_LT(w, 80);
    for (int i = 0; i < 500; ++i) g.addItem("r\t1\t", false);
    g.refresh();
    EXPECT_EQ(g.columnWidth(1), w);
    EXPECT_EQ(g.view()->columnWidth(1), w);

    auto* head = g.findChild<QTableView*>("fixedRows");
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->isVisible());
    EXPECT_EQ(head->height(), head->rowHeight(0));
    EXPECT_EQ(head->columnWidth(1), w);
    EXPECT_TRUE(g.view()->isRowHidden(0));
    EXPECT_FALSE(g.view()->isRowHidden(1));
    g.view()->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(head->indexAt(QPoint(head->columnViewportPosition(2) + 3, 3)), g.model()->index(0, 2));

    g.setFixedRows(0);
    EXPECT_FALSE(head->isVisible());
    EXPECT_FALSE(g.view()->isRowHidden(0));
}

TEST(ReportGrid, ShownColumnsAreAsWideAsTheirHeadings)
{
    // The trial grid's heading rows: a title merged across the columns, then the headings.
    ReportGrid g;
    g.setAutoRedraw(false);
    g.setCols(5);
    g.setRows(2);
    g.setFixedRows(2);
    g.setCellText(0, 1, QString(60, QChar('W')));
    g.merge(0, 1, 0, 4);
    const QStringList heads{"Group", "A/C Code", "Account Head Name", "Amount (Rs)"};
    for (int c = 1; c <= 4; ++c) g.setCellText(1, c, heads[c - 1]);
    g.setBold(1, 1, 1, 4);
    for (const auto& [col, width] : {std::pair{1, 105}, {2, 50}, {3, 0}, {4, 40}}) g.setColumnWidth(col, width);
    g.addItem("CLIENT\tHDFCCLT\tHDFC BANK\t-38890067.94", false);
    g.setAutoRedraw(true);

    QFont bold = g.view()->font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    EXPECT_EQ(g.view()->columnWidth(1), 105);  // wide enough already; the title does not widen it
    EXPECT_GE(g.view()->columnWidth(2), m.horizontalAdvance("A/C Code"));
    EXPECT_GE(g.view()->columnWidth(4), m.horizontalAdvance("Amount (Rs)"));
    EXPECT_EQ(g.view()->columnWidth(3), 0);  // a hidden column stays hidden
    EXPECT_EQ(g.columnWidth(2), 50);         // the width asked for is kept
    // A heading that is a sentence is cut rather than widen its column across the screen.
    g.setCellText(1, 3, QString(300, QChar('x')));
    g.setColumnWidth(3, 60);
    EXPECT_LT(g.view()->columnWidth(3), 400);
}

TEST(ReportGrid, RowsAppendedWithoutRedrawAppearAtRefresh)
{
    ReportGrid g;
    g.setCols(3);
    g.setRows(1);
    g.setFixedRows(1);
    const int before = g.model()->rowCount();
    g.addItem("a\tb", false);
    g.addItem("c\td", false);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(2, 2), "d");
    EXPECT_EQ(g.model()->rowCount(), before);
    g.refresh();
    EXPECT_EQ(g.model()->rowCount(), 3);
}

// Texts of one length differ in width: the widest of many equally long ones is fitted.
TEST(ReportGrid, AutoFitMeasuresEveryTextOfTheLongestLength)
{
    ReportGrid g;
    g.setCols(2);
    g.setRows(1);
    g.setFixedRows(1);
    for (int i = 0; i < 40; ++i) g.addItem(QStringLiteral("IIIIIIIIIL"), false);
    g.addItem(QStringLiteral("WWWWWWWWWM"), false);
    g.refresh();
    g.autoFit(1);
    EXPECT_GE(g.columnWidth(1), g.view()->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWM")));
}

TEST(ReportGrid, AppendingTwoHundredThousandRowsStaysFast)
{
    ReportGrid g;
    g.resize(800, 600);
    g.show();
    g.setCols(9);
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 1; c < 9; ++c) g.setCellText(0, c, QStringLiteral("COL%1").arg(c));
    g.setColumnFormat(5, "0.00");
    const int n = 200000;
    QElapsedTimer t;
    t.start();
    g.setAutoRedraw(false);
    for (int i = 0; i < n; ++i)
        g.addItem(QStringLiteral("C%1\tNAME OF CLIENT %1\t01-04-2024\tNSE\t%2\t%3\tX\tY")
                      .arg(i)
                      .arg(QString::number(i * 1.25, 'f', 2))
                      .arg(i % 7),
                  false);
    for (int c = 1; c < 9; ++c) g.autoFit(c);
    g.refresh();
    g.setAutoRedraw(true);
    QCoreApplication::processEvents();
    const qint64 ms = t.elapsed();
    EXPECT_EQ(g.rows(), n + 1);
    EXPECT_EQ(g.model()->rowCount(), n + 1);
    EXPECT_EQ(g.cellText(n, 1), QStringLiteral("C%1").arg(n - 1));
    EXPECT_EQ(g.displayText(n, 5), formatNumber((n - 1) * 1.25, "0.00"));
    EXPECT_LT(ms, 8000) << "appending " << n << " rows took " << ms << " ms";
}

// The sample's rows as a report keeps them and lends them to a grid.
class SampleRows : public GridRowSource {
public:
    int rowCount() const override { return 4; }
    int colCount() const override { return 4; }
    QString rowText(int row) const override
    {
        static const char* const rows[] = {"\tCODE\tAMOUNT\tTDATE", "\t00123\t1250.5\t01-04-2024", "\tA, \"B\"\t-0.004",
                                           "\tX\t\t31-03-2025"};
        return QString::fromLatin1(rows[row]);
    }
    CellStyle style(int row, int col) const override
    {
        CellStyle s;
        s.bold = row == 0;
        if (row == 3 && col == 1) s.foreground = QColor(0, 0, 255);
        return s;
    }
};

TEST(ReportGrid, LentRowsReadAndExportAsOwnRowsAndAreCopiedInOnWrite)
{
    QTemporaryDir dir;
    ReportGrid own, lent;
    fillSample(own);
    lent.setCols(4);
    lent.setRowSource(std::make_shared<SampleRows>());
    lent.setFixedRows(1);
    lent.setColumnFormat(2, "#,##0.00");
    lent.setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lent.setColumnNumeric(2, true);
    lent.setColumnFormat(3, "dd-MM-yyyy");
    lent.merge(3, 1, 3, 2);
    ASSERT_EQ(lent.rows(), own.rows());
    ASSERT_EQ(lent.cols(), 4);
    for (int r = 0; r < own.rows(); ++r)
        for (int c = 0; c < own.cols(); ++c) {
            EXPECT_EQ(lent.cellText(r, c), own.cellText(r, c)) << r << "," << c;
            EXPECT_EQ(lent.displayText(r, c), own.displayText(r, c)) << r << "," << c;
        }
    EXPECT_TRUE(lent.isBold(0, 2));
    EXPECT_FALSE(lent.isBold(1, 2));
    EXPECT_EQ(lent.textColor(3, 1), QColor(0, 0, 255));
    EXPECT_TRUE(lent.isMerged(3, 2));
    for (int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::BackgroundRole)})
        EXPECT_EQ(lent.model()->data(lent.model()->index(2, 2), role), own.model()->data(own.model()->index(2, 2), role)) << role;
    EXPECT_TRUE(lent.model()->data(lent.model()->index(0, 1), Qt::FontRole).value<QFont>().bold());
    const QString a = dir.filePath("own.csv"), b = dir.filePath("lent.csv");
    own.exportToCsv(a);
    lent.exportToCsv(b);
    EXPECT_EQ(readBytes(b), readBytes(a));
    const SheetCells ownBook = WorkbookReader(own.exportToExcel(dir.filePath("own.xlsx"))).sheet(0);
    const SheetCells lentBook = WorkbookReader(lent.exportToExcel(dir.filePath("lent.xlsx"))).sheet(0);
    ASSERT_EQ(lentBook.rowCount(), ownBook.rowCount());
    for (int r = 1; r <= ownBook.rowCount(); ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(lentBook.value(r, c), ownBook.value(r, c)) << r << "," << c;

    // A write copies the rows in with their looks; emptying drops them.
    lent.setCellText(2, 1, "Z");
    EXPECT_FALSE(lent.model()->hasRowSource());
    EXPECT_EQ(lent.cellText(2, 1), "Z");
    EXPECT_EQ(lent.cellText(1, 1), "00123");
    EXPECT_EQ(lent.cellText(3, 3), "31-03-2025");
    EXPECT_TRUE(lent.isBold(0, 3));
    EXPECT_EQ(lent.textColor(3, 1), QColor(0, 0, 255));
    lent.setRowSource(std::make_shared<SampleRows>());
    lent.setRows(0);
    EXPECT_EQ(lent.rows(), 0);
    EXPECT_FALSE(lent.model()->hasRowSource());
}

TEST(ReportGrid, ExcelExportReopensWithTheSameCells)
{
    QTemporaryDir dir;
    ReportGrid g;
    fillSample(g);
    const QString written = g.exportToExcel(dir.filePath("COLL_DETAIL.xls"));
    EXPECT_EQ(written, dir.filePath("COLL_DETAIL.xlsx"));
    EXPECT_FALSE(QFile::exists(dir.filePath("COLL_DETAIL.xls")));

    WorkbookReader book(written);
    const SheetCells s = book.sheet(0);
    // Heading row first, column 0 left out.
    EXPECT_EQ(s.text(1, 1), "CODE");
    EXPECT_EQ(s.text(1, 2), "AMOUNT");
    EXPECT_EQ(s.text(1, 3), "TDATE");
    EXPECT_EQ(s.value(2, 1), QVariant(QStringLiteral("00123")));  // a code stays text
    EXPECT_DOUBLE_EQ(s.value(2, 2).toDouble(), 1250.5);            // an amount is a number
    EXPECT_EQ(s.value(2, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(s.text(2, 3), "01-04-2024");
    EXPECT_EQ(s.text(3, 1), "A, \"B\"");
    EXPECT_DOUBLE_EQ(s.value(3, 2).toDouble(), -0.004);
    EXPECT_TRUE(s.isEmpty(3, 3));
    EXPECT_TRUE(s.isEmpty(4, 2));
    EXPECT_EQ(s.text(4, 3), "31-03-2025");
    EXPECT_EQ(s.rowCount(), 4);
    EXPECT_EQ(s.columnCount(), 3);

    // Without the heading row, with the fixed column.
    const QString second = g.exportToExcel(dir.filePath("second.xlsx"), false, true);
    const SheetCells t = WorkbookReader(second).sheet(0);
    EXPECT_EQ(t.text(1, 2), "00123");
    EXPECT_EQ(t.rowCount(), 3);
}

// Columns the screen did not mark numeric: amounts written as text by the screen still reach
// the workbook as numbers; codes, quantities and mixed columns stay text.
TEST(ReportGrid, ExcelExportWritesTextAmountsOfUnmarkedColumnsAsNumbers)
{
    struct Case {
        const char* name;
        QStringList cells;
        bool numbers;
    } cases[] = {
        {"MTM", {"-46581.59", "1000.00", ""}, true},
        {"RATE", {"230.3333", "12"}, true},
        {"CODE", {"00123", "100.50"}, false},  // a code with leading zeros
        {"QTY", {"50", "-10"}, false},          // no point: quantities and codes look alike
        {"MIXED", {"12.50", "N.A."}, false},
        {"SPLIT", {"1,234.50", "2.00"}, false},
        {"NAN", {"nan", "2.00"}, false},
    };
    QTemporaryDir dir;
    ReportGrid g;
    g.setCols(int(std::size(cases)) + 1);
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < int(std::size(cases)); ++c) g.setCellText(0, c + 1, QString::fromLatin1(cases[c].name));
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (const Case& c : cases) row << (r < c.cells.size() ? c.cells[r] : QString());
        g.addItem(row.join('\t'));
    }
    const SheetCells s = WorkbookReader(g.exportToExcel(dir.filePath("amounts.xlsx"))).sheet(0);
    for (int c = 0; c < int(std::size(cases)); ++c) {
        SCOPED_TRACE(cases[c].name);
        for (int r = 0; r < cases[c].cells.size(); ++r) {
            if (cases[c].cells[r].isEmpty()) continue;
            EXPECT_EQ(s.value(r + 2, c + 1).typeId() == QMetaType::Double, cases[c].numbers) << cases[c].cells[r].toStdString();
        }
    }
    EXPECT_DOUBLE_EQ(s.value(2, 1).toDouble(), -46581.59);
    EXPECT_EQ(s.value(2, 3), QVariant(QStringLiteral("00123")));
}

TEST(ReportGrid, ExcelExportFailureIsReported)
{
    QTemporaryDir dir;
    ReportGrid g;
    fillSample(g);
    EXPECT_THROW(g.exportToExcel(dir.filePath("no/such/folder/x.xls")), GridExportError);
}

TEST(ReportGrid, CsvExportWritesWhatTheGridShows)
{
    QTemporaryDir dir;
    ReportGrid g;
    fillSample(g);
    const QString path = dir.filePath("grid.csv");
    EXPECT_EQ(g.exportToCsv(path), path);
    EXPECT_EQ(readBytes(path), QByteArray("CODE,AMOUNT,TDATE\r\n"
                                          "00123,\"1,250.50\",01-04-2024\r\n"
                                          "\"A, \"\"B\"\"\",0.00,\r\n"
                                          "X,,31-03-2025\r\n"));
    g.exportToCsv(path, false, true);
    EXPECT_EQ(readBytes(path).left(30), QByteArray(",00123,\"1,250.50\",01-04-2024\r\n"));
    EXPECT_THROW(g.exportToCsv(dir.filePath("no/such/folder/x.csv")), GridExportError);
}

TEST(ReportGrid, UploadExportWritesTheCellTextsWithoutQuoting)
{
    QTemporaryDir dir;
    ReportGrid g;
    fillUpload(g);
    const QString upload = dir.filePath("upload.csv"), shown = dir.filePath("shown.csv");
    g.exportToCsv(upload, GridExport::upload());
    EXPECT_EQ(readBytes(upload), readBytes(tamvex::test::goldenPath("platform/ui", "grid_upload.csv")));
    g.exportToCsv(shown);  // the default stays what the grid shows, quoted as needed
    EXPECT_EQ(readBytes(shown), readBytes(tamvex::test::goldenPath("platform/ui", "grid_shown.csv")));
    g.exportToCsv(upload, {.fixedRows = false, .cells = GridExport::Cells::Stored});
    EXPECT_EQ(readBytes(upload).left(32), QByteArray("\"\"\"0012345678\"\"\",RAM,1234.5,2024"));

    const SheetCells s = WorkbookReader(g.exportToExcel(dir.filePath("upload.xls"), GridExport::upload())).sheet(0);
    EXPECT_EQ(s.text(3, 1), "\"0012345678\"");
    EXPECT_EQ(s.value(3, 3), QVariant(1234.5));  // a number cell, as stored
    EXPECT_EQ(s.text(3, 4), "2024-08-15");
    EXPECT_EQ(s.value(4, 3), QVariant(-0.004));
    EXPECT_EQ(s.text(5, 4), "15-08-2024");
    const SheetCells t = WorkbookReader(g.exportToExcel(dir.filePath("shown.xlsx"))).sheet(0);
    EXPECT_EQ(t.value(3, 3), QVariant(1234.5));
    EXPECT_EQ(t.text(3, 4), "15-Aug-24");
}

TEST(ReportGrid, NumbersInFilesUseAPointWhateverTheWorkstationLocale)
{
    struct Case {
        const char* name;
        QLocale qt;
        const char* c;
    } cases[] = {
        {"German", QLocale(QLocale::German, QLocale::Germany), "de_DE.UTF-8"},
        {"Indian", QLocale(QLocale::English, QLocale::India), nullptr},
        {"Hindi", QLocale(QLocale::Hindi, QLocale::India), nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const WorkstationLocale locale(k.qt, k.c);
        if (k.c && WorkstationLocale::cNumeric() != k.c) std::printf("note: no C locale %s here\n", k.c);

        EXPECT_EQ(formatNumber(1234567.891, "#,##0.00"), "1,234,567.89");
        EXPECT_EQ(formatText("2024-08-15", "dd-MMM-yy"), "15-Aug-24");
        EXPECT_DOUBLE_EQ(roundHalfAway(2.675, 2), 2.68);
        EXPECT_DOUBLE_EQ(roundHalfAway(-1234.565, 2), -1234.57);
        EXPECT_DOUBLE_EQ(leadingNumber("1,234.5 Dr"), 1234.5);

        QTemporaryDir dir;
        ReportGrid g;
        fillUpload(g);
        g.exportToCsv(dir.filePath("upload.csv"), GridExport::upload());
        EXPECT_EQ(readBytes(dir.filePath("upload.csv")), readBytes(tamvex::test::goldenPath("platform/ui", "grid_upload.csv")));
        g.exportToCsv(dir.filePath("shown.csv"));
        EXPECT_EQ(readBytes(dir.filePath("shown.csv")), readBytes(tamvex::test::goldenPath("platform/ui", "grid_shown.csv")));
        const SheetCells s = WorkbookReader(g.exportToExcel(dir.filePath("upload.xlsx"))).sheet(0);
        EXPECT_EQ(s.value(3, 3), QVariant(1234.5));
        EXPECT_EQ(s.value(5, 3), QVariant(1250.5));
    }
}

namespace {

// What the view does for the user: a key on the active cell, or a value written through the model.
void press(EditGrid& g, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(g.view(), &down);
}
void userWrites(EditGrid& g, int row, int col, const QVariant& value, int role = Qt::EditRole)
{
    g.view()->model()->setData(g.view()->model()->index(row - 1, col - 1), value, role);
}

}  // namespace

TEST(EditGrid, CheckBoxesColoursAndCells)
{
    EditGrid g;
    g.setCols(9);
    g.setRows(4);
    g.setCellText(0, 3, "Full Lock");
    for (int c = 3; c <= 7; ++c) g.setColumnCheckBox(c, true);
    g.setColumnHidden(8, true);
    g.setCellText(1, 1, "A");
    g.setCellText(1, 3, "1");
    g.setCellText(1, 4, "0");
    g.setChecked(2, 5, true);
    g.setRowBackground(1, QColor(187, 210, 221));
    g.setToolTip("Right Click for More Options");

    EXPECT_EQ(g.cellText(0, 3), "Full Lock");
    EXPECT_EQ(g.cellText(1, 1), "A");
    EXPECT_EQ(g.cellText(1, 3), "1");
    EXPECT_EQ(g.cellText(1, 4), "0");
    EXPECT_EQ(g.cellText(2, 5), "1");
    EXPECT_EQ(g.cellText(3, 7), "0");
    EXPECT_TRUE(g.isColumnHidden(8));
    EXPECT_EQ(g.cellBackground(1, 8), QColor(187, 210, 221));
    EXPECT_NE(g.cellBackground(2, 1), QColor(187, 210, 221));
    EXPECT_EQ(g.toolTip(), "Right Click for More Options");
}

TEST(EditGrid, SignalsUserChangesOnly)
{
    EditGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setColumnCheckBox(2, true);
    std::vector<std::tuple<int, int, bool>> clicks;
    std::vector<std::pair<int, int>> edits;
    QObject::connect(&g, &EditGrid::checkBoxClicked, [&](int r, int c, bool on) { clicks.emplace_back(r, c, on); });
    QObject::connect(&g, &EditGrid::cellEdited, [&](int r, int c) { edits.emplace_back(r, c); });
    g.setChecked(1, 2, true);  // by the program: no signal
    g.setCellText(1, 1, "x");
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(edits.empty());
    g.setRowTexts(1, {{"a", "1", "b"}});
    g.setRowTexts(1, 2, [](int i, int col) { return QString("%1-%2").arg(i).arg(col); });
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(edits.empty());
    userWrites(g, 2, 2, Qt::Checked, Qt::CheckStateRole);  // as a click on row 2, column 2
    userWrites(g, 1, 3, "typed");                         // as an edit of row 1, column 3
    userWrites(g, 1, 3, "typed");                         // the same text again changes nothing
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_tuple(2, 2, true));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(1, 3));
    EXPECT_EQ(g.cellText(1, 3), "typed");
}

TEST(EditGrid, KeysTickBoxesAndTypeIntoOpenCellsOnly)
{
    EditGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setColumnCheckBox(1, true);
    g.setColumnLocked(3, true);
    g.setRowTexts(1, {{"0", "x", "locked"}, {"1", "y", "locked"}});
    g.resize(400, 300);
    g.show();
    std::vector<std::tuple<int, int, bool>> clicks;
    std::vector<std::pair<int, int>> edits;
    std::vector<int> keys;
    QObject::connect(&g, &EditGrid::checkBoxClicked, [&](int r, int c, bool on) { clicks.emplace_back(r, c, on); });
    QObject::connect(&g, &EditGrid::cellEdited, [&](int r, int c) { edits.emplace_back(r, c); });
    QObject::connect(&g, &EditGrid::keyPressed, [&](int key, Qt::KeyboardModifiers) { keys.push_back(key); });

    // Space ticks and clears the active box.
    ASSERT_TRUE(g.setActiveCell(2, 1));
    press(g, Qt::Key_Space, " ");
    EXPECT_FALSE(g.isChecked(2, 1));
    EXPECT_EQ(g.cellText(2, 1), "0");
    press(g, Qt::Key_Space, " ");
    EXPECT_EQ(g.cellText(2, 1), "1");
    EXPECT_EQ(clicks, (std::vector<std::tuple<int, int, bool>>{{2, 1, false}, {2, 1, true}}));
    // A key opens an open cell's editor, which commits on leaving; a locked cell takes none.
    ASSERT_TRUE(g.setActiveCell(1, 2));
    press(g, Qt::Key_Q, "q");
    ASSERT_TRUE(g.setActiveCell(1, 3));
    EXPECT_EQ(g.cellText(1, 2), "q");
    press(g, Qt::Key_Q, "q");
    ASSERT_TRUE(g.setActiveCell(2, 2));
    EXPECT_EQ(g.cellText(1, 3), "locked");
    EXPECT_EQ(edits, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(keys.size(), 4u);
}

TEST(EditGrid, LeavingACellCanBeRefused)
{
    EditGrid g;
    g.setCols(4);
    g.setRows(4);
    std::vector<std::tuple<int, int, int, int>> moves;
    QObject::connect(&g, &EditGrid::currentCellChanged, [&](int r, int c, int pr, int pc) { moves.emplace_back(r, c, pr, pc); });
    ASSERT_TRUE(g.setActiveCell(1, 1));
    std::vector<std::tuple<int, int, int, int>> asked;
    bool allow = false;
    g.leaveCell = [&](int r, int c, int nr, int nc) {
        asked.emplace_back(r, c, nr, nc);
        return allow;
    };
    EXPECT_FALSE(g.setActiveCell(2, 3));
    EXPECT_EQ(g.activeRow(), 1);
    EXPECT_EQ(g.activeCol(), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_tuple(1, 1, 2, 3));
    allow = true;
    EXPECT_TRUE(g.setActiveCell(2, 3));
    EXPECT_EQ(g.activeRow(), 2);
    EXPECT_EQ(g.activeCol(), 3);
    // Only the moves made are signalled.
    EXPECT_EQ(moves, (std::vector<std::tuple<int, int, int, int>>{{1, 1, 0, 0}, {2, 3, 1, 1}}));
}

// A command's key pressed while a cell is being typed in (F9 on "Save(F9)", Esc), and the
// focus going to another control, end the edit first: the text goes into the cell and the
// changed cell is checked by leaveCell, whose refusal leaves the command unrun (Esc excepted).
TEST(EditGrid, ACommandKeyOrTheFocusLeavingEndsTheEditAsLeavingTheCellWould)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* g = new EditGrid;
    auto* save = new QPushButton("Save(F9)");
    auto* other = new QLineEdit;
    for (QWidget* w : {static_cast<QWidget*>(g), static_cast<QWidget*>(save), static_cast<QWidget*>(other)}) layout->addWidget(w);
    save->setShortcut(Qt::Key_F9);
    g->setCols(3);
    g->setRows(3);
    std::vector<std::tuple<int, int, int, int>> asked;
    g->leaveCell = [&](int r, int c, int nr, int nc) {
        asked.emplace_back(r, c, nr, nc);
        if (g->cellText(r, c) == "x") return false;
        g->setCellText(r, 2, QString::number(g->cellText(r, 1).toInt() * 2));
        return true;
    };
    QStringList saved;
    QObject::connect(save, &QPushButton::clicked, [&] { saved << g->cellText(1, 1) + "|" + g->cellText(1, 2); });
    bool escaped = false;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated, [&] { escaped = true; });
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    const struct {
        const char* typed;
        Qt::Key key;
        const char* cell;   // the cell after the key
        const char* saved;  // what Save read, "" when it did not run
        bool checked;       // leaveCell was asked
    } cases[] = {
        {"5", Qt::Key_F9, "5", "5|10", true},
        {"x", Qt::Key_F9, "x", "", true},       // refused: Save does not run
        {"x", Qt::Key_Escape, "", "", false},   // Esc in the open cell drops what it typed, and only that
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + QKeySequence(c.key).toString().toStdString());
        g->setRowTexts(1, {{"", ""}});
        asked.clear();
        saved.clear();
        escaped = false;
        ASSERT_TRUE(test::userTypesInCell(*g, 1, 1, c.typed));
        EXPECT_EQ(g->cellText(1, 1), "");  // still in the editor
        test::userPresses(g, c.key);
        EXPECT_EQ(g->cellText(1, 1), QString(c.cell));
        EXPECT_EQ(saved.join(""), QString(c.saved));
        EXPECT_FALSE(escaped);
        EXPECT_EQ(asked.size(), c.checked ? 1u : 0u);
        if (c.checked && !asked.empty()) EXPECT_EQ(asked[0], std::make_tuple(1, 1, 0, 0));
    }
    // Esc again, no cell open: the window's Esc.
    test::userPresses(g, Qt::Key_Escape);
    EXPECT_TRUE(escaped);

    // The focus going to another control of the window ends the edit too; a cell the user left
    // unchanged is not asked again.
    g->setRowTexts(1, {{"", ""}});
    ASSERT_TRUE(test::userTypesInCell(*g, 1, 1, "7"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(g->cellText(1, 2), "14");
    asked.clear();
    g->view()->setFocus();
    save->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(asked.empty());
}

// The user's edits count as unsaved until the program fills the grid again or marks them
// saved; the program's own writes and the cells of a grid of choices never count.
TEST(EditGrid, UnsavedEditsAreTheUsersSinceTheLastFillOrSave)
{
    EditGrid g;
    g.setCols(3);
    g.setColumnCheckBox(2, true);
    g.setRowTexts(1, {{"a", "0"}, {"b", "1"}});
    EXPECT_FALSE(g.hasUnsavedEdits());
    g.setCellText(1, 1, "program");
    g.setChecked(1, 2, true);
    g.setRows(5);  // a blank row added
    EXPECT_FALSE(g.hasUnsavedEdits());

    // A typed cell and a ticked box alike.
    for (const int col : {1, 2}) {
        SCOPED_TRACE(col);
        int n = 0;
        const auto change = [&] {
            if (col == 1) userWrites(g, 2, 1, QString("typed %1").arg(++n));
            else userWrites(g, 2, 2, g.isChecked(2, 2) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        };
        change();
        EXPECT_TRUE(g.hasUnsavedEdits());
        g.setRows(4);  // a row dropped keeps them
        EXPECT_TRUE(g.hasUnsavedEdits());
        g.markSaved();
        EXPECT_FALSE(g.hasUnsavedEdits());
        change();
        g.setRowTexts(1, {{"a", "0"}, {"b", "1"}});
        EXPECT_FALSE(g.hasUnsavedEdits());
        change();
        g.setRows(1);
        EXPECT_FALSE(g.hasUnsavedEdits());
        g.setRows(4);
    }
    g.setChoicesOnly(true);
    userWrites(g, 1, 1, "a choice");
    EXPECT_FALSE(g.hasUnsavedEdits());
}

TEST(EditGrid, RightButtonReleaseNamesTheCell)
{
    EditGrid g;
    g.setCols(4);
    g.setRows(4);
    g.resize(400, 300);
    g.show();
    std::vector<std::pair<int, int>> right;
    QObject::connect(&g, &EditGrid::rightButtonUp, [&](int r, int c) { right.emplace_back(r, c); });
    const QRect cell = g.view()->visualRect(g.view()->model()->index(1, 1));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell.center()), g.view()->viewport()->mapToGlobal(QPointF(cell.center())),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view()->viewport(), &release);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0], std::make_pair(2, 2));
    EXPECT_EQ(g.activeRow(), 2);
    EXPECT_EQ(g.activeCol(), 2);
}

TEST(EditGrid, ListColumnEditsByPickingAnItem)
{
    EditGrid g;
    g.setCols(4);
    g.setRows(3);
    g.setColumnList(2, {"", "CLIENT", "FDR"});
    g.resize(400, 300);
    g.show();
    EXPECT_EQ(g.columnList(2), (QStringList{"", "CLIENT", "FDR"}));
    EXPECT_TRUE(g.columnList(1).isEmpty());
    std::vector<std::pair<int, int>> edits;
    QObject::connect(&g, &EditGrid::cellEdited, [&](int r, int c) { edits.emplace_back(r, c); });

    // The editor is a drop-down of the items; what it picks becomes the cell's text.
    g.setCellText(1, 2, "FDR");
    ASSERT_TRUE(g.setActiveCell(1, 2));
    g.editCell(1, 2);
    auto* combo = g.view()->findChild<QComboBox*>("listEditor");
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "FDR");
    combo->setCurrentIndex(1);
    ASSERT_TRUE(g.setActiveCell(2, 2));  // leaving the cell commits
    EXPECT_EQ(g.cellText(1, 2), "CLIENT");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(1, 2));
    // The program may still write any text; the list goes with the column.
    g.setCellText(2, 2, "OTHER");
    EXPECT_EQ(g.cellText(2, 2), "OTHER");
    g.setCols(2);
    g.setCols(4);
    EXPECT_TRUE(g.columnList(2).isEmpty());
}

TEST(EditGrid, RowTextsFillAndGrowTheGridQuietly)
{
    EditGrid g;
    g.setCols(4);
    g.setRows(2);
    g.setColumnCheckBox(3, true);
    int edits = 0;
    QObject::connect(&g, &EditGrid::cellEdited, [&](int, int) { ++edits; });
    std::vector<QStringList> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back({QString("C%1").arg(i), "NAME", i % 2 ? "1" : "0"});
    g.setRowTexts(1, rows);
    EXPECT_EQ(g.rows(), 1001);
    EXPECT_EQ(g.cellText(1000, 1), "C999");
    EXPECT_TRUE(g.isChecked(1000, 3));
    EXPECT_FALSE(g.isChecked(999, 3));
    g.setRowTexts(2, {{"X"}});
    EXPECT_EQ(g.cellText(2, 1), "X");
    EXPECT_EQ(g.cellText(2, 2), "");
    EXPECT_EQ(g.rows(), 1001);
    EXPECT_EQ(edits, 0);
    userWrites(g, 1, 2, "typed");  // cells made by the fill still signal the user's edits
    EXPECT_EQ(edits, 1);
}

TEST(EditGrid, RowsDroppedComeBackEmpty)
{
    EditGrid g;
    g.setCols(4);
    g.setColumnCheckBox(3, true);
    g.setColumnAlignment(2, Qt::AlignRight);
    // Enough distinct texts that a column's cells outgrow their narrowest form.
    g.setRowTexts(1, 70000, [](int i, int col) { return col == 3 ? QString("1") : QString("T%1").arg(i); });
    EXPECT_EQ(g.rows(), 70001);
    EXPECT_EQ(g.cellText(70000, 2), "T69999");
    EXPECT_EQ(g.cellText(300, 1), "T299");
    g.setRowBackground(5, Qt::yellow);
    g.setRowHeading(5, "X");
    EXPECT_EQ(g.rowHeading(5), "X");
    EXPECT_EQ(g.rowHeading(6), "6");
    EXPECT_EQ(g.view()->model()->headerData(4, Qt::Vertical).toString(), "X");

    for (int keep : {3, 0}) {
        g.setRows(keep + 1);
        g.setRows(8);
        EXPECT_EQ(g.cellText(5, 1), "") << keep;
        EXPECT_FALSE(g.isChecked(5, 3)) << keep;
        EXPECT_FALSE(g.cellBackground(5, 1).isValid()) << keep;
        EXPECT_EQ(g.rowHeading(5), "5") << keep;
        EXPECT_EQ(g.cellText(keep, 1), keep ? "T2" : "") << keep;
    }
    // What the columns are stays; a column that stops being a check box shows its texts again.
    EXPECT_EQ(g.cellAlignment(7, 2), Qt::AlignRight);
    EXPECT_EQ(g.cellAlignment(7, 1), Qt::Alignment());
    g.setCellText(2, 3, "1");
    EXPECT_EQ(g.cellText(2, 3), "1");
    g.setColumnCheckBox(3, false);
    g.setCellText(2, 3, "text");
    g.setColumnCheckBox(3, true);
    EXPECT_EQ(g.cellText(2, 3), "0");
    g.setColumnCheckBox(3, false);
    EXPECT_EQ(g.cellText(2, 3), "text");
}
