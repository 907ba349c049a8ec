// The "NMASS files" area of "Latest Margin" offscreen, opened from the main menu: "Import" runs
// the client margin file and then the MG13 file; "Update CM Margin After Bill and EPI Posting"
// takes its dates from the boxes.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "core/LoginTestHelpers.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "peak_margin/PeakMarginScreens.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class NmassFrameMg13 : public test::LoginDbTest {
protected:
    void TearDown() override
    {
        window_.reset();  // before the session it shows
        LoginDbTest::TearDown();
    }
    // "Latest Margin" from the main menu, after the administrator's login.
    QWidget* openLatestMarginScreen()
    {
        registerDailyCollateralScreens(registry_);
        registerPeakMarginScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        QApplication::processEvents();
        window_->menuControl("mar_imp")->trigger();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("LASTEST_MARGIN") && w->isVisible()) return w;
        return nullptr;
    }
    QString write(const QString& name, const QStringList& lines)
    {
        TextFile f(files_.filePath(name));
        f.writeLines(lines);
        f.commit();
        return files_.filePath(name);
    }
    QTemporaryDir files_;
    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(NmassFrameMg13, ImportRunsTheClientMarginFileThenTheMg13File)
{
    const QString nmass = write("CMMrgnDtlsLevel3_CM_15062024.csv", {"header", "CM1,M,TM1,T,C1,10,20,0,0,0,30"});
    const QString mg13 = write("C_MG13_12345_15062024.csv", {"A,C1,9,45.5", "A,K2,9,12"});
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, GROUPLEVEL1) VALUES ('P2', 'K2', 'Sundry Debtors/Creditors')");
    QWidget* screen = openLatestMarginScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "CM");
    control<QLineEdit>(*screen, "Text14")->setText(nmass);
    control<QLineEdit>(*screen, "Text18")->setText(mg13);
    ui().clearShown();
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(test::messageLeads(ui().messageTexts()), (QStringList{"File imported Successfully", "File imported Successfully"}));
    EXPECT_EQ(control<QLineEdit>(*screen, "Text13")->text(), "2");
    // C1 of the client margin file keeps its cash and takes the MG13 margin.
    EXPECT_EQ(test::tableRows(db(), "SELECT ACTUAL_CODE, CODE, CASH, NONCASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS"
                                    " ORDER BY ACTUAL_CODE NULLS FIRST"),
              (QStringList{"~|C1|10|20|45.5", "K2|P2|0|0|12"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT ACTUAL_CODE, CODE, MARGIN FROM SYSADM.LATEST_MARGIN ORDER BY ACTUAL_CODE"),
              (QStringList{"C1|~|45.5", "K2|P2|12"}));

    // The client margin box empty, a file of another segment: only the MG13 import runs, and stops.
    control<QLineEdit>(*screen, "Text14")->clear();
    control<QComboBox>(*screen, "Combo2")->setCurrentText("FO");
    ui().clearShown();
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Wrong File Selected!"});
    screen->close();
}

TEST_P(NmassFrameMg13, CmMarginUpdateTakesTheDateAndThePreviousBillDate)
{
    db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE) VALUES ('S1')");
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_DATE, TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_MKTRATE) VALUES"
              " (:D, 'NN001', 'C1', 'S1', 100, 10), (:P, 'NW000', 'C1', 'S1', 10, 50)",
              {{"D", QDate(2024, 6, 15)}, {"P", QDate(2024, 6, 13)}});
    db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE) VALUES ('C1', :P)", {{"P", QDate(2024, 6, 13)}});
    ensureTable(s(), daily::kEnNmass);
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, TOTAL_MARGIN) VALUES (:D, 'C1', 'CM', 1)", {{"D", QDate(2024, 6, 15)}});
    QWidget* screen = openLatestMarginScreen();
    ASSERT_TRUE(screen);
    auto* button = control<QPushButton>(*screen, "Command18");
    EXPECT_EQ(button->text(), "Update CM Margin After Bill and EPI Posting");
    control<QLineEdit>(*screen, "Text19")->setText("13-06-2024");
    ui().clearShown();
    button->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Updated Successfully\n1 CM client margin row(s) written."});
    EXPECT_EQ(test::tableRows(db(), "SELECT TOTAL_MARGIN FROM SYSADM.EN_NMASS"), QStringList{"300"});  // 1000 / 5 + 500 / 5

    // A date without CM rows: said so, nothing written.
    control<QLineEdit>(*screen, "Text15")->setText("14-06-2024");
    ui().clearShown();
    button->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No CM client margin row of 14-06-2024 to update: nothing was changed."});
    EXPECT_EQ(test::tableRows(db(), "SELECT TOTAL_MARGIN FROM SYSADM.EN_NMASS"), QStringList{"300"});
    control<QLineEdit>(*screen, "Text15")->setText("15-06-2024");

    // A previous date that is no date: said, nothing changed.
    db().exec("UPDATE SYSADM.EN_NMASS SET TOTAL_MARGIN = 1");
    control<QLineEdit>(*screen, "Text19")->setText("31-02-2024");
    ui().clearShown();
    button->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_NE(ui().messageTexts().first(), "Updated Successfully");
    EXPECT_EQ(test::tableRows(db(), "SELECT TOTAL_MARGIN FROM SYSADM.EN_NMASS"), QStringList{"1"});
    screen->close();
}

TAMVEX_ON_ENGINES(NmassFrameMg13);
