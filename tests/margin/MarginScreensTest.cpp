// The margin screens offscreen: opened from the main menu after a login, their load step
// and their main button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "margin/MarginScreens.h"
#include "platform/db/Catalog.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

namespace {

QWidget* openWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class MarginScreens : public test::LoginDbTest {};

TEST_P(MarginScreens, MarginFileImportFromTheMainMenu)
{
    QTemporaryDir files;
    db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, MEMBERID) VALUES ('N', 'NSE', '12345')");
    MenuRegistry registry;
    registerMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    db().exec("UPDATE SYSADM.PARA SET FOLDERS = :F", {{"F", files.path()}});
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("mg02im")->isEnabled());
    window.menuControl("mg02im")->trigger();
    QApplication::processEvents();
    QWidget* screen = openWindow("MG02Imp");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Margin File Import");
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option1")->isChecked());
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "Actual");
    const QString path = QDir::toNativeSeparators(files.filePath("C_MG02_12345_15062024.Csv"));
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), path);
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "MARGIN_MG02_MCX"));

    TextFile f(path);
    f.writeLines({"10,C1,INFY,EQ,N,2024115,1,1,0,0,1,1,1,0,10", "30,C1,10,0,10", "30,C2,5,0,5"});
    f.commit();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n3 lines read, 3 rows stored."});
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "3");
    EXPECT_EQ(test::tableRows(db(), "SELECT CLIENTCD, MARGIN_TOTAL FROM SYSADM.MARGIN_MG02 WHERE RECORD_TYPE = '30' ORDER BY 1"),
              (QStringList{"C1|10", "C2|5"}));

    // Leaving the date box puts the default path of the new date back.
    control<QLineEdit>(*screen, "Text3")->setText("/elsewhere/picked.csv");
    control<QLineEdit>(*screen, "Text1")->setFocus();
    control<QLineEdit>(*screen, "Text1")->setText("140624");
    control<QLineEdit>(*screen, "Text3")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(),
              QDir::toNativeSeparators(files.filePath("C_MG02_12345_14062024.Csv")));
    screen->close();
    QApplication::processEvents();

    // The clientwise margin report, on the same login.
    ASSERT_TRUE(window.menuControl("clm")->isEnabled());
    window.menuControl("clm")->trigger();
    QApplication::processEvents();
    QWidget* report = openWindow("MG02Frm");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->windowTitle(), "Clientwise Margin Report");
    EXPECT_EQ(control<QLineEdit>(*report, "DTP1")->text(), "15-06-2024");
    report->close();
    QApplication::processEvents();
}

TEST_P(MarginScreens, BranchMarginReportFromTheQzeMenu)
{
    MenuRegistry registry;
    registerMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("mgrep")->isEnabled());
    window.menuControl("mgrep")->trigger();
    QApplication::processEvents();
    QWidget* screen = openWindow("Margin_Rep");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "margin_rep");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "15-06-2024");
    screen->close();
    QApplication::processEvents();
}

TAMVEX_ON_ENGINES(MarginScreens);
