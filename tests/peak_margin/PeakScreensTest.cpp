// The peak screens offscreen: opened from the main menu after a login, the new peak import
// from its menu, and an import and Update run from their buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "core/session/Settings.h"
#include "peak_margin/PeakMarginScreens.h"
#include "peak_margin/PeakTables.h"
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

class PeakScreens : public test::LoginDbTest {};

TEST_P(PeakScreens, PeakImportsFromTheMainMenu)
{
    QTemporaryDir files;
    {
        TextFile f(files.filePath("C_MG13_CM12345_15062024_S04.csv"));
        f.writeLines({"A,C1,x,x,x,x,x,100"});
        f.commit();
    }
    s().settings().setValue(QString::fromLatin1(peak::kPeakNseTmKey), "12345");
    MenuRegistry registry;
    registerPeakMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("peakimp")->isEnabled());
    window.menuControl("peakimp")->trigger();
    QApplication::processEvents();
    QWidget* screen = openWindow("Peak_Imp");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Peak Import");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "PEAK_MAX"));
    auto* dir = control<QLineEdit>(*screen, "Dir1");
    dir->setText(files.path());
    emit dir->editingFinished();
    EXPECT_EQ(control<QListWidget>(*screen, "file1")->count(), 1);
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File imported Successfully");
    EXPECT_EQ(test::tableRows(db(), "SELECT CODE, PEAK, FILENO FROM SYSADM.PEAK_MAX"), QStringList{"C1|100|04"});

    screen->findChild<QAction*>("new_peak")->trigger();
    QApplication::processEvents();
    QWidget* next = openWindow("FrmPeak_New_Imp");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->windowTitle(), "Peak Import New");
    EXPECT_TRUE(control<QRadioButton>(*next, "Option1")->isChecked());
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "PEAK_MAX_NEW"));
    control<QLineEdit>(*next, "Dir1")->setText(files.path());
    control<QPushButton>(*next, "Command6")->click();
    control<QPushButton>(*next, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Record Insert Successfully") << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(test::tableRows(db(), "SELECT FILENO, CODE FROM SYSADM.PEAK_MAX_NEW ORDER BY FILENO"),
              (QStringList{"04|C1", "05|C1"}));
    next->close();
    screen->close();
}

TAMVEX_ON_ENGINES(PeakScreens);
