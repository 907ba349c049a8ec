// The QZE branch screens opened from the main menu after login: each shows its rows for the
// date in its box, exports only what it showed, and the trial screen writes the bank debit file
// and imports the answer; the voucher screen saves, lists, loads and deletes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "firms/FirmsScreens.h"
#include "firms/qze/trial/TrialNet.h"
#include "platform/ui/ReportGrid.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace tamvex::qze {

using test::control;

class QzeScreens : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void loggedIn() override
    {
        const char* s = "Sundry Debtors/Creditors";
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCLIENT, ACSTATUS, BANKACNO1, BANKNAME1,"
                  " GROUPCODE, GROUPLEVEL1) VALUES ('ABR', 'A BRANCH', 'ABR', 'AHOLD', 'Enabled', NULL, NULL, :S, :S),"
                  " ('AHOLD', 'HOLDER', 'ABR', NULL, 'Enabled', '89', 'HDFC BANK', NULL, NULL),"
                  " ('A1', 'CLIENT A1', 'ABR', NULL, 'Enabled', NULL, NULL, :S, :S),"
                  " ('ABRHDFCN', 'A BANK', 'ABR', NULL, 'Enabled', NULL, NULL, NULL, NULL)",
                  {{"S", s}});
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, SEGMENT, DEBIT, CREDIT) VALUES ('A1', :D, 'NSE', 250, 0),"
                  " ('ABR', :D, 'NSE', 0, 400), ('ABRHDFCN', :D, 'NSE', 0, 90)",
                  {{"D", QDate(2024, 6, 15)}});
        db().exec("INSERT INTO SYSADM.PCRSETTLE_CM (TRADE_DATE, CODE, CMBAL, CMFUND, COM_SEC_CR, PLEDGED_VALUE, EPI_CREDIT,"
                  " INITMARGIN, MTMVALUE) VALUES (:D, 'A1', 1000, 0, 0, 0, 0, 400, 0)",
                  {{"D", QDate(2024, 6, 15)}});
        db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANK_MAND) VALUES ('AHOLD', '00000000000089', 'Y')");
        s_().settings().setValue(trial::kContraAccountSetting, "TRLCON");
        s_().settings().setValue(trial::kCurrencyLinkSetting, "CURR");
        s_().gUserId = "ADMIN";
    }
    Session& s_() { return s(); }
    QStringList gridRows(ReportGrid& g)
    {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g.cols(); ++c) cells << g.cellText(r, c);
            out << cells.join('|');
        }
        return out;
    }
    void click(QWidget& w, const char* name)
    {
        control<QPushButton>(w, name)->click();
        QApplication::processEvents();
    }
};

TEST_P(QzeScreens, TrialFundShowsExportsAndImports)
{
    QWidget* w = openFromMenu(trial::kTrialFundMenu, "Margin_Fund");
    ASSERT_TRUE(w);
    // The boxes open on today (15-06-2024): ABR owes 250 and holds 400 and 90.
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "15-06-2024");
    control<QCheckBox>(*w, "Check2")->setChecked(true);
    click(*w, "Command5");
    auto* grid = control<ReportGrid>(*w, "Grid2");
    EXPECT_EQ(gridRows(*grid), (QStringList{"BRANCH|BRNAME|NET", "ABR||240"}));
    control<QCheckBox>(*w, "Check2")->setChecked(false);
    ui().clearShown();
    click(*w, "Command6");  // the grid shows branch-wise rows: the export is refused
    EXPECT_EQ(ui().messageTexts(), QStringList{"Press Show for these choices before exporting the grid"});
    click(*w, "Command5");
    EXPECT_EQ(gridRows(*grid), (QStringList{"BANKACNO1|BRANCH|BRNAME|NET", "89|ABR||240"}));
    ui().clearShown();
    click(*w, "Command6");
    const QString csv = QDir(s().programFolder()).filePath("TRIAL_DATA.csv");
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + csv});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "BANKACNO1,BRANCH,BRNAME,NET\r\n89,ABR,,240.00\r\n");

    // Branch ABR is in credit: no debit file.
    ui().clearShown();
    click(*w, "Command3");
    EXPECT_EQ(ui().messageTexts(), QStringList{"No branch is in net debit on 15-06-2024: no file was written."});
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, DEBIT, CREDIT) VALUES ('A1', :D, 400, 0)", {{"D", QDate(2024, 6, 14)}});
    ui().clearShown();
    click(*w, "Command3");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Detail File : QZE51506.001 Created Successfully"});
    const QString file = QDir(s().programFolder()).filePath("QZE51506.001");
    QFile debit(file);
    ASSERT_TRUE(debit.open(QIODevice::ReadOnly));
    EXPECT_EQ(debit.readAll(), "H,QZE51506\r\n00000000000089,LUD,160,NSE,TRL SHORT ABR 15/06/2024\r\nF,1,160\r\n");

    // The bank's answer to that file, imported and posted.
    control<QLineEdit>(*w, "Text4")->setText(file);
    control<QCheckBox>(*w, "Check1")->setChecked(true);
    ui().clearShown();
    click(*w, "Command1");
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully"});
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, USERID FROM SYSADM.PARTYTRN WHERE BILLNO = 'TRL-RESP-AHOLD'"
                                    " ORDER BY PARTY_CD"),
              (QStringList{"AHOLD|0|160|ADMIN", "TRLCON|160|0|ADMIN"}));
}

TEST_P(QzeScreens, ReportScreensShowTheirRows)
{
    struct Case {
        const char* menu;
        const char* window;
        const char* show;
        QStringList rows;
    };
    const Case cases[] = {
        {trial::kTrialReportMenu, "Trial_QZC", "Command5", {"BRANCH|BRNAME|NET", "ABR||240"}},
        {"br_reco", "branch_reco1", "Command5",
         {"PAR_CODE|PAR_NAME|NSECAP|BSECAP|TOTAL|SAD_BAL|CM_BAL|NET_BAL|BANK_BAL|DIFF", "ABR|A BRANCH|400|0|400|0|0|400|90|310"}},
        {"int_rep", "Interest_QZC", "Command2", {"TRADE_DATE|BRANCHIND|CODE|BAL", "15-06-2024|ABR|A1|600"}},
    };
    for (const Case& c : cases) {
        QWidget* w = openFromMenu(c.menu, c.window);
        ASSERT_TRUE(w) << c.window;
        click(*w, c.show);
        EXPECT_EQ(gridRows(*w->findChild<ReportGrid*>("Grid1")), c.rows) << c.window;
        ui().clearShown();
        click(*w, "Command6");
        ASSERT_EQ(ui().messageTexts().size(), 1) << c.window;
        EXPECT_TRUE(ui().messageTexts().front().startsWith("File Successfully Exported : ")) << c.window;
        w->close();
    }
    QWidget* w = openFromMenu("bra_Rec", "Branch_reco2");
    ASSERT_TRUE(w);
    control<QLineEdit>(*w, "Text2")->setText("ABR");
    click(*w, "Command5");
    EXPECT_EQ(gridRows(*w->findChild<ReportGrid*>("Grid1")).mid(1),
              (QStringList{"CODE|CLIENT BALANCE|ABR|0|0|0|150|0|0|0|0|0|150", "ABRHDFCN|A BANK|ABR|0|0|0|90|0|0|0|0|0|90"}));
}

TEST_P(QzeScreens, VoucherScreenSavesListsAndDeletes)
{
    QWidget* w = openFromMenu("qzc_vou", "QZE_VOU");
    ASSERT_TRUE(w);
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text5")->text(), "1");
    control<QLineEdit>(*w, "Text2")->setText("A1");
    control<QComboBox>(*w, "Combo1")->setCurrentText("DEPOSIT");
    control<QLineEdit>(*w, "Text3")->setText("125.5");
    ui().clearShown();
    click(*w, "Command2");
    EXPECT_EQ(ui().messageTexts(), QStringList{"DATA ENTERED"});
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "");
    EXPECT_EQ(control<QLineEdit>(*w, "Text5")->text(), "2");
    auto* list = w->findChild<ReportGrid*>("va1");
    ASSERT_GE(list->rows(), 2);
    EXPECT_EQ(list->cellText(1, 1) + "|" + list->cellText(1, 3) + "|" + list->cellText(1, 4) + "|" + list->cellText(1, 6), "1|A1|CLIENT A1|125.5");
    EXPECT_EQ(list->columnWidth(8), 0);
    QMetaObject::invokeMethod(w, "va1_Pick", Q_ARG(int, 1));
    EXPECT_EQ(control<QLineEdit>(*w, "Text3")->text(), "125.5");
    EXPECT_EQ(control<QLineEdit>(*w, "Text5")->text(), "1");
    ui().clearShown();
    click(*w, "Command5");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data Deleted Sucessfully "});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.QZE_VOU").toInt(), 0);
}

TAMVEX_ON_ENGINES(QzeScreens);

}  // namespace tamvex::qze
