// The CONC screen opened from its menu: its defaults, the date boxes, an import and a posting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/conc/ConcScreens.h"
#include "platform/io/WorkbookWriter.h"
#include "support/Controls.h"
#include "support/TopWindows.h"

namespace tamvex::zarvo::conc {
namespace conc_screen_test {

class ConcScreen : public test::LoginDbTest {};

TEST_P(ConcScreen, ImportAndPostFromTheMenu)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C001', 'ONE')");
    db().exec("INSERT INTO SYSADM.PARTYMST_FIXES (PARTY_CD, EXCHANGE, SHORTCODE) VALUES ('C001', 'MCX', 'S1')");
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("MCX_CONC_14062024.xlsx");
    {
        WorkbookWriter w(path);
        w.addSheet("Sheet1");
        w.writeRow({"SR", {}, {}, "TM", "CODE", {}, {}, {}, {}, {}, {}, {}, "CONC"});
        w.writeRow({1, {}, {}, "TM1", "S1", {}, {}, {}, {}, {}, {}, {}, 0.0000125});
        w.close();
    }
    MenuRegistry registry;
    registerFirmsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("concimppost")->isEnabled());
    window.menuControl("concimppost")->trigger();
    QApplication::processEvents();
    auto* screen = static_cast<Conc_Imp*>(test::visibleTopWindow("Conc_Imp"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(test::control<QComboBox>(*screen, "Combo1")->currentText(), "MCX");
    EXPECT_EQ(test::control<QComboBox>(*screen, "Combo3")->currentText(), "CONC_CLI");
    EXPECT_EQ(test::control<QComboBox>(*screen, "Combo2")->currentText(), "SHORT");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text5")->text(), "CONMARG");

    auto* date = test::control<QLineEdit>(*screen, "Text1");
    test::control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Trade Date Missing");
    date->setText("140624");
    screen->Text1_LostFocus();
    EXPECT_EQ(date->text(), "14-06-2024");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text2")->text(), "14-06-2024");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text6")->text(), "13-06-2024");
    test::control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Missing or Invalid File!");

    test::control<QLineEdit>(*screen, "Text3")->setText(path);
    test::control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Margin File Imported Successfully\n1 row read, 1 stored.");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text4")->text(), "1");
    test::control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posting successfully completed");
    EXPECT_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C001'").toDouble(), 125);
    test::control<QCheckBox>(*screen, "Check1")->setChecked(true);
    test::control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Margin Posting Cancelled!\n2 ledger row(s) deleted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
    screen->close();
}

TAMVEX_ON_ENGINES(ConcScreen);

}  // namespace conc_screen_test

}  // namespace tamvex::zarvo::conc
