// The margin file import: the three files into their tables, the date replaced whole, the
// client and scrip codes of the import basis, and every refusal leaving the tables as they were.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "imports/ImportFixture.h"
#include "margin/import/MarginFileImport.h"

using namespace tamvex;
using namespace tamvex::margin;

namespace {

const QString kMg02Rows =
    "SELECT RECORD_TYPE, ORGCLIENTCODE, CLIENTCD, SYMBOL, SERIES, SETT_TYPE, SETTNO, BUY_QTY, BUY_VALUE, SELL_QTY,"
    " SELL_VALUE, NET_QTY, NET_VALUE, MTM_PRICE, MTM_PL, MARGIN_AMT, MARGIN_TOTAL, MARGIN_PER FROM SYSADM.%1"
    " WHERE MARGIN_DATE = :D ORDER BY RECORD_TYPE, ORGCLIENTCODE, SYMBOL";

}  // namespace

class MarginFileImport : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ensureMarginFileTables(s());
    }
    MarginImportOutcome run(MarginExchange e, const QString& path, const QString& basis = "Actual",
                            const QString& date = "15-06-2024")
    {
        return importMarginFile(s(), {e, date, basis, path, [this](qint64 n) { records_.push_back(n); }});
    }
    QStringList mg02(const QString& table = "MARGIN_MG02", const QDate& d = QDate(2024, 6, 15))
    {
        return rows(kMg02Rows.arg(table), {{"D", d}});
    }
    // A row of another date, which no import of 15-06-2024 may touch.
    void otherDate(const QString& table)
    {
        const bool bse = table == QLatin1String("MARGIN_BSE");
        db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (MARGIN_DATE, ORGCLIENTCODE%2) VALUES (:D, 'KEEP'%3)")
                      .arg(table, bse ? "" : ", RECORD_TYPE", bse ? "" : ", '30'"),
                  {{"D", QDate(2024, 6, 14)}});
    }
    qint64 keptRows(const QString& table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE MARGIN_DATE = :D").arg(table),
                           {{"D", QDate(2024, 6, 14)}}).toLongLong();
    }
};

TEST_P(MarginFileImport, NseFileGivesItsThreeRecordTypes)
{
    otherDate("MARGIN_MG02");
    const QString path = file("C_MG02_12345_15062024.csv",
                              {"HDR,MEMBER,12345",
                               "10, C1 ,INFY,EQ,N,2024115,100,150000.50,40,60000,60,90000.5,1500.25,-120.75,22500.126",
                               "10,C1,TCS,EQ,N,2024115,,,0,0,0,0,0,0,0,,",
                               "20,C1,N,2024115,-120.75",
                               "30,C1,22500.13,-120.75,22620.88,REMARK",  // fields past the layout are ignored
                               "40,C1,ignored"});
    EXPECT_EQ(run(MarginExchange::Nse, path), MarginImportOutcome::Imported);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n6 lines read, 4 rows stored, 2 skipped (lines 1, 6)."});
    EXPECT_EQ(mg02(), (QStringList{
                          "10|C1|C1|INFY|EQ|N|2024115|100|150000.5|40|60000|60|90000.5|1500.25|-120.75|22500.13|~|~",
                          "10|C1|C1|TCS|EQ|N|2024115|0|0|0|0|0|0|0|0|0|~|~",
                          "20|C1|C1|~|~|N|2024115|~|~|~|~|~|~|~|-120.75|~|~|~",
                          "30|C1|C1|~|~|~|~|~|~|~|~|~|~|~|-120.75|22500.13|22620.88|~"}));
    EXPECT_EQ(records_.back(), 6);  // every line counted, the header and type 40 too
    EXPECT_EQ(keptRows("MARGIN_MG02"), 1);
}

TEST_P(MarginFileImport, ReimportKeepsOnlyTheSecondFile)
{
    const QString first = file("C_MG02_12345_15062024.csv", {"30,C1,10,0,10", "30,C2,20,0,20"});
    ASSERT_EQ(run(MarginExchange::Nse, first), MarginImportOutcome::Imported);
    const QString second = path("second/C_MG02_12345_15062024.csv");
    QDir().mkpath(QFileInfo(second).path());
    QFile::copy(file("x.csv", {"30,C3,5,1,6"}), second);
    ASSERT_EQ(run(MarginExchange::Nse, second), MarginImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT CLIENTCD, MARGIN_TOTAL FROM SYSADM.MARGIN_MG02"), QStringList{"C3|6"});

    // A file without a line of a type read is refused and leaves the date's rows as they were.
    const QString none = path("none/C_MG02_12345_15062024.csv");
    QDir().mkpath(QFileInfo(none).path());
    QFile::copy(file("y.csv", {"HDR,ONLY"}), none);
    ui().clearShown();
    EXPECT_EQ(run(MarginExchange::Nse, none), MarginImportOutcome::NoDataLines);
    EXPECT_EQ(ui().messageTexts(), QStringList{"C_MG02_12345_15062024.csv has no data lines: nothing was imported"});
    EXPECT_EQ(rows("SELECT CLIENTCD, MARGIN_TOTAL FROM SYSADM.MARGIN_MG02"), QStringList{"C3|6"});
}

TEST_P(MarginFileImport, RefusedRunsChangeNothing)
{
    otherDate("MARGIN_MG02");
    ASSERT_EQ(run(MarginExchange::Nse, file("C_MG02_12345_15062024.csv", {"30,OLD,1,0,1"})), MarginImportOutcome::Imported);
    struct Case {
        const char* what;
        QString name;
        QStringList lines;
        QString date, basis;
        MarginImportOutcome outcome;
        QString said;
    };
    const QStringList good{"30,NEW,1,0,1"};
    const Case cases[] = {
        {"lower-case prefix", "c_mg02_12345_15062024.csv", good, "15-06-2024", "Actual", MarginImportOutcome::FileInvalid,
         "File Name is  Missing or Invalid!"},
        {"other date", "C_MG02_12345_14062024.csv", good, "15-06-2024", "Actual", MarginImportOutcome::WrongDate,
         "File Does not Belong to Given Date!"},
        {"no date in the name", "C_MG02_12345_XX062024.csv", good, "15-06-2024", "Actual", MarginImportOutcome::WrongDate,
         "File Does not Belong to Given Date!"},
        {"no trade date", "C_MG02_12345_15062024.csv", good, "", "Actual", MarginImportOutcome::DateMissing,
         "Trade Date is Missing!"},
        {"no basis", "C_MG02_12345_15062024.csv", good, "15-06-2024", "", MarginImportOutcome::BasisMissing,
         "Import Basis Selection is Mandatory!"},
        {"empty file", "C_MG02_12345_15062024.csv", {}, "15-06-2024", "Actual", MarginImportOutcome::NoDataLines,
         "C_MG02_12345_15062024.csv has no data lines: nothing was imported"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString p = dir.filePath(c.name);
        QFile::copy(file("case.csv", c.lines), p);
        ui().clearShown();
        EXPECT_EQ(run(MarginExchange::Nse, p, c.basis, c.date), c.outcome) << c.what;
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said}) << c.what;
        EXPECT_EQ(rows("SELECT ORGCLIENTCODE FROM SYSADM.MARGIN_MG02 ORDER BY MARGIN_DATE"), (QStringList{"KEEP", "OLD"})) << c.what;
    }
    EXPECT_EQ(run(MarginExchange::Nse, path("C_MG02_12345_15062024_missing.csv")), MarginImportOutcome::FileInvalid);
    // An impossible trade date is refused in the box's words, not the database's.
    EXPECT_EQ(importError([&] { run(MarginExchange::Nse, file("C_MG02_12345_31022024.csv", good), "Actual", "31-02-2024"); }),
              "Trade Date: \"31-02-2024\" is not a dd-mm-yyyy date");
    EXPECT_EQ(rows("SELECT ORGCLIENTCODE FROM SYSADM.MARGIN_MG02 ORDER BY MARGIN_DATE"), (QStringList{"KEEP", "OLD"}));

    // A bad line anywhere stops the run naming it, before the date's rows are touched.
    const struct {
        QStringList lines;
        QString error;
    } bad[] = {
        {{"30,NEW,1,0,1", "10,C1,INFY,EQ,N,2024115,1,2"}, "line 2: the line has 8 fields where its layout has 15"},
        {{"30,NEW,1,0,1", "30,C2,1.5,x,2"}, "line 2, MTM P/L: \"x\" is not a number"},
        {{"20,C1,N"}, "line 1: the line has 3 fields where its layout has 5"},
        {{"10,C1,AVERYLONGSYMBOL,EQ,N,1,0,0,0,0,0,0,0,0,0"}, "line 1, Symbol: \"AVERYLONGSYMBOL\" is longer than 10 characters"},
        {{"30,C1,1234567890123,0,1"}, "line 1, Margin: \"1234567890123\" does not fit its column (at most 12 digits before the point)"},
        // A number of the file as it must not be written: letters, a thousands comma that
        // shifts the fields after it, 20 digits; and a record without its client.
        {{"10,C1,TCS,EQ,N,2024115,,abc,0,0,0,0,0,0,0"}, "line 1, Buy Value: \"abc\" is not a number"},
        {{"10,C1,TCS,EQ,N,2024115,1,1,234.50,0,0,0,0,0,0,0"},
         "line 1, Buy Value: \"1,234.50\" is a number written with a thousands comma"},
        {{"30,C1,1,0,1,234.5"}, "line 1, Margin Total: \"1,234.5\" is a number written with a thousands comma"},
        {{"30,C1,\"1,0,1"}, "line 1, Margin: \"\"1\" opens a quote that is never closed"},
        {{"30,C1,12345678901234567890,0,1"},
         "line 1, Margin: \"12345678901234567890\" does not fit its column (at most 12 digits before the point)"},
        {{"30, ,1,0,1"}, "line 1, Client Code: is blank"},
    };
    for (const auto& b : bad) {
        QTemporaryDir dir;
        const QString p = dir.filePath("C_MG02_12345_15062024.csv");
        QFile::copy(file("bad.csv", b.lines), p);
        EXPECT_EQ(importError([&] { run(MarginExchange::Nse, p); }), "C_MG02_12345_15062024.csv, " + b.error);
        EXPECT_EQ(rows("SELECT ORGCLIENTCODE FROM SYSADM.MARGIN_MG02 ORDER BY MARGIN_DATE"), (QStringList{"KEEP", "OLD"}));
    }
}

TEST_P(MarginFileImport, ShortBasisMapsThroughShortNames)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM) VALUES ('A100', 'SA'), ('B200', 'SB')");
    const QString p = file("C_MG02_12345_15062024.csv", {"30,SA,1,0,1", "30,SB,2,0,2", "30,ZZ,3,0,3"});
    ASSERT_EQ(run(MarginExchange::Nse, p, "Short"), MarginImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT ORGCLIENTCODE, CLIENTCD FROM SYSADM.MARGIN_MG02 ORDER BY ORGCLIENTCODE"),
              (QStringList{"SA|A100", "SB|B200", "ZZ|~"}));
}

TEST_P(MarginFileImport, McxTakesAnyNameAndItsRecord20Total)
{
    otherDate("MARGIN_MG02_MCX");
    const QString p = file("MCX_MG02_567_15062024.csv", {"10,M1,GOLD,FU,N,1,1,100,0,0,1,100,100,5,50",
                                                       "20,M1,N,1,5,1234.5", "30,M1,1,1,1"});
    // The date stands at characters 14 to 21 in any name.
    ASSERT_EQ(run(MarginExchange::Mcx, p), MarginImportOutcome::Imported);
    EXPECT_EQ(mg02("MARGIN_MG02_MCX"), (QStringList{"10|M1|M1|GOLD|FU|N|1|1|100|0|0|1|100|100|5|50|~|~",
                                                    "20|M1|M1|~|~|N|1|~|~|~|~|~|~|~|5|~|1234.5|~"}));
    EXPECT_EQ(keptRows("MARGIN_MG02_MCX"), 1);
    EXPECT_EQ(count("MARGIN_MG02"), 0);
}

TEST_P(MarginFileImport, BseAmountsInPaiseAndScripsFromTheBseMap)
{
    otherDate("MARGIN_BSE");
    db().exec("INSERT INTO SYSADM.NODFILE (SCRIPCD, SYMBOL, STNCODE) VALUES ('RELI', '500325', 'B'), ('XNSE', '500325', 'N')");
    const QString p = file("MARG_150624.txt", {"6543|B24115| B24116 |500325|C1|10|12345|-250",
                                               "6543|B24115|B24116|999999|C2|-5|250|0"});
    ASSERT_EQ(run(MarginExchange::Bse, p), MarginImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT MEM_ID, SETTNO, CFSETTNO, SCRIPCD, ORGCLIENTCODE, NET_QTY, MARGIN_AMT, MTM_PL, CLIENTCD, SCRIPCODE"
                   " FROM SYSADM.MARGIN_BSE WHERE MARGIN_DATE = :D ORDER BY ORGCLIENTCODE",
                   {{"D", QDate(2024, 6, 15)}}),
              (QStringList{"6543|B24115|B24116|500325|C1|10|123.45|-2.5|C1|RELI", "6543|B24115|B24116|999999|C2|-5|2.5|0|C2|~"}));
    EXPECT_EQ(keptRows("MARGIN_BSE"), 1);
    // A short BSE line refuses the file; the BSE date stands at characters 6 to 11.
    EXPECT_EQ(importError([&] { run(MarginExchange::Bse, file("MARG_150624.txt", {"6543|B1|B2|1|C1|1|1"})); }),
              "MARG_150624.txt, line 1: the line has 7 fields where its layout has 8");
    EXPECT_EQ(run(MarginExchange::Bse, file("MARG_140624.txt", {"6543|B1|B2|1|C1|1|1|1"})), MarginImportOutcome::WrongDate);
    EXPECT_EQ(count("MARGIN_BSE"), 3);
}

TEST_P(MarginFileImport, DefaultFileFollowsTheFoldersSettingAndNseMember)
{
    db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, MEMBERID) VALUES ('N', 'NSE', '12345')");
    EXPECT_EQ(defaultMarginFile(s(), "15-06-2024"), "C_MG02_12345_15062024.Csv");
    db().exec("INSERT INTO SYSADM.PARA (COMPANY, FOLDERS) VALUES ('X', '/data/ftp')");
    EXPECT_EQ(defaultMarginFile(s(), "01-07-2024"), QDir::toNativeSeparators("/data/ftp/C_MG02_12345_01072024.Csv"));
}

TAMVEX_ON_ENGINES(MarginFileImport);
