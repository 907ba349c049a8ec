// Workbook template fill, reading and writing.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "platform/io/WorkbookReader.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/io/XlsxPackage.h"

using namespace tamvex;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A template like the ones firms keep: a protected statement sheet with serial numbers,
// particulars, a styled amount column and remarks; a second sheet the fill never touches.
void makeTemplate(const QString& path)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0.00");
    format_set_bold(amount);
    lxw_format* dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "dd-mm-yyyy");

    lxw_worksheet* st = workbook_add_worksheet(wb, "As on____");
    worksheet_write_string(st, 0, 0, "Serial", nullptr);
    worksheet_write_string(st, 0, 1, "Item", nullptr);
    for (int i = 1; i <= 12; ++i) {
        worksheet_write_number(st, lxw_row_t(i), 0, i, nullptr);
        worksheet_write_string(st, lxw_row_t(i), 1, QByteArray("Particular ").append(QByteArray::number(i)).constData(), nullptr);
        worksheet_write_number(st, lxw_row_t(i), 2, 0, amount);  // the styled amount cell
        worksheet_write_string(st, lxw_row_t(i), 3, "remark", nullptr);
    }
    worksheet_write_string(st, 20, 0, "stale template text", nullptr);  // A21
    worksheet_write_string(st, 0, 6, "outside the block", nullptr);     // G1
    worksheet_write_formula_num(st, 1, 7, "=C2*2", nullptr, 0);                 // H2
    lxw_datetime day = {2024, 3, 15, 0, 0, 0};
    worksheet_write_datetime(st, 2, 7, &day, dateFmt);  // H3
    worksheet_merge_range(st, 30, 0, 30, 3, "old merge", nullptr);     // A31:D31
    worksheet_protect(st, nullptr, nullptr);

    lxw_worksheet* other = workbook_add_worksheet(wb, "Notes");
    worksheet_write_string(other, 0, 0, "keep me", nullptr);
    worksheet_write_number(other, 1, 1, 42.5, amount);
    workbook_close(wb);
}

QByteArray partOf(const QString& xlsxPath, const QString& part)
{
    return xlsx::ZipReader(xlsxPath).read(part);
}

// Rows ascending, cells ascending within a row and inside their row; the dimension present.
void expectWellOrdered(const QByteArray& sheetXml)
{
    QXmlStreamReader r(sheetXml);
    int lastRow = 0, lastCol = 0, row = 0;
    bool dimension = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("dimension"))
            dimension = true;
        if (r.name() == QLatin1String("row")) {
            row = r.attributes().value(QLatin1String("r")).toInt();
            ASSERT_GT(row, lastRow) << "rows out of order";
            lastRow = row;
            lastCol = 0;
        }
        if (r.name() == QLatin1String("c")) {
            const CellRange c = parseRange(r.attributes().value(QLatin1String("r")).toString());
            ASSERT_EQ(c.top, row) << "cell outside its row";
            ASSERT_GT(c.left, lastCol) << "cells out of order or repeated in row " << row;
            lastCol = c.left;
        }
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_TRUE(dimension);
}

QString sheetPart(const QString& xlsxPath, int index)
{
    const xlsx::ZipReader zip(xlsxPath);
    return xlsx::readPackage(zip).sheets.at(size_t(index)).part;
}

class WorkbookTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tpl = dir.filePath("Supervision.xlsx");
        out = dir.filePath("Supervision_Upload.xlsx");
        makeTemplate(tpl);
    }
    QTemporaryDir dir;
    QString tpl, out;
};

}  // namespace

TEST_F(WorkbookTemplateTest, FillLeavesTemplateAndOtherSheetsAndReopens)
{
    const QByteArray before = fileHash(tpl);
    {
        WorkbookTemplate book(tpl);
        EXPECT_EQ(book.sheetNames(), (QStringList{"As on____", "Notes"}));
        TemplateSheet& s = book.sheet("AS ON____");  // names compare without regard to case
        EXPECT_TRUE(s.isProtected());
        EXPECT_EQ(s.value(2, 1).toDouble(), 1.0);
        EXPECT_EQ(s.value(3, 2).toString(), "Particular 2");
        EXPECT_EQ(s.value("H3").toDate(), QDate(2024, 3, 15));
        EXPECT_EQ(s.value("H2").toDouble(), 0.0);  // the formula's computed value

        std::vector<QVariantList> block;
        block.push_back({});  // row 1: headings written below
        for (int n = 2; n <= 13; ++n)
            block.push_back({s.value(n, 1), s.value(n, 2), QString::number(n * 100.5, 'f', 2), s.value(n, 4)});
        s.unprotect();
        s.writeRange("A1:D1000", block);
        s.writeRow(1, 1, {"S.N", "Particulars", "Amt (In Rs.)", "Remarks"});
        s.setValue("E2", -1234.5);
        s.setValue("E3", QDate(2024, 6, 30));
        s.setValue("E4", true);
        s.setValue("E5", QString("  padded & <escaped>  "));
        s.setValue("C13", QDate(2024, 6, 28));  // a date into the bold amount cell
        s.merge("A15:D15");
        s.merge("B31:C31");  // overlaps the template's A31:D31, which goes
        s.protect();
        EXPECT_EQ(s.value("A21"), QVariant());  // inside the written range, now empty
        book.saveAs(out);
    }
    EXPECT_EQ(fileHash(tpl), before) << "the template file changed";

    WorkbookReader r(out);
    EXPECT_EQ(r.sheetNames(), (QStringList{"As on____", "Notes"}));
    const SheetCells c = r.sheet(0);
    EXPECT_EQ(c.text(1, 1), "S.N");
    EXPECT_EQ(c.text(1, 4), "Remarks");
    EXPECT_EQ(c.value(2, 1).toDouble(), 1.0);
    EXPECT_EQ(c.text(13, 2), "Particular 12");
    EXPECT_EQ(dateFromExcelSerial(c.value(13, 3).toDouble()), QDate(2024, 6, 28));
    EXPECT_EQ(c.text(2, 3), "201.00");  // texts stay texts
    EXPECT_EQ(c.text(13, 4), "remark");
    EXPECT_TRUE(c.isEmpty(21, 1)) << "template cell inside the range survived";
    EXPECT_EQ(c.text(1, 7), "outside the block");
    EXPECT_EQ(c.value(2, 5).toDouble(), -1234.5);
    EXPECT_EQ(dateFromExcelSerial(c.value(3, 5).toDouble()), QDate(2024, 6, 30));
    EXPECT_EQ(c.value(4, 5), QVariant(true));
    EXPECT_EQ(c.text(5, 5), "  padded & <escaped>  ");
    EXPECT_EQ(c.lastRow(1), 13);
    const SheetCells notes = r.sheet("notes");
    EXPECT_EQ(notes.text(1, 1), "keep me");
    EXPECT_EQ(notes.value(2, 2).toDouble(), 42.5);

    // Protected again, merges, style of the overwritten amount cells, order of cells.
    WorkbookTemplate again(out);
    EXPECT_TRUE(again.sheet("As on____").isProtected());
    const QString xml = QString::fromUtf8(partOf(out, sheetPart(out, 0)));
    expectWellOrdered(xml.toUtf8());
    EXPECT_TRUE(xml.contains(R"(<mergeCell ref="A15:D15"/>)"));
    EXPECT_TRUE(xml.contains(R"(<mergeCell ref="B31:C31"/>)"));
    EXPECT_FALSE(xml.contains(R"(ref="A31:D31")"));
    EXPECT_EQ(xml.count("<sheetProtection"), 1);
    const QString tplXml = QString::fromUtf8(partOf(tpl, sheetPart(tpl, 0)));
    const QRegularExpression styleOfC2(R"re(<c r="C2" s="(\d+)")re");
    const QString tplStyle = styleOfC2.match(tplXml).captured(1);
    ASSERT_FALSE(tplStyle.isEmpty());
    EXPECT_EQ(styleOfC2.match(xml).captured(1), tplStyle) << "the amount cell lost its format";
    // The date cell got a date format.
    const QRegularExpression styleOfE3(R"re(<c r="E3" s="(\d+)")re");
    const int e3 = styleOfE3.match(xml).captured(1).toInt();
    const QByteArray stylesXml = partOf(out, "xl/styles.xml");
    const xlsx::Styles styles = xlsx::readStyles(stylesXml);
    EXPECT_TRUE(styles.isDateStyle(e3));
    EXPECT_EQ(QRegularExpression(R"re(<cellXfs count="(\d+)")re").match(QString::fromUtf8(stylesXml)).captured(1).toInt(),
              int(styles.xfNumFmt.size()));
    // A date written into a formatted cell gets a copy of its format with a date format.
    const int c13 = QRegularExpression(R"re(<c r="C13" s="(\d+)")re").match(xml).captured(1).toInt();
    EXPECT_NE(c13, tplStyle.toInt());
    EXPECT_TRUE(styles.isDateStyle(c13));
    EXPECT_EQ(styles.xfNumFmt.size(), xlsx::readStyles(partOf(tpl, "xl/styles.xml")).xfNumFmt.size() + 2);
    // The untouched sheet's part is byte for byte the template's.
    EXPECT_EQ(partOf(out, sheetPart(out, 1)), partOf(tpl, sheetPart(tpl, 1)));
}

TEST_F(WorkbookTemplateTest, SavingOverTheTemplateIsRefusedAndMissingSheetThrows)
{
    WorkbookTemplate book(tpl);
    EXPECT_THROW(book.sheet("STPI"), WorkbookError);
    EXPECT_FALSE(book.hasSheet("STPI"));
    EXPECT_THROW(book.saveAs(tpl), WorkbookError);
    EXPECT_THROW(WorkbookTemplate(dir.filePath("missing.xlsx")), WorkbookError);
}

TEST_F(WorkbookTemplateTest, PasswordProtectedSheetCannotBeUnprotected)
{
    const QString locked = dir.filePath("locked.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(locked).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Stock");
    worksheet_protect(ws, "secret", nullptr);
    workbook_close(wb);
    WorkbookTemplate book(locked);
    EXPECT_THROW(book.sheet("Stock").unprotect(), WorkbookError);
}

TEST_F(WorkbookTemplateTest, LargeBlockIsFastAndReadsBack)
{
    const int rows = 100000, cols = 14;
    std::vector<QVariantList> block;
    block.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList l;
        l.reserve(cols);
        for (int c = 0; c < cols; ++c)
            l << (c % 2 ? QVariant(QString("C%1-%2").arg(r).arg(c)) : QVariant(r * 1.5 + c));
        block.push_back(std::move(l));
    }
    QElapsedTimer t;
    t.start();
    WorkbookTemplate book(tpl);
    TemplateSheet& s = book.sheet("As on____");
    s.unprotect();
    s.writeRange(1, 1, rows, cols, std::move(block));
    s.protect();
    book.saveAs(out);
    const qint64 ms = t.elapsed();
    EXPECT_LT(ms, 20000) << "filling took " << ms << " ms";

    const SheetCells c = WorkbookReader(out).sheet(0);
    EXPECT_EQ(c.lastRow(1), rows);
    EXPECT_EQ(c.text(rows, 2), QString("C%1-1").arg(rows - 1));
    EXPECT_EQ(c.value(rows, 14).toString(), QString("C%1-13").arg(rows - 1));
    EXPECT_EQ(c.value(50000, 3).toDouble(), 49999 * 1.5 + 2);
    EXPECT_EQ(c.value(1, 7).toDouble(), 6.0);  // the template's G1 is inside the block
}

TEST_F(WorkbookTemplateTest, SharedFormulasAndCellsWithoutReferencesSurviveAWrite)
{
    // A sheet as another program may write it: a shared formula group, cells without r.
    const QString tweaked = dir.filePath("tweaked.xlsx");
    const QString part = sheetPart(tpl, 1);
    const QByteArray sheet =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<sheetData>)"
        R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>4</v></c></row>)"
        R"(<row><c><v>3</v></c><c><f t="shared" si="0"/><v>6</v></c></row>)"
        R"(</sheetData></worksheet>)";
    xlsx::writeCopy(tpl, tweaked, {{part, sheet}}, {}, {});

    WorkbookTemplate book(tweaked);
    TemplateSheet& s = book.sheet("Notes");
    EXPECT_EQ(s.value(3, 2).toDouble(), 6.0);
    s.setValue("B1", "written over the formula");
    s.setValue("C3", 7);
    book.saveAs(out);

    const QByteArray xml = partOf(out, part);
    expectWellOrdered(xml);
    EXPECT_FALSE(xml.contains("si=\"0\"")) << "a shared formula lost its first cell but was kept";
    const SheetCells c = WorkbookReader(out).sheet("Notes");
    EXPECT_EQ(c.text(1, 2), "written over the formula");
    EXPECT_EQ(c.value(2, 2).toDouble(), 4.0);  // the formula's last value stays
    EXPECT_EQ(c.value(3, 1).toDouble(), 3.0);
    EXPECT_EQ(c.value(3, 3).toDouble(), 7.0);
}

TEST(WorkbookReaderTest, ReadsTypesFormulasAndLastRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "First");
    worksheet_write_string(ws, 0, 0, "Code", nullptr);
    worksheet_write_number(ws, 0, 1, 0.1, nullptr);
    worksheet_write_boolean(ws, 0, 2, 1, nullptr);
    worksheet_write_formula_num(ws, 1, 0, "=1+1", nullptr, 2);
    worksheet_write_formula_str(ws, 1, 1, "=\"a\"&\"b\"", nullptr, "ab");
    lxw_datetime dt = {2024, 6, 14, 0, 0, 0};
    worksheet_write_datetime(ws, 2, 1, &dt, nullptr);
    worksheet_write_number(ws, 4, 0, 12345678, nullptr);  // A5: the last value in column A
    worksheet_write_string(ws, 9, 1, "below the last row of A", nullptr);
    workbook_add_worksheet(wb, "Second");
    workbook_close(wb);

    WorkbookReader r(path);
    const SheetCells c = r.sheet();
    EXPECT_EQ(c.name(), "First");
    EXPECT_EQ(c.value(1, 1), QVariant(QString("Code")));
    EXPECT_EQ(c.text(1, 2), "0.1");
    EXPECT_EQ(c.value(1, 3), QVariant(true));
    EXPECT_EQ(c.text(2, 1), "2");
    EXPECT_EQ(c.text(2, 2), "ab");
    EXPECT_EQ(dateFromExcelSerial(c.value(3, 2).toDouble()), QDate(2024, 6, 14));
    EXPECT_EQ(c.text(5, 1), "12345678");
    EXPECT_EQ(c.lastRow(1), 5);
    EXPECT_EQ(c.lastRow(2), 10);
    EXPECT_EQ(c.rowCount(), 10);
    EXPECT_TRUE(c.isEmpty(4, 1));
    EXPECT_EQ(r.sheet("second").rowCount(), 0);
    EXPECT_THROW(r.sheet(2), WorkbookError);
}

TEST(WorkbookReaderTest, ReadsACommaSeparatedFileAsOneSheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MCX_DETAIL_14062024.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("H1,H2,H3\r\n"
            "A001,\"Name, with comma\",00123\r\n"
            ",\"say \"\"hi\"\"\",\r\n"
            "A003,caf\xe9,9\r\n");  // Windows-1252
    f.close();
    WorkbookReader r(path);
    EXPECT_EQ(r.sheetNames(), QStringList{"MCX_DETAIL_14062024"});
    const SheetCells c = r.sheet(0);
    EXPECT_EQ(c.text(2, 2), "Name, with comma");
    EXPECT_EQ(c.text(2, 3), "00123");  // kept as written
    EXPECT_TRUE(c.isEmpty(3, 1));
    EXPECT_EQ(c.text(3, 2), "say \"hi\"");
    EXPECT_EQ(c.text(4, 2), QString::fromUtf8("café"));
    EXPECT_EQ(c.lastRow(1), 4);
    EXPECT_EQ(c.columnCount(), 3);
}

namespace {

// A workbook of one sheet "Data": A1 a shared string, B1 a number, A2 a shared string.
QString makeSmallBook(const QString& path)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    worksheet_write_string(ws, 0, 0, "Code", nullptr);
    worksheet_write_number(ws, 0, 1, 12.5, nullptr);
    worksheet_write_string(ws, 1, 0, "A001", nullptr);
    workbook_close(wb);
    return path;
}

QByteArray sheetXml(const QByteArray& sheetData)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
           sheetData;
}

}  // namespace

TEST(WorkbookReaderTest, DamagedSheetsAreRefusedNamingThePart)
{
    QTemporaryDir dir;
    const QString base = makeSmallBook(dir.filePath("base.xlsx"));
    const QString part = sheetPart(base, 0);
    const QByteArray wideRow = "<sheetData><row r=\"1\">" + QByteArray("<c><v>1</v></c>").repeated(kMaxSheetColumns + 1)
                               + "</row></sheetData></worksheet>";
    struct Case {
        const char* what;
        QByteArray sheet;    // the sheet part written anew; empty: kept
        QStringList remove;  // parts left out
        const char* error;   // part of the message, beside the part's name
    };
    const std::vector<Case> cases = {
        {"ends early", sheetXml(R"(<sheetData><row r="1"><c r="A1"><v>1</v></c>)"), {}, "ends inside <row>"},
        {"ends in a value", sheetXml(R"(<sheetData><row r="1"><c r="A1"><v>12)"), {}, "ends inside <v>"},
        {"mismatched tags", sheetXml(R"(<sheetData><row r="1"><c r="A1"><v>1</c></v></row></sheetData></worksheet>)"),
         {}, "</c> where </v> belongs"},
        {"empty part", "", {}, ""},
        {"no shared strings", {}, {"xl/sharedStrings.xml"}, "cell A1 refers to a shared string, and the workbook has no part xl/sharedStrings.xml"},
        {"string index out of range",
         sheetXml(R"(<sheetData><row r="1"><c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)"), {},
         "cell A1 refers to shared string 7, and xl/sharedStrings.xml holds 2"},
        {"row past the last", sheetXml(R"(<sheetData><row r="1048577"><c><v>1</v></c></row></sheetData></worksheet>)"),
         {}, "row 1048577 is past the last row"},
        {"row far past the last",
         sheetXml(R"(<sheetData><row r="2000000000"><c><v>1</v></c></row></sheetData></worksheet>)"), {}, "row 2000000000"},
        {"cell past the last column",
         sheetXml(R"(<sheetData><row r="1"><c r="XFE1"><v>1</v></c></row></sheetData></worksheet>)"), {}, "\"XFE1\""},
        {"cell past the last row",
         sheetXml(R"(<sheetData><row r="1"><c r="A1048577"><v>1</v></c></row></sheetData></worksheet>)"), {}, "\"A1048577\""},
        {"cells without references past the last column", sheetXml(wideRow), {}, "more than 16384 columns"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString path = dir.filePath(QString("damaged_%1.xlsx").arg(&k - cases.data()));
        std::map<QString, QByteArray> replace;
        if (!k.sheet.isNull()) replace[part] = k.sheet;
        xlsx::writeCopy(base, path, replace, {}, k.remove);
        WorkbookReader book(path);
        try {
            book.sheet(0);
            ADD_FAILURE() << "no error";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.text().contains(part)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(k.error)) << e.text().toStdString();
        }
    }
}

TEST(WorkbookReaderTest, CellsWithoutReferencesArePlacedInConstantTime)
{
    QTemporaryDir dir;
    const QString base = makeSmallBook(dir.filePath("base.xlsx"));
    // A row as wide as a sheet, its cells without references; a cell given twice keeps
    // its last value, cells out of order find their places.
    QByteArray data = "<sheetData><row>";
    for (int c = 1; c <= kMaxSheetColumns; ++c) data += "<c><v>" + QByteArray::number(c) + "</v></c>";
    data += R"(</row><row r="3"><c r="C3"><v>3</v></c><c r="A3"><v>1</v></c><c r="C3"><v>33</v></c></row>)";
    data += "</sheetData></worksheet>";
    const QString path = dir.filePath("wide.xlsx");
    xlsx::writeCopy(base, path, {{sheetPart(base, 0), sheetXml(data)}}, {}, {});
    QElapsedTimer t;
    t.start();
    const SheetCells c = WorkbookReader(path).sheet(0);
    const qint64 ms = t.elapsed();
    EXPECT_EQ(c.columnCount(), kMaxSheetColumns);
    EXPECT_EQ(c.rowCount(), 3);
    EXPECT_EQ(c.text(1, kMaxSheetColumns), QString::number(kMaxSheetColumns));
    EXPECT_EQ(c.text(1, 1234), "1234");
    EXPECT_EQ(c.text(3, 1), "1");
    EXPECT_EQ(c.text(3, 3), "33");
    EXPECT_TRUE(c.isEmpty(3, 2));
    EXPECT_TRUE(c.isEmpty(2, 1));
    EXPECT_EQ(c.lastRow(3), 3);
    EXPECT_LT(ms, 1000) << "reading a row of " << kMaxSheetColumns << " cells took " << ms << " ms";
}

TEST(WorkbookReaderTest, UnclosedQuoteInACommaSeparatedFileNamesItsLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("upload.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CODE,NAME\r\nA001,\"two\r\nlines\"\r\nA002,\"open,to the end\r\nA003,x\r\n");
    f.close();
    try {
        WorkbookReader r(path);
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.text().contains("line 4")) << e.text().toStdString();
    }
}

TEST(WorkbookWriterTest, WritesRowsWithBoldHeaderAndWidths)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PLG_Details_14062024.xlsx");
    {
        WorkbookWriter w(path);
        w.addSheet("Details");
        w.setColumnWidth(1, 20);
        w.writeRow({"TDATE", "CLIENTCODE", "VALUE"}, true);
        w.writeRow({QDate(2024, 6, 14), "A001", 1250.75});
        w.writeRow({QVariant(), QString(), 0});
        EXPECT_EQ(w.rowsWritten(), 3);
        w.close();
    }
    const SheetCells c = WorkbookReader(path).sheet("Details");
    EXPECT_EQ(c.text(1, 2), "CLIENTCODE");
    EXPECT_EQ(dateFromExcelSerial(c.value(2, 1).toDouble()), QDate(2024, 6, 14));
    EXPECT_EQ(c.value(2, 3).toDouble(), 1250.75);
    EXPECT_TRUE(c.isEmpty(3, 1));
    EXPECT_TRUE(c.isEmpty(3, 2));
    EXPECT_EQ(c.text(3, 3), "0");
    const QByteArray xml = partOf(path, sheetPart(path, 0));
    EXPECT_TRUE(xml.contains("<col min=\"1\" max=\"1\" width=\"20.7109375\" customWidth=\"1\"/>")) << xml.left(600).constData();
    const xlsx::Styles styles = xlsx::readStyles(partOf(path, "xl/styles.xml"));
    const QRegularExpression a2(R"re(<c r="A2" s="(\d+)")re");
    EXPECT_TRUE(styles.isDateStyle(a2.match(QString::fromUtf8(xml)).captured(1).toInt()));
}

TEST(WorkbookWriterTest, BadSheetNameThrowsAndNoFileIsLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.xlsx");
    {
        WorkbookWriter w(path);
        EXPECT_THROW(w.addSheet("bad/name"), WorkbookError);
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(WorkbookNamesTest, CellNamesAndDates)
{
    EXPECT_EQ(columnName(1), "A");
    EXPECT_EQ(columnName(26), "Z");
    EXPECT_EQ(columnName(27), "AA");
    EXPECT_EQ(columnName(87), "CI");
    EXPECT_EQ(columnNumber("XFD"), 16384);
    EXPECT_EQ(parseRange("A1:N100000").name(), "A1:N100000");
    EXPECT_EQ(parseRange("$B$3").name(), "B3");
    EXPECT_THROW(parseRange("A0"), WorkbookError);
    EXPECT_THROW(parseRange("1A"), WorkbookError);
    EXPECT_EQ(excelSerial(QDate(1900, 1, 1)), 1);
    EXPECT_EQ(excelSerial(QDate(1900, 3, 1)), 61);
    EXPECT_EQ(excelSerial(QDate(2024, 6, 14)), 45457);
    EXPECT_EQ(dateFromExcelSerial(45457.75), QDate(2024, 6, 14));
    EXPECT_EQ(dateFromExcelSerial(61), QDate(1900, 3, 1));
}

TEST(WorkbookWriterTest, NumbersAreWrittenAsTheirShortestTextAndColumnsKeepTheirFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.xlsx");
    struct Case {
        double value;
        const char* stored;
    };
    const Case cases[] = {
        {79193705.07, "79193705.07"}, {833981.12, "833981.12"}, {834340, "834340"}, {-0.1, "-0.1"}, {1e-7, "1e-07"},
    };
    {
        WorkbookWriter w(path);
        w.addSheet("Sheet1");
        w.setColumnFormat(2, "0.00");
        w.setColumnFormat(3, "#,##0.000");
        w.writeRow({"Plain", "Amount", "Rate"}, true);
        for (const Case& c : cases) w.writeRow({c.value, c.value, c.value});
        w.close();
    }
    const QString xml = QString::fromUtf8(partOf(path, sheetPart(path, 0)));
    const xlsx::Styles styles = xlsx::readStyles(partOf(path, "xl/styles.xml"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const int row = int(i) + 2;
        for (const char* column : {"A", "B", "C"}) {
            const QRegularExpression cell(QStringLiteral(R"re(<c r="%1%2"(?: s="(\d+)")?><v>([^<]*)</v></c>)re").arg(column).arg(row));
            const QRegularExpressionMatch m = cell.match(xml);
            ASSERT_TRUE(m.hasMatch()) << column;
            EXPECT_EQ(m.captured(2), cases[i].stored) << column;
            const int style = m.captured(1).toInt();
            const int format = style < int(styles.xfNumFmt.size()) ? styles.xfNumFmt[size_t(style)] : -1;
            if (*column == 'A') {
                EXPECT_EQ(style, 0);
            } else if (*column == 'B') {
                EXPECT_EQ(format, 2);  // Excel's own "0.00"
            } else {
                EXPECT_EQ(styles.numFmts.at(format), "#,##0.000");
            }
        }
    }
    const SheetCells c = WorkbookReader(path).sheet("Sheet1");
    EXPECT_EQ(c.value(2, 2).toDouble(), 79193705.07);
    EXPECT_EQ(c.text(1, 3), "Rate");
}
