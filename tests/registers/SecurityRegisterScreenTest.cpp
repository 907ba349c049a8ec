// "Security Register" offscreen, opened from its menu entry: the defaults and the heading,
// Show into the grid (and an empty register), the workbook and its "Validate" refusal, Dos
// Print without a print command, and the report's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "registers/RegisterTestData.h"
#include "registers/RegistersScreens.h"
#include "registers/security_register/SecurityRegisterReport.h"
#include "registers/security_register/SecurityRegisterScreen.h"
#include "support/Controls.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"

using namespace tamvex;
using tamvex::test::control;

class SecurityRegisterScreen : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        Db& d = db();
        auto add = [&](const char* table, const std::map<QString, QVariant>& v) { test::insertRow(d, QString("SYSADM.") + table, v); };
        add("PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "ONE"}});
        add("SHAREMST", {{"SH_CODE", "S1"}, {"SH_NAME", "ALPHA LTD"}});
        add("SHAREMST", {{"SH_CODE", "S2"}, {"SH_NAME", "BETA LTD"}});
        add("SETTFILE", {{"SETTNO", "NG100"}, {"PERIODFROM", QDate(2025, 3, 31)}});
        add("RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NG100"}, {"CLOS", 10}, {"RATE_VAR", 25}});
        add("DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S1"}, {"DDATE", QDate(2024, 3, 20)}, {"CREDIT", 100},
                         {"SETTNO", "NG001"}});
        add("DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S1"}, {"DDATE", QDate(2024, 5, 5)}, {"DEBIT", 30},
                         {"SETTNO", "NG002"}, {"SCROLLDATE", QDate(2024, 5, 5)}, {"CLIENTDP", "IN300"}, {"ACNO", "77"}});
        add("DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S2"}, {"DDATE", QDate(2024, 6, 1)}, {"CREDIT", 7},
                         {"SETTNO", "NG003"}});
        registerRegistersScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        s().gCompanyName = "NAVKAR SHARES LTD";  // as the connect step reads them
        s().gFinYearFromDate = QDate(2024, 4, 1);
        s().gFinYearToDate = QDate(2025, 3, 31);
        s().gCompanyAdd1 = "ROAD 1";
        s().gCompanyAdd2 = s().gCompanyAdd3 = s().gCompanyAdd4 = "";
        s().gComplianceOfficerName = "R. OFFICER";
        s().gSebiRegBseFo = "INZ000111";
        db().exec("UPDATE SYSADM.PARA SET DEMAT_NEW = 'Y', FOLDERS = 'D:\\EXPORT'");
        QApplication::processEvents();
        ui().clearShown();
    }
    void TearDown() override
    {
        test::closeWindowsBut(window_.get());
        window_.reset();
        LoginDbTest::TearDown();
    }
    QWidget* open()
    {
        window_->menuControl("SECREG")->trigger();
        QApplication::processEvents();
        return test::visibleTopWindow("FrmSecurityReg");
    }
    static QStringList gridRow(const ReportGrid& g, int row)
    {
        QStringList cells;
        for (int c = 1; c <= 6; ++c) cells << g.cellText(row, c);
        return cells;
    }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(SecurityRegisterScreen, OpensWithTheYearAndTheHeading)
{
    QWidget* screen = open();
    ASSERT_TRUE(screen) << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(screen->windowTitle(), "Security Register");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "01-04-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "31-03-2025");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text10")->text(), "NG100");  // filled at load, not only when To is left
    EXPECT_EQ(control<QLineEdit>(*screen, "Text5")->text(), "D:\\EXPORT");
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check4")->isChecked());  // the new depository system is in use
    for (const char* o : {"Option1", "Option4", "Option8", "Option6"}) EXPECT_TRUE(control<QRadioButton>(*screen, o)->isChecked()) << o;

    auto* g = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(g->rows(), 11);
    EXPECT_EQ(g->fixedRows(), 10);
    EXPECT_EQ(g->cols(), 9);
    EXPECT_EQ(g->cellText(0, 1), "NAVKAR SHARES LTD");
    EXPECT_EQ(g->cellText(1, 1), "ROAD 1,,,");
    EXPECT_EQ(g->cellText(2, 1), "Register of Securities");
    EXPECT_EQ(g->cellText(3, 1), "From 01-04-2024 To 31-03-2025");
    EXPECT_EQ(g->cellText(4, 2), "R. OFFICER");
    EXPECT_EQ(g->cellText(4, 4), "SEBI Registration No.");
    EXPECT_EQ(g->cellText(6, 6), "BSE FO");
    EXPECT_EQ(g->cellText(6, 7), "INZ000111");
    EXPECT_EQ(g->cellText(8, 1), "CIN No.");
    EXPECT_EQ(gridRow(*g, 9), (QStringList{"Date of Receipt/ Delivery", "From whom received / to whom delivered", "Purpose",
                                           "Qty Received", "Qty Delivered", "Balance Qty"}));
    EXPECT_TRUE(g->isMerged(0, 8) && g->isMerged(3, 5) && g->isMerged(4, 7));
    EXPECT_FALSE(g->isMerged(5, 4));
    EXPECT_TRUE(g->isBold(0, 1) && g->isBold(6, 1) && g->isBold(9, 7));
    EXPECT_EQ(g->cellAlignment(0, 1), Qt::AlignCenter);
    EXPECT_EQ(g->cellAlignment(4, 4), Qt::AlignCenter);
    EXPECT_EQ(g->cellAlignment(5, 1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_P(SecurityRegisterScreen, ShowFillsTheGridAndSavesTheWorkbook)
{
    QWidget* screen = open();
    ASSERT_TRUE(screen);
    control<QPushButton>(*screen, "Command8")->click();
    auto* g = control<ReportGrid>(*screen, "Grid1");
    const QList<QStringList> want{
        {"Client:  C1", "", "", "", "", ""},
        {"Scrip :  ALPHA LTD", "", "", "", "", ""},
        {"01-04-2024", "-", "Opening Bal.", "100", "0", "100"},
        {"05-05-2024", "IN300-77", "Delivered", "0", "30", "70"},
        {"** Scrip Totals", "", "", "100", "30", "70"},
        {"", "", "", "", "", ""},
        {"Client:  C1", "", "", "", "", ""},
        {"Scrip:  BETA LTD", "", "", "", "", ""},
        {"01-06-2024", "-", "Purchase", "7", "0", "7"},
        {"** Scrip Totals", "", "", "7", "0", "7"},
    };
    ASSERT_EQ(g->rows(), 10 + want.size() + 1);
    for (int i = 0; i < want.size(); ++i) EXPECT_EQ(gridRow(*g, 10 + i), want[i]) << i;
    EXPECT_TRUE(g->isMerged(10, 8));
    EXPECT_EQ(g->cellAlignment(10, 1), Qt::AlignCenter);
    EXPECT_TRUE(g->isBold(14, 4));
    EXPECT_FALSE(g->isBold(12, 4));
    EXPECT_EQ(g->columnAlignment(4), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g->cellText(3, 1), "From 01-04-2024 To 31-03-2025");

    control<QPushButton>(*screen, "Picture1")->click();
    const QString book = QDir(s().programFolder()).filePath("SecurityReg.xlsx");
    EXPECT_TRUE(QFile::exists(book));
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Export to " + QDir::toNativeSeparators(book)});

    // The boxes no longer say what the grid shows: nothing is written.
    QFile::remove(book);
    control<QLineEdit>(*screen, "Text3")->setText("NOBODY");
    control<QPushButton>(*screen, "Picture1")->click();
    EXPECT_FALSE(QFile::exists(book));
    EXPECT_EQ(ui().messageTexts().last(), "The grid does not show the choices made. Press \"Show\" first.");

    // An empty register: one totals row without a label.
    control<QPushButton>(*screen, "Command8")->click();
    EXPECT_EQ(g->rows(), 12);
    EXPECT_EQ(gridRow(*g, 10), (QStringList{"**  Totals", "", "", "0", "0", "0"}));

    // Dos Print without a print command says which setting is missing and prints nothing.
    const int said = int(ui().messageTexts().size());
    control<QLineEdit>(*screen, "Text3")->clear();
    QMetaObject::invokeMethod(screen, "m_print_Click");
    EXPECT_EQ(ui().messageTexts().size(), said + 1);
}

TEST_P(SecurityRegisterScreen, ReportGroupsWithRunningBalanceAndValue)
{
    registers::SecurityRegisterOptions o;
    o.from = QDate(2024, 4, 1);
    o.to = QDate(2025, 3, 31);
    o.valuation = true;
    o.nseSettlement = "NG100";
    const Report r = registers::securityRegisterReport(s(), registers::securityRegisterRows(s(), o),
                                                       registers::RegisterGrouping::ClientScrip, "01-04-2024", "31-03-2025");
    EXPECT_EQ(r.title, "Register of Securities");
    EXPECT_EQ(r.headerLines.value(1), "ROAD 1,,,");
    EXPECT_EQ(test::reportRows(r, {"CLIENTCD", "SH_NAME", "STATUS", "CREDIT", "DEBIT", "BALANCE", "RATE", "VALUE", "HAIRCUT"}),
              (QStringList{"C1|ALPHA LTD|Opening Bal.|100|0|100|10|1000|750", "C1|ALPHA LTD|Delivered|0|30|70|10|700|525",
                           "C1|BETA LTD|Purchase|7|0|7|0|0|0"}));
    EXPECT_GE(r.fieldIndex("VALUE"), 0);
    ASSERT_EQ(r.groups.size(), 2u);
    EXPECT_EQ(r.groups[0].field, "CLIENTCD");

    const Report byScrip = registers::securityRegisterReport(s(), registers::securityRegisterRows(s(), o),
                                                             registers::RegisterGrouping::ScripClient, "", "");
    EXPECT_EQ(byScrip.groups[0].field, "SH_NAME");
}

TAMVEX_ON_ENGINES(SecurityRegisterScreen);
