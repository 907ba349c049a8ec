// The trading-member master: a code per exchange renamed or added, deleted by code and
// exchange, and the screen's list, lookup, upper-case typing and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/LoginTestHelpers.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/reports/DealMaster.h"
#include "firms/zarvo/reports/DealMasterScreen.h"
#include "support/Controls.h"
#include "support/TopWindows.h"

namespace tamvex::zarvo::reports {
namespace deal_master_test {

QString listed(Session& s)
{
    QStringList out;
    for (const DealEntry& e : dealEntries(s)) out << e.code + '|' + e.name + '|' + e.exchange;
    return out.join(',');
}

class DealMaster : public test::LoginDbTest {};

TEST_P(DealMaster, SaveRenamesOrAddsPerExchangeAndDeleteRemovesThePair)
{
    saveDeal(s(), {"T1", "FIRST", "NFO"});
    saveDeal(s(), {"T1", "ON MCX", "MCX"});    // another exchange: a second entry
    saveDeal(s(), {"T1", "RENAMED", "NFO"});  // the same pair: renamed
    EXPECT_EQ(listed(s()), "T1|ON MCX|MCX,T1|RENAMED|NFO");
    EXPECT_EQ(dealName(s(), "T1", "MCX"), QString("ON MCX"));
    EXPECT_FALSE(dealName(s(), "T1", "NCDEX"));
    EXPECT_EQ(deleteDeal(s(), "T1", "NCDEX"), 0);
    EXPECT_EQ(deleteDeal(s(), "T1", "NFO"), 1);
    EXPECT_EQ(listed(s()), "T1|ON MCX|MCX");
    EXPECT_EQ(dealRefusal({QString(21, 'X'), "N", "NFO"}), QString("TMCODE is longer than 20 characters"));
    EXPECT_FALSE(dealRefusal({"T2", "N", "NFO"}));
}

TEST_P(DealMaster, ScreenFromTheMenu)
{
    saveDeal(s(), {"T9", "NINE", "MCX"});
    MenuRegistry registry;
    registerFirmsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("dtmmaster")->isEnabled());
    window.menuControl("dtmmaster")->trigger();
    QApplication::processEvents();
    auto* screen = static_cast<dEAL*>(test::visibleTopWindow("dEAL"));
    ASSERT_TRUE(screen);
    auto* exchange = test::control<QComboBox>(*screen, "Combo1");
    auto* code = test::control<QLineEdit>(*screen, "Text1");
    auto* name = test::control<QLineEdit>(*screen, "Text2");
    auto* grid = test::control<QTableWidget>(*screen, "fp1");
    EXPECT_EQ(exchange->currentText(), "NFO");
    EXPECT_EQ(grid->rowCount(), 1);

    // Typed in lower case, kept in upper case.
    code->setFocus();
    for (const char c : {'t', '9'}) {
        QKeyEvent key(QEvent::KeyPress, c == 't' ? Qt::Key_T : Qt::Key_9, Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(code, &key);
    }
    EXPECT_EQ(code->text(), "T9");
    // T9 has no NFO entry: the name box is emptied.
    name->setText("LEFT OVER");
    screen->Text1_LostFocus();
    EXPECT_EQ(name->text(), "");
    screen->fp1_Click(0, 0);
    EXPECT_EQ(exchange->currentText(), "MCX");
    EXPECT_EQ(name->text(), "NINE");

    name->clear();
    test::control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "TM Name is Missing");
    name->setText("NINE AGAIN");
    test::control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Master Saved Successfully");
    EXPECT_EQ(code->text(), "");
    EXPECT_EQ(exchange->currentText(), "NFO");
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), "NINE AGAIN");

    screen->fp1_Click(0, 1);
    test::control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Deleted Successfully");
    EXPECT_EQ(grid->rowCount(), 0);
    test::control<QPushButton>(*screen, "Command3")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No deal master row of ")) << ui().messageTexts().last().toStdString();
    screen->close();
}

TAMVEX_ON_ENGINES(DealMaster);

}  // namespace deal_master_test

}  // namespace tamvex::zarvo::reports
