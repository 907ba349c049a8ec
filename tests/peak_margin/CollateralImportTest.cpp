// The collateral files into COLL_MARGIN (layouts, segment replaces, code passes, the MCX
// workbook) and the segment allocation file into EN_SA.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "imports/ImportFixture.h"
#include "peak_margin/latest_margin/CollateralFileImport.h"
#include "peak_margin/latest_margin/SegmentAllocationImport.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/io/XlsxPackage.h"

using namespace tamvex;
using namespace tamvex::peak;

class CollateralImport : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, GROUPLEVEL1) VALUES ('C001', 'SN1', 'Sundry Debtors'),"
                  " ('C002', NULL, 'Sundry Debtors'), ('SUP1', 'SUPP', 'Suppliers')");
    }
    kit::ImportStatus run(const QString& file, const QString& segment, bool tm = false, bool isNew = false)
    {
        return importCollateralFile(s(), {request(file), segment, tm, isNew});
    }
    QStringList coll()
    {
        return rows("SELECT SEGMENT, CMCODE, TMCODE, TMNAME, ACTUAL_CODE, CASH, CODE, MINI_MRG, CASH_OTH, NON_CASH, SHORT_ALLO"
                    " FROM SYSADM.COLL_MARGIN WHERE WDATE = :D ORDER BY SEGMENT, ACTUAL_CODE",
                    {{"D", QDate(2024, 6, 15)}});
    }
};

TEST_P(CollateralImport, EachLayoutStoresItsFields)
{
    EXPECT_EQ(collateralLayout("MCX", true, true), CollateralLayout::McxWorkbook);
    EXPECT_EQ(collateralLayout("BSEFO", false, true), CollateralLayout::Bse);
    EXPECT_EQ(collateralLayout("FO", true, true), CollateralLayout::New);
    EXPECT_EQ(collateralLayout("CD", true, false), CollateralLayout::TradingMember);
    EXPECT_EQ(collateralLayout("CM", false, false), CollateralLayout::ClearingMember);
    struct Case {
        const char* segment;
        bool tm, isNew;
        QStringList lines;
        QStringList stored;
    };
    const Case cases[] = {
        {"CM", false, false, {"heading", "CM1,TM1,Member One,SN1,100.5", ",skipped,x,x,1", ""}, {"CM|CM1|TM1|Member One|SN1|100.5|C001|~|~|~|~"}},
        {"CD", true, false, {"h", "TM2,C002,7"}, {"CD|~|TM2|~|C002|7|C002|~|~|~|~"}},
        {"BSEFO", false, false, {"h", "x,y,CM3,TM3,Name3,SUPP,6,7,8,9,10,11.25"}, {"FO|CM3|TM3|Name3|SUPP|11.25|SUP1|~|~|~|~"}},
        {"NCDEX", true, true, {"h", "CM4,TM4,ZZ,1,2,3,4,5"}, {"NCDEX|CM4|TM4|~|ZZ|2|~|1|3|4|5"}},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        EXPECT_EQ(run(file("c.csv", c.lines), c.segment, c.tm, c.isNew), kit::ImportStatus::Imported) << c.segment;
        EXPECT_EQ(test::messageLeads(ui().messageTexts()), QStringList{"File imported Successfully"}) << c.segment;
    }
    QStringList all;
    for (const Case& c : cases) all += c.stored;
    all.sort();
    EXPECT_EQ(coll(), all);

    // BSEFO and FO meet: an FO file replaces the BSEFO rows of the date, other segments stay.
    EXPECT_EQ(run(file("fo.csv", {"h", "CM5,TM5,N5,C002,9"}), "FO"), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT SEGMENT, ACTUAL_CODE FROM SYSADM.COLL_MARGIN ORDER BY SEGMENT"),
              (QStringList{"CD|C002", "CM|SN1", "FO|C002", "NCDEX|ZZ"}));
}

// The heading is known by its text: a file that begins with a client's line keeps it.
TEST_P(CollateralImport, AFirstLineThatIsAClientIsKept)
{
    const struct {
        QStringList lines;
        QString counts;
    } cases[] = {
        {{"CM,TM,Name,Client,Cash", "CM1,TM1,N,SN1,1", "CM1,TM1,N,C002,2"}, "2 lines read, 2 rows stored."},
        {{"CM1,TM1,N,SN1,1", "CM1,TM1,N,C002,2"}, "2 lines read, 2 rows stored."},
    };
    for (const auto& c : cases) {
        ui().clearShown();
        EXPECT_EQ(run(file("c.csv", c.lines), "CM"), kit::ImportStatus::Imported);
        EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n" + c.counts}) << c.lines.first().toStdString();
        EXPECT_EQ(rows("SELECT ACTUAL_CODE, CASH FROM SYSADM.COLL_MARGIN ORDER BY ACTUAL_CODE"), (QStringList{"C002|2", "SN1|1"}));
    }
}

TEST_P(CollateralImport, BadFilesChangeNothing)
{
    ASSERT_EQ(run(file("ok.csv", {"h", "CM1,TM1,N,SN1,1"}), "CM"), kit::ImportStatus::Imported);
    const QStringList before = coll();
    struct Case {
        QStringList lines;
        QString error;  // empty: nothing imported
    };
    const Case cases[] = {
        {{"h", "CM1,TM1,N,SN1,1", "CM1,TM1,N,SN2,abc"}, "bad.csv, line 3, Cash: \"abc\" is not a number"},
        {{"h", "CM1,TM1,N,SN1"}, "bad.csv, line 2: the line has 4 fields where its layout has 5"},
        {{"h", "CM1,TM1,N,ABCDEFGHIJKLMNOPQRSTUVWXYZ,1"}, "bad.csv, line 2, Client Code"},
        {{"heading only"}, {}},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        try {
            const kit::ImportStatus st = run(file("bad.csv", c.lines), "CM");
            EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
            EXPECT_EQ(st, kit::ImportStatus::NothingImported);
        } catch (const kit::ImportError& e) {
            EXPECT_TRUE(e.text().startsWith(c.error)) << e.text().toStdString();
        }
        EXPECT_EQ(coll(), before);
    }
    EXPECT_EQ(run(path("missing.csv"), "CM"), kit::ImportStatus::FileMissing);

    // Two parties of one short name: refused naming the code.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, GROUPLEVEL1) VALUES ('C009', 'SN1', 'Sundry')");
    EXPECT_THROW(run(file("two.csv", {"h", "CM1,TM1,N,SN1,2"}), "CM"), kit::ImportError);
    EXPECT_EQ(coll(), before);
}

TEST_P(CollateralImport, HeskoAndTheMcxWorkbook)
{
    s().gCompanyName = "HESKO";
    // Suppliers are no clients for Hesko; C002 found by its code.
    EXPECT_EQ(run(file("cm.csv", {"h", "CM1,TM1,N,SUPP,1", "CM1,TM1,N,C002,2", "CM1,TM1,N,SN1,3"}), "CM"), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT ACTUAL_CODE, CODE FROM SYSADM.COLL_MARGIN ORDER BY ACTUAL_CODE"),
              (QStringList{"C002|C002", "SN1|C001", "SUPP|~"}));

    const QString book = path("mcx.xlsx");
    {
        WorkbookWriter w(book);
        w.addSheet("Sheet1");
        w.writeRow({"MCM", "MTM", "M1", "d", "e", "f", 250.5});
        w.writeRow({});
        w.writeRow({"MCM", "MTM", "M2", "d", "e", "f", "12"});
        w.close();
    }
    s().gCompanyName = "ACME";
    s().gDbMode = "COM";
    db().exec("INSERT INTO SYSADM.PARTYMST_FIXES (EXCHANGE, SHORTCODE, PARTY_CD) VALUES ('MCX', 'M1', 'P1'), ('MCX', NULL, 'M2'),"
              " ('NCDEX', 'M2', 'PN')");
    ui().clearShown();
    EXPECT_EQ(run(book, "MCX", true, true), kit::ImportStatus::Imported);
    EXPECT_EQ(test::messageLeads(ui().messageTexts()), QStringList{"File Imported Successfully"});
    EXPECT_EQ(rows("SELECT SEGMENT, CMCODE, TMCODE, ACTUAL_CODE, CASH, CODE FROM SYSADM.COLL_MARGIN WHERE SEGMENT = 'MCX'"
                   " ORDER BY ACTUAL_CODE"),
              (QStringList{"MCX|MCM|MTM|M1|250.5|P1", "MCX|MCM|MTM|M2|12|M2"}));
    // A heading text in column G is refused naming the row.
    {
        WorkbookWriter w(book);
        w.addSheet("Sheet1");
        w.writeRow({"CM", "TM", "Client", "d", "e", "f", "Cash"});
        w.close();
    }
    try {
        run(book, "MCX");
        ADD_FAILURE() << "a heading was taken as an amount";
    } catch (const kit::ImportError& e) {
        EXPECT_EQ(e.text(), "mcx.xlsx, sheet Sheet1, cell G1, Cash: \"Cash\" is not a number");
    }
    EXPECT_EQ(count("COLL_MARGIN"), 5);

    // A number cell the workbook cannot hold ("1e309", as another program may store it) is
    // refused by its cell; a text cell shows its number with separators or without.
    {
        WorkbookWriter w(book);
        w.addSheet("Sheet1");
        w.writeRow({"MCM", "MTM", "M1", "d", "e", "f", 7.5e77});
        w.writeRow({"MCM", "MTM", "M2", "d", "e", "f", "1,234.50"});
        w.close();
    }
    QByteArray sheet = xlsx::ZipReader(book).read("xl/worksheets/sheet1.xml");
    ASSERT_TRUE(sheet.contains("<v>7.5e+77</v>")) << sheet.toStdString();
    const QString unreadable = path("mcx_1e309.xlsx");
    xlsx::writeCopy(book, unreadable, {{"xl/worksheets/sheet1.xml", sheet.replace("<v>7.5e+77</v>", "<v>1e309</v>")}}, {}, {});
    EXPECT_EQ(importError([&] { run(unreadable, "MCX"); }), "mcx_1e309.xlsx, sheet Sheet1, cell G1, Cash: \"1e309\" is not a number");
    EXPECT_EQ(count("COLL_MARGIN"), 5);
    {
        WorkbookWriter w(book);
        w.addSheet("Sheet1");
        w.writeRow({"MCM", "MTM", "M2", "d", "e", "f", "1,234.50"});
        w.close();
    }
    EXPECT_EQ(run(book, "MCX"), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT ACTUAL_CODE, CASH FROM SYSADM.COLL_MARGIN WHERE SEGMENT = 'MCX'"), QStringList{"M2|1234.5"});
}

TEST_P(CollateralImport, SegmentAllocationReplacesItsSegment)
{
    ensureTable(s(), daily::kEnSa);
    db().exec("INSERT INTO SYSADM.EN_SA (WDATE, CODE, SEGMENT) VALUES (:D, 'OLD', 'CM'), (:D, 'KEEP', 'BSECM')",
              {{"D", QDate(2024, 6, 15)}});
    EXPECT_EQ(importSegmentAllocation(s(), request(file("sa.csv", {"Sr,1,CLIENT,1,2,3,4,5,6,extra", ",x", "", "a,2,C2,,1.5,0,0,0,-3"})), "CM"),
              kit::ImportStatus::Imported);
    const QString sql = "SELECT SEGMENT, SN_NO, CODE, MIN_MRG, TOTAL_CASH, TOTOAL_NONCASH, EXCESS_COLL, TOT_VAL, SHORT_ALLO"
                        " FROM SYSADM.EN_SA ORDER BY SEGMENT, CODE";
    const QStringList after{"BSECM|~|KEEP|~|~|~|~|~|~", "CM|2|C2|~|1.5|0|0|0|-3", "CM|1|CLIENT|1|2|3|4|5|6"};
    EXPECT_EQ(rows(sql), after);
    // Bad lines and empty files leave the date as it was.
    EXPECT_THROW(importSegmentAllocation(s(), request(file("bad.csv", {"a,1,C,1,2,3,4,5"})), "CM"), kit::ImportError);
    EXPECT_THROW(importSegmentAllocation(s(), request(file("bad.csv", {"a,1,C,1,2,3,4,5,x"})), "CM"), kit::ImportError);
    EXPECT_EQ(importSegmentAllocation(s(), request(file("empty.csv", {",a", ""})), "CM"), kit::ImportStatus::NothingImported);
    EXPECT_EQ(rows(sql), after);
}

TAMVEX_ON_ENGINES(CollateralImport);
