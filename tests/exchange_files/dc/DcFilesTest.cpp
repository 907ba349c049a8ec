// BG File: the six DC imports (DCFOBG's header, replace of one settlement, refused lines that
// change nothing), Show of the chosen type, the ASBA posting (sides, member accounts, one run,
// financial year bounds) and the screen opened from its menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "core/rules/PostingStamp.h"
#include "exchange_files/ExchangeFilesScreens.h"
#include "exchange_files/dc/AsbaPosting.h"
#include "exchange_files/dc/DcFiles.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"

using namespace tamvex;
using namespace tamvex::dc;
using tamvex::test::control;

namespace {

QString writeDcFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

qint64 countOf(Db& db, const QString& table, const QString& settNo)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE SETTNO = :S").arg(table), {{"S", settNo}}).toLongLong();
}

}  // namespace

class DcImport : public test::SessionDbTest {
protected:
    kit::ImportStatus load(DcFile type, const QString& settNo, const QByteArray& bytes)
    {
        return importDcFile(s(), {type, settNo, writeDcFile(dir_, QStringLiteral("%1.csv").arg(tableOf(type)), bytes)});
    }
    QTemporaryDir dir_;
};

TEST_P(DcImport, DcfobgSkipsItsHeaderAndTheOthersStoreTheirFirstLine)
{
    const struct {
        DcFile type;
        const char* bytes;
        const char* firstRow;
    } cases[] = {
        {DcFile::Dcfobg, "Sett Type,Sett No,TM\r\nN,2024001,TM1,C1,INFY,EQ,500209,10,0,15000.5,0,\r\nN,2024001,TM1,C2,TCS,EQ,532540,0,5,0,1750\r\n",
         "2024001|N|2024001|TM1|C1|INFY|EQ|500209|10|0|15000.5|0"},
        // Fields past a layout are ignored, blank or not.
        {DcFile::Dcfundsobg, "TM1,C1,100.005,-20,1,2,3,4,5,6\nTM2,C2,0,0,0,0,0,0,0,0,REMARK\n",
         "2024001|TM1|C1|100.01|-20|1|2|3|4|5|6"},
        {DcFile::Dcdebit, "TM1,C1,NEFT,U1,HDFC0001,0012,1500.25\nTM2,C2,,,,,\n", "2024001|TM1|C1|NEFT|U1|HDFC0001|0012|1500.25"},
        {DcFile::Dcfshrt, "TM1,C1,100,80,20\nTM1,C2,1,1,0,,\n", "2024001|TM1|C1|100|80|20"},
        {DcFile::DcsshrtRd, "TM1,C1,N,2024001,INFY,EQ,INE009A01021,10,8,2\nTM1,C2,N,2024001,TCS,EQ,INE467B01029,1,1,0\n",
         "2024001|TM1|C1|N|2024001|INFY|EQ|INE009A01021|10|8|2"},
        {DcFile::DcasqrRd, "TM1,C1,N,2024001,INFY,EQ,INE009A01021,2,1500.55,3001.1\r\nTM1,C2,N,2024001,TCS,EQ,INE467B01029,1,3500,3500\r\n",
         "2024001|TM1|C1|N|2024001|INFY|EQ|INE009A01021|2|1500.55|3001.1"},
    };
    for (const auto& c : cases) {
        const QString table = tableOf(c.type);
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(load(c.type, "2024001", c.bytes), kit::ImportStatus::Imported);
        EXPECT_EQ(ui().messageTexts().last(), "File Successfully Imported\n2 lines read, 2 rows stored.");
        EXPECT_EQ(countOf(db(), table, "2024001"), 2);  // the final line break gives no row
        const DcShowQuery q = dcShowQuery(s(), c.type, "2024001");
        const QStringList rows = test::tableRows(db(), q.sql + " ORDER BY CODE", q.binds);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], c.firstRow);
    }
}

TEST_P(DcImport, ReimportReplacesOnlyItsSettlementAndShowPicksTheChosenType)
{
    load(DcFile::Dcdebit, "S1", "TM1,C1,NEFT,U1,IFSC1,AC1,10\nTM1,C2,NEFT,U2,IFSC1,AC2,20\n");
    load(DcFile::Dcdebit, "S2", "TM1,C3,NEFT,U3,IFSC1,AC3,30\n");
    load(DcFile::Dcfshrt, "S1", "TM1,C9,1,2,3\n");
    load(DcFile::Dcdebit, "S1", "TM1,C4,RTGS,U4,IFSC2,AC4,40\n");
    EXPECT_EQ(test::tableRows(db(), "SELECT SETTNO, CODE, AMOUNT FROM SYSADM.DCDEBIT ORDER BY SETTNO, CODE"),
              QStringList({"S1|C4|40", "S2|C3|30"}));
    EXPECT_EQ(countOf(db(), "DCFSHRT", "S1"), 1);
    const DcShowQuery q = dcShowQuery(s(), DcFile::Dcfshrt, "S1");
    EXPECT_EQ(test::tableRows(db(), q.sql, q.binds), QStringList({"S1|TM1|C9|1|2|3"}));
}

TEST_P(DcImport, RefusedFilesChangeNothing)
{
    load(DcFile::Dcfundsobg, "S1", "TM1,C1,1,2,3,4,5,6,7,8\n");
    const struct {
        QByteArray bytes;
        const char* said;  // the start of the error
    } cases[] = {
        {"TM1,C1,1,2,3,4,5,6,7,8\nTM1,C2,1,2\n", "DCFUNDSOBG.csv, line 2: the line has 4 fields where its layout has 10"},
        {"TM1,C1,1,2,3,4,5,6,7,8\n\nTM1,C2,1,2x,3,4,5,6,7,8\n", "DCFUNDSOBG.csv, line 3, PAYOUT: \"2x\" is not a number"},
        {"TM1,C1',DROP TABLE X--,2,3,4,5,6,7,8\n", "DCFUNDSOBG.csv, line 1, PAYIN: \"DROP TABLE X--\" is not a number"},
        {"TM1,C123456789012345678901,1,2,3,4,5,6,7,8\n", "DCFUNDSOBG.csv, line 1, CODE: \"C123456789012345678901\" is longer than 20 characters"},
        {"TM1,,1,2,3,4,5,6,7,8\n", "DCFUNDSOBG.csv, line 1, CODE: is blank"},
        {"TM1,C1,1e30,2,3,4,5,6,7,8\n", "DCFUNDSOBG.csv, line 1, PAYIN: \"1e30\" is not a number"},
        {"TM1,C1,NaN,2,3,4,5,6,7,8\n", "DCFUNDSOBG.csv, line 1, PAYIN: \"NaN\" is not a number"},
        {"TM1,C1,99999999999999999,2,3,4,5,6,7,8\n",
         "DCFUNDSOBG.csv, line 1, PAYIN: \"99999999999999999\" does not fit its column (at most 15 digits before the point)"},
        {"TM1,C1,1,234.50,3,4,5,6,7,8,9\n", "DCFUNDSOBG.csv, line 1, PAYIN: \"1,234.50\" is a number written with a thousands comma"},
        {QByteArray("TM1,C1,1,2,3,4,5,6,7,8\nTM\0,C2,1,2,3,4,5,6,7,8\n", 46), "DCFUNDSOBG.csv, line 2:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        try {
            load(DcFile::Dcfundsobg, "S1", c.bytes);
            ADD_FAILURE() << "imported";
        } catch (const kit::ImportError& e) {
            EXPECT_TRUE(e.text().startsWith(c.said)) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains("Decimal8")) << e.text().toStdString();
        }
        EXPECT_EQ(test::tableRows(db(), "SELECT SETTNO, CODE, PAYIN FROM SYSADM.DCFUNDSOBG"), QStringList({"S1|C1|1"}));
    }
    // No file, no settlement, a file of no rows: nothing changes either.
    ui().clearShown();
    EXPECT_EQ(importDcFile(s(), {DcFile::Dcfundsobg, "S1", dir_.filePath("nosuch.csv")}), kit::ImportStatus::FileMissing);
    EXPECT_EQ(load(DcFile::Dcfundsobg, " ", "TM1,C5,1,2,3,4,5,6,7,8\n"), kit::ImportStatus::Refused);
    EXPECT_EQ(load(DcFile::Dcfobg, "S1", "Header only\r\n"), kit::ImportStatus::NothingImported);
    EXPECT_EQ(load(DcFile::Dcfundsobg, "S1", "\r\n\r\n"), kit::ImportStatus::NothingImported);
    EXPECT_EQ(ui().messageTexts(), QStringList({"Invalid File Name", "Settno is Missing", "DCFOBG.csv has no data lines: nothing was imported",
                                                "DCFUNDSOBG.csv has no data lines: nothing was imported"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT SETTNO, CODE, PAYIN FROM SYSADM.DCFUNDSOBG"), QStringList({"S1|C1|1"}));
}

TEST_P(DcImport, EachTableIsMadeWhenMissing)
{
    ensureDcTables(s());
    db().exec("DROP TABLE SYSADM.DCDEBIT");
    db().exec("DROP TABLE SYSADM.DCSECOBG");
    EXPECT_EQ(load(DcFile::Dcdebit, "S1", "TM1,C1,NEFT,U1,IFSC1,AC1,10\n"), kit::ImportStatus::Imported);
    EXPECT_EQ(countOf(db(), "DCDEBIT", "S1"), 1);
    ensureDcTables(s());
    EXPECT_EQ(countOf(db(), "DCSECOBG", "S1"), 0);
}

class AsbaPost : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserId = "clerk";
        db().exec("INSERT INTO SYSADM.PARA (FINYRFROM, FINYRTO) VALUES (:F, :T)", {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        db().exec("INSERT INTO SYSADM.TMMASTER (EXCHANGE, TMID, CASHCODE) VALUES ('N', 'TM1', 'CASH1'), ('B', 'TM2', 'BSE2'),"
                  " ('N', 'TM3', NULL)");
        ensureDcTables(s());
        db().exec("INSERT INTO SYSADM.DCFUNDSOBG (SETTNO, TM, CODE, PAYIN, PAYOUT) VALUES ('S1', 'TM1', 'C1', -100.5, 20),"
                  " ('S1', 'TM2', 'C2', 0, 0), ('S1', 'TM3', 'C3', 5, -7.25), ('S2', 'TM1', 'C1', 999, 0)");
    }
    AsbaOutcome post(const QString& date, bool deleteOnly = false, const QString& settNo = "S1")
    {
        return postAsba(s(), {"ASBA", date, settNo, deleteOnly});
    }
};

const char* kAsbaLegs = "SELECT PARTY_CD, DEBIT, CREDIT, BILLNO, NARR, ETAX_CLIENT, TRN_TYPE, SEGMENT, SETTNO, USERID,"
                        " VALUE_DATE, EXCHANGE, MACHINEIP FROM SYSADM.PARTYTRN ORDER BY BILLNO, PARTY_CD";

TEST_P(AsbaPost, PostsAbsoluteSidesToTheMembersCashAccount)
{
    qint64 pairs = 0;
    EXPECT_EQ(postAsba(s(), {"ASBA", "15-06-2024", "S1", false}, &pairs), AsbaOutcome::Posted);
    EXPECT_EQ(pairs, 3);
    const QString ws = workstationName();  // MACHINEIP: where it was posted
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully");
    EXPECT_EQ(test::tableRows(db(), kAsbaLegs).join("\n").toStdString(), QStringList(
              {"ASBA|100.5|20|ASBA-CASH1/S1|Being ASBA Settno S1-CASH1|CASH1|C|NSE|S1|CLERK|2024-06-15|~|" + ws,
                           "CASH1|20|100.5|ASBA-CASH1/S1|Being ASBA Settno S1-CASH1|~|C|NSE|S1|CLERK|2024-06-15|~|" + ws,
                           "ASBA|0|0|ASBA-TM2/S1|Being ASBA Settno S1-TM2|TM2|C|NSE|S1|CLERK|2024-06-15|~|" + ws,
                           "TM2|0|0|ASBA-TM2/S1|Being ASBA Settno S1-TM2|~|C|NSE|S1|CLERK|2024-06-15|~|" + ws,
                           "ASBA|5|7.25|ASBA-TM3/S1|Being ASBA Settno S1-TM3|TM3|C|NSE|S1|CLERK|2024-06-15|~|" + ws,
                           "TM3|7.25|5|ASBA-TM3/S1|Being ASBA Settno S1-TM3|~|C|NSE|S1|CLERK|2024-06-15|~|" + ws}).join("\n").toStdString());
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.PARTYTRN GROUP BY CONTROLNO"
                          " HAVING SUM(DEBIT) = SUM(CREDIT) AND COUNT(*) = 2) X").toLongLong(), 3);
}

TEST_P(AsbaPost, RepostLeavesOneRunAndOtherDatesAndDeletesStay)
{
    post("15-06-2024");
    const qint64 first = db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong();
    post("16-06-2024");
    post("15-06-2024", false, "S2");
    post("15-06-2024");  // again: one run, new numbers
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE SETTNO = 'S1' AND VALUE_DATE = :D", {{"D", QDate(2024, 6, 15)}}).toLongLong(), 6);
    EXPECT_GT(db().scalar("SELECT MIN(CONTROLNO) FROM SYSADM.PARTYTRN WHERE SETTNO = 'S1' AND VALUE_DATE = :D", {{"D", QDate(2024, 6, 15)}}).toLongLong(), first);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 14);
    EXPECT_EQ(post("15-06-2024", true), AsbaOutcome::Deleted);
    EXPECT_EQ(ui().messageTexts().last(), "Deleted Successfully");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 8);
    EXPECT_EQ(post("15-06-2024", true), AsbaOutcome::Nothing);  // nothing left to delete: said so
    EXPECT_EQ(ui().messageTexts().last(), "No ASBA posting of settlement S1 dated 15-06-2024: nothing was deleted.");
    // An empty pay-in fails the repost whole: the earlier run stays.
    db().exec("UPDATE SYSADM.DCFUNDSOBG SET PAYIN = NULL WHERE SETTNO = 'S1' AND TM = 'TM3'");
    EXPECT_THROW(post("16-06-2024"), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE SETTNO = 'S1'").toLongLong(), 6);
    // A bill number longer than the ledger's column is refused on both engines, the run kept.
    db().exec("INSERT INTO SYSADM.DCFUNDSOBG (SETTNO, TM, PAYIN, PAYOUT) VALUES ('SETTLEMENT12345', 'TM456789012345678901', 1, 0)");
    try {
        post("16-06-2024", false, "SETTLEMENT12345");
        ADD_FAILURE() << "posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), "BILLNO \"ASBA-TM456789012345678901/SETTLEMENT12345\" is longer than the ledger's 30 characters: nothing was posted");
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 8);
}

TEST_P(AsbaPost, ChecksComeFirstInOrderAndTheYearBoundsHold)
{
    const struct {
        AsbaPostOptions o;
        const char* said;
    } refused[] = {
        {{"", "", "", false}, "Posting Date is Missing"},
        {{" ", "01-04-2024", "", false}, "Control Code is Missing"},
        {{"ASBA", "01-04-2024", " ", false}, "Settno is Missing"},
        {{"ASBA", "31-03-2024", "S1", false}, "Posting Date should be in Financial Year!"},
        {{"ASBA", "01-04-2025", "S1", true}, "Posting Date should be in Financial Year!"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(postAsba(s(), c.o), AsbaOutcome::Refused) << c.said;
        EXPECT_EQ(ui().messageTexts().last(), c.said);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
    EXPECT_EQ(post("01-04-2024"), AsbaOutcome::Posted);
    EXPECT_EQ(post("31-03-2025"), AsbaOutcome::Posted);
    EXPECT_EQ(post("15-06-2024", false, "S9"), AsbaOutcome::Nothing);  // no rows: nothing posted, said so
    EXPECT_EQ(ui().messageTexts().last(), "No DCFUNDSOBG row of settlement S9 to post: nothing was posted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 12);
}

class BgFileScreen : public test::LoginDbTest {};

TEST_P(BgFileScreen, ImportsShowsAndPostsFromTheMenu)
{
    db().exec("INSERT INTO SYSADM.PARA (FINYRFROM, FINYRTO) VALUES (:F, :T)", {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
    QTemporaryDir dir;
    const QString path = writeDcFile(dir, "DCFUNDSOBG.csv", "TM1,C1,100,0,0,0,0,0,0,0\nTM2,C2,0,50.5,0,0,0,0,0,0\n");
    MenuRegistry registry;
    registerExchangeFilesScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("bg_files")->isEnabled());
    window.menuControl("bg_files")->trigger();
    QApplication::processEvents();
    QWidget* screen = test::visibleTopWindow("BG_FILE");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option1")->isChecked());
    auto* frame = control<QGroupBox>(*screen, "Frame2");
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "ASBA");
    control<QRadioButton>(*screen, "Option2")->click();
    EXPECT_TRUE(frame->isEnabled());
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();  // no settlement typed
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Settno is Missing", "Validate", Icon::Information}}));
    control<QComboBox>(*screen, "Combo3")->setEditText("2024001");
    control<QLineEdit>(*screen, "Text6")->setText(path);
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Imported\n2 lines read, 2 rows stored.");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "2");
    control<QPushButton>(*screen, "Command2")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 4), "PAYIN");
    control<QLineEdit>(*screen, "Text5")->setText("15-06-2024");
    control<QPushButton>(*screen, "Command5")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'ASBA-%'").toLongLong(), 4);
    control<QRadioButton>(*screen, "Option4")->click();
    EXPECT_FALSE(frame->isEnabled());
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();  // DCDEBIT: its headings, no rows, and says so
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"No data found for the DCDEBIT rows of NSE settlement 2024001", "Validate", Icon::Information}}));
    EXPECT_EQ(grid->cellText(0, 4), "MODE");
    control<QPushButton>(*screen, "Command4")->click();
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("BG_FILE"));
}

TAMVEX_ON_ENGINES(DcImport);
TAMVEX_ON_ENGINES(AsbaPost);
TAMVEX_ON_ENGINES(BgFileScreen);
