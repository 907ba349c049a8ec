// The Export Reports screen offscreen: opened from its menu entry, its load, the Export
// dispatch and its messages, Save, the shortage import and export, the date boxes and the
// rights.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../../core/LoginTestHelpers.h"
#include "ExportFixture.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/rights/MenuRights.h"
#include "platform/db/Catalog.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportReportsMenu.h"
#include "weekly/exports/ExportReportsScreen.h"

namespace tamvex::test {
namespace {

using exports::Reports;

const Shown kDateMissing{"Date is Missing", "Validate", Icon::Information};
const Shown kNoRecord{"No Record Found!", "Validate", Icon::Information};

class ExportReportsScreen : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        s().gCompanyName = "MERIDIAN STOCK BROKING PVT LTD";
        Db& d = db();
        insertRow(d, "PARA", {{"COMPANY", "MERIDIAN STOCK BROKING PVT LTD"}});
        insertRow(d, "PARTYMST", {{"PAR_CODE", "C001"}, {"PAR_NAME", "ASHA MEHTA"}, {"GROUPLEVEL1", "Sundry Debtors/Creditors"}});
        insertRow(d, "PARTYMST", {{"PAR_CODE", "C002"}, {"PAR_NAME", "KIRAN JOSHI"}, {"GROUPLEVEL1", "HNI"}});
        insertRow(d, "PARTYMST", {{"PAR_CODE", "HDFCCLT"}, {"PAR_NAME", "HDFC BANK CLIENT A/C"}, {"GROUPLEVEL1", "Bank Accounts"}});
        insertRow(d, "PARTYMST", {{"PAR_CODE", "OLDBANK"}, {"PAR_NAME", "OLD BANK A/C"}, {"GROUPLEVEL1", "Bank Accounts - Old"}});
        insertRow(d, "ACGROUP", {{"GROUPID", "FAM1"}, {"CLIENTCD", "C001"}});
        insertRow(d, "PARTYTRN", {{"PARTY_CD", "C001"}, {"WDATE", day(2024, 4, 2)}, {"DEBIT", 100.0}, {"BILLNO", "JV1"}});
        insertRow(d, "PARTYTRN", {{"PARTY_CD", "HDFCCLT"}, {"WDATE", day(2024, 4, 2)}, {"CREDIT", 100.0}, {"BILLNO", "BPV1"},
                                  {"ETAX_CLIENT", "C001"}});
        allow("01111");
    }
    void TearDown() override
    {
        screen_.reset();
        LoginDbTest::TearDown();
    }
    void allow(const QString& sectype)
    {
        s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"payinholdexp", sectype}});
    }
    Reports& open()
    {
        screen_.reset(static_cast<Reports*>(exports::openExportReports(s(), nullptr)));
        if (!screen_) throw std::logic_error("the screen did not open");
        return *screen_;
    }
    void period(Reports& r, const QString& from = "01-04-2024", const QString& to = "30-04-2024")
    {
        r.Text1->setText(from);
        r.Text2->setText(to);
    }
    Shown last() { return ui().messages.empty() ? Shown{} : ui().messages.back(); }
    QString exported(const char* file)
    {
        return QStringLiteral("Successfully ExPorted :") + QDir::toNativeSeparators(QDir(s().programFolder()).filePath(file));
    }

    std::unique_ptr<Reports> screen_;
};

TEST_P(ExportReportsScreen, OpensFromItsMenuEntryAfterLogin)
{
    para();
    capUser("ADMIN", "S3CRET", "00");
    MenuRegistry registry;
    registerExportReportsScreens(registry);
    Main window(s(), registry);
    window.show();
    window.findChild<QGroupBox*>("Frame3")->show();
    window.findChild<QLineEdit*>("Text4")->setText("ADMIN");
    window.findChild<QLineEdit*>("Text5")->setText("S3CRET");
    window.findChild<QPushButton*>("Command3")->click();
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("payinholdexp")->isEnabled());
    window.menuControl("payinholdexp")->trigger();
    QApplication::processEvents();
    Reports* screen = window.findChild<Reports*>("Reports");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->windowTitle(), "Export Reports");
    EXPECT_EQ(screen->windowModality(), Qt::NonModal);
    screen->Text1->setText("01-04-2024");
    screen->Text2->setText("30-04-2024");
    screen->Command1->click();
    EXPECT_EQ(last().text, exported("Client_Fund_Ledger.txt"));
    EXPECT_TRUE(QFile::exists(QDir(s().programFolder()).filePath("Client_Fund_Ledger.txt")));
    screen->Command2->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.findChild<Reports*>("Reports"));
}

TEST_P(ExportReportsScreen, PeriodOpensOnTheLastTradingDay)
{
    EXPECT_EQ(open().Text1->text(), "15-06-2024");  // no trade: today
    const QDate today = s().today();
    for (const QDate& d : {today.addDays(-9), today.addDays(-2), today.addDays(3)})  // the last one is ahead of today
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SETTNO, TRN_QTY) VALUES ('C001', :D, 'N1', 1)",
                  {{"D", d}});
    Reports& r = open();
    EXPECT_EQ(r.Text1->text(), "13-06-2024");
    EXPECT_EQ(r.Text2->text(), "13-06-2024");
    EXPECT_EQ(r.YearAgoDate, "13-06-2023");
    EXPECT_EQ(r.Text4->text(), "15-06-2024");  // the pay-in date stays today
}

TEST_P(ExportReportsScreen, LoadMakesItsTablesAndFillsItsLists)
{
    ensureTable(s(), kHoldPara);
    db().exec("INSERT INTO SYSADM.HOLD_PARA (PRO_CODE, N_CPOOL, IGN_NEGHOLD, B_BENE) VALUES ('BEN01', 'NCP1', '1', 'BB1')");
    Reports& r = open();
    EXPECT_EQ(r.Combo1->currentText(), "NSE");
    EXPECT_EQ(r.Text4->text(), "15-06-2024");
    for (const char* t : {"PAYIN_PAYOUT_IMP", "DEMAT_HOLDING_N", "HOLD_PARA", "HOLD_EXP_RANGE", "NHOLD_EXP_RANGE"})
        EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", t)) << t;
    EXPECT_TRUE(Catalog(db()).indexExists("SYSADM", "HOLD_EXP_RANGE_IDX1"));
    QStringList groups, banks;
    for (int i = 0; i < r.Combo3->count(); ++i) groups << r.Combo3->itemText(i);
    for (int i = 0; i < r.Combo2->count(); ++i) banks << r.Combo2->itemText(i);
    EXPECT_EQ(groups, (QStringList{"Bank Accounts", "Bank Accounts - Old", "HNI", "Sundry Debtors/Creditors"}));
    EXPECT_EQ(banks.size(), 2);
    EXPECT_EQ(r.Combo5->itemText(0), "FAM1");
    EXPECT_EQ(r.Combo3->currentText(), "");
    EXPECT_EQ(r.Text8->text(), "BEN01");
    EXPECT_EQ(r.Text18->text(), "NCP1");
    EXPECT_EQ(r.Text16->text(), "BB1");
    EXPECT_TRUE(r.Check4->isChecked());
    EXPECT_FALSE(r.Text16->isVisibleTo(&r));
    EXPECT_FALSE(r.Check15->isChecked());
    EXPECT_TRUE(r.Option1->isChecked());
    EXPECT_TRUE(r.Check6->isChecked());
    EXPECT_TRUE(r.Option4->isChecked());
    EXPECT_EQ(s().gInclCom, "N");

    // The client firms Helvo and Kavro.
    s().gCompanyName = "HELVO FINANCE";
    EXPECT_TRUE(open().Text16->isVisibleTo(screen_.get()));
    s().gCompanyName = "KAVRO CAPITAL";
    EXPECT_TRUE(open().Check15->isChecked());
}

TEST_P(ExportReportsScreen, ExportDispatchAndItsMessages)
{
    Reports& r = open();
    // Both dates are needed, whatever the report.
    for (QRadioButton* option : {r.Option1, r.Option2, r.Option3, r.Option6}) {
        option->setChecked(true);
        for (const auto& [from, to] : {std::pair{"", "30-04-2024"}, std::pair{"01-04-2024", ""}}) {
            period(r, from, to);
            ui().clearShown();
            r.Command1->click();
            EXPECT_EQ(ui().messages, std::vector<Shown>{kDateMissing}) << option->text().toStdString();
        }
    }
    period(r);
    r.Option3->setChecked(true);
    ui().clearShown();
    r.Command1->click();
    EXPECT_EQ(last(), (Shown{"Not available in this version", "Validate", Icon::Information}));
    int holdingRuns = 0;
    exports::setHoldingStatementExport([&](Session&, Reports& screen) {
        ++holdingRuns;
        EXPECT_EQ(screen.Text1->text(), "01-04-2024");
    });
    r.Command1->click();
    exports::setHoldingStatementExport({});
    EXPECT_EQ(holdingRuns, 1);

    // The fixture moves no securities: the statement has no row, writes nothing and says so.
    r.Option6->setChecked(true);
    r.Command1->click();
    const Shown none{"No data to export for 01-04-2024 to 30-04-2024", "Validate", Icon::Information};
    EXPECT_EQ(last(), none);
    r.Text5->setText("C001");
    r.Command1->click();
    EXPECT_EQ(last(), none);
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("ROS.csv")));

    // A text that is no date is refused before any file is written.
    r.Option1->setChecked(true);
    period(r, "31-02-2024");
    r.Command1->click();
    EXPECT_EQ(last().text, "From Date: \"31-02-2024\" is not a dd-mm-yyyy date");
    EXPECT_EQ(last().title, "Validate");
}

TEST_P(ExportReportsScreen, BankBooksForAllAccountsOrTheChosenOne)
{
    insertRow(db(), "PARTYMST", {{"PAR_CODE", "ICICICLT"}, {"PAR_NAME", "ICICI BANK CLIENT A/C"}, {"GROUPLEVEL1", "Bank Accounts"}});
    insertRow(db(), "PARTYTRN", {{"PARTY_CD", "ICICICLT"}, {"WDATE", day(2024, 4, 3)}, {"DEBIT", 50.0}, {"BILLNO", "BRV1"}});
    Reports& r = open();
    r.Option2->setChecked(true);
    period(r);
    r.Command1->click();
    // One book a bank, every one named.
    EXPECT_EQ(last(), (Shown{exported("Bank_Book_HDFCCLT.txt") + "\n" +
                                 QDir::toNativeSeparators(QDir(s().programFolder()).filePath("Bank_Book_ICICICLT.txt")),
                             "Message", Icon::Information}));
    EXPECT_EQ(r.Text21->text(), "ICICICLT");
    // Again: the earlier book is replaced only when the user agrees.
    const QByteArray before = fileBytes(QDir(s().programFolder()).filePath("Bank_Book_HDFCCLT.txt"));
    r.Text21->clear();
    ui().clearShown();
    ui().answer(Answer::No);
    r.Command1->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(fileBytes(QDir(s().programFolder()).filePath("Bank_Book_HDFCCLT.txt")), before);

    // A bank of another group: nothing qualifies.
    r.Combo2->setCurrentIndex(r.Combo2->findText("OLD BANK A/C"));
    r.Combo2_Click();
    EXPECT_EQ(r.Text21->text(), "OLDBANK");
    ui().clearShown();
    r.Command1->click();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNoRecord});
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("Bank_Book_OLDBANK.txt")));

    // A file that cannot be written is named, with no success message.
    ASSERT_TRUE(QFile::remove(QDir(s().programFolder()).filePath("Bank_Book_HDFCCLT.txt")));
    ASSERT_TRUE(QDir(s().programFolder()).mkpath("Bank_Book_HDFCCLT.txt"));
    r.Combo2->setCurrentIndex(r.Combo2->findText("HDFC BANK CLIENT A/C"));
    r.Combo2_Click();
    ui().clearShown();
    ui().answer(Answer::Yes);  // something stands in the file's place
    r.Command1->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(last().title, "Error");
    EXPECT_TRUE(last().text.contains("HDFCCLT: ")) << last().text.toStdString();
}

TEST_P(ExportReportsScreen, SaveStoresTheBoxesOrNamesTheOneTooLong)
{
    Reports& r = open();
    r.Text11->setText("NNP1");
    r.Check4->setChecked(true);
    r.Command7->click();
    EXPECT_EQ(last(), (Shown{"Successfully Saved", "Message", Icon::Information}));
    EXPECT_EQ(db().scalar("SELECT N_NPOOL FROM SYSADM.HOLD_PARA").toString(), "NNP1");
    EXPECT_EQ(db().scalar("SELECT IGN_NEGHOLD FROM SYSADM.HOLD_PARA").toString(), "1");

    r.Text15->setText(QString(51, QLatin1Char('9')));
    r.Text11->setText("CHANGED");
    r.Command7->click();
    EXPECT_EQ(last(), (Shown{"ClientID takes at most 50 characters", "Validate", Icon::Information}));
    EXPECT_EQ(db().scalar("SELECT N_NPOOL FROM SYSADM.HOLD_PARA").toString(), "NNP1");

    // Without the Edit right nothing is saved; without View the screen does not open.
    allow("01000");
    r.Text15->clear();
    r.Command7->click();
    EXPECT_EQ(last().title, "Validate");
    EXPECT_EQ(db().scalar("SELECT N_NPOOL FROM SYSADM.HOLD_PARA").toString(), "NNP1");
    allow("00111");
    EXPECT_EQ(exports::openExportReports(s(), nullptr), nullptr);
    EXPECT_EQ(last().title, "Validate");
}

TEST_P(ExportReportsScreen, ShortageImportAndExport)
{
    insertRow(db(), "SHAREMST", {{"SH_CODE", "S1"}, {"ISINCODE", "INE001A01011"}, {"SH_SYMBOL", "ALPHA"}});
    insertRow(db(), "SETTFILE", {{"SETTNO", "NN2024001"}, {"NSESETTNO", "2024001"}, {"PAYINDATE", day(2024, 4, 3)}});
    Reports& r = open();
    r.Command6->click();
    EXPECT_EQ(last(), (Shown{"File Name is  Missing or Invalid!", "Validate", Icon::Information}));

    const QString list = QDir(s().programFolder()).filePath("list.csv");
    auto write = [&](const QStringList& lines) {
        TextFile f(list);
        f.writeLines(lines);
        f.commit();
    };
    write({"HEAD", "NN2024001,C001,S1,-25,0,0,25,1"});
    ui().pick(list);
    r.Command5->click();
    EXPECT_EQ(r.Text3->text(), list);
    r.Command6->click();
    EXPECT_EQ(last(), (Shown{"File imported Successfully: 1 line read, 1 row stored", "Message", Icon::Information}));
    write({"HEAD", "NN2024001,C001,S1,x,0,0,25,1"});
    r.Command6->click();
    EXPECT_EQ(last().title, "Validate");
    EXPECT_EQ(last().text, "list.csv, line 2, SHORTQTY: \"x\" is not a number");
    write({"HEAD"});  // nothing to import: the list stays
    r.Command6->click();
    EXPECT_EQ(last(), (Shown{"list.csv has no data lines: nothing was imported", "Validate", Icon::Information}));

    r.Text4->setText("03-04-2024");
    r.Command3->click();
    const QString t01 = QDir(s().programFolder()).filePath("Shortage_reporting_03042024.T01");
    EXPECT_EQ(last(), (Shown{"File Exported Successfully : " + QDir::toNativeSeparators(t01) + "\n\n1 shortage line(s) written",
                             "Message", Icon::Information}));
    EXPECT_TRUE(QFile::exists(t01));
    r.Combo1->setCurrentText("BSE");
    r.Command3->click();
    EXPECT_EQ(last(), kNoRecord);
}

TEST_P(ExportReportsScreen, DateBoxesRewriteShortFormsAndRememberTheYearAgo)
{
    Reports& r = open();
    r.Text1->setText("15032024");
    r.Text1_LostFocus();
    EXPECT_EQ(r.Text1->text(), "15-03-2024");
    EXPECT_EQ(r.YearAgoDate, "15-03-2023");
    r.Text1->setText("29-02-2024");
    r.Text1_LostFocus();
    EXPECT_EQ(r.YearAgoDate, "28-02-2023");
    ui().clearShown();
    r.Text1->setText("31-02-2024");
    r.Text1_LostFocus();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Invalid Date"});
    EXPECT_EQ(r.YearAgoDate, "28-02-2023");
    r.Text1->setText("30-04-2024");
    r.Text1_LostFocus();
    r.MAXTRDATE();
    EXPECT_EQ(s().db().scalar("SELECT COUNT(*) FROM MAXTRDATE").toLongLong(), 2);  // C001 and HDFCCLT
}

TAMVEX_ON_ENGINES(ExportReportsScreen);

}  // namespace
}  // namespace tamvex::test
