// The peak screens offscreen: opened from the main menu after a login, the new peak import
// from its menu, and an import and Update run from their buttons.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Settings.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "peak_margin/PeakMarginScreens.h"
#include "peak_margin/peak_import/PeakTables.h"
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
    EXPECT_EQ(test::messageLeads(ui().messageTexts()).last(), "File imported Successfully");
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

TEST_P(PeakScreens, PenaltyScreenShowsExportsAndOpensItsMaster)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, GROUPLEVEL1) VALUES ('C1', 'Sundry Debtors/Creditors')");
    db().exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, PEAKMGN) VALUES (:D, 'C1', 6000000)", {{"D", QDate(2024, 6, 14)}});
    MenuRegistry registry;
    registerPeakMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("peak_pen")->isEnabled());
    window.menuControl("peak_pen")->trigger();
    QApplication::processEvents();
    QWidget* screen = openWindow("PEAKSHORT_PEN");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "PENALTY");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "5000000");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text5")->text(), "INT03");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "17-06-2024");
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "PENALTY_MST"));

    // Export before a Show is refused; after it the file is written.
    control<QLineEdit>(*screen, "Text3")->setText("14-06-2024");
    control<QLineEdit>(*screen, "Text9")->setText("14-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for the date before exporting");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(test::tableRows(db(), "SELECT CLIENTCD, SHORT FROM SYSADM.PEAKPEN_SHORT"), QStringList{"C1|-6000000"});
    control<QPushButton>(*screen, "Command1")->click();
    const QString path = QDir(s().programFolder()).filePath("Peak_Short_14062024.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    EXPECT_TRUE(QFileInfo::exists(path));

    screen->findChild<QAction*>("pen_mst")->trigger();
    QApplication::processEvents();
    QWidget* master = openWindow("Penalty_Master");
    ASSERT_TRUE(master);
    control<QLineEdit>(*master, "Text1")->setText("ALL");
    control<QLineEdit>(*master, "Text2")->setText("18");
    control<QPushButton>(*master, "Command5")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Updated");
    EXPECT_EQ(test::tableRows(db(), "SELECT CODE, CHRG, PEN_YN FROM SYSADM.PENALTY_MST"), QStringList{"ALL|18|Y"});
    master->close();
    screen->close();
}

TEST_P(PeakScreens, LatestMarginShowsItsAreasAndImportsFromThem)
{
    QTemporaryDir files;
    const auto write = [&](const QString& name, const QStringList& lines) {
        TextFile f(files.filePath(name));
        f.writeLines(lines);
        f.commit();
        return files.filePath(name);
    };
    write("C_MG13_CM12345_15062024_S04.csv", {"A,PRO9,x,x,x,x,x,100"});
    const QString coll = write("coll.txt", {"heading", "CM1,TM1,Name,C1,250"});
    const QString sa = write("sa.txt", {"1,1,C1,1,2,3,4,5,6"});
    ensureColumns(s(), kParaOptions);
    if (db().exec("UPDATE SYSADM.PARA SET PRO_CLIENT = 'OWN1'") == 0) db().exec("INSERT INTO SYSADM.PARA (PRO_CLIENT) VALUES ('OWN1')");
    MenuRegistry registry;
    registerDailyCollateralScreens(registry);
    registerPeakMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    window.menuControl("mar_imp")->trigger();
    QApplication::processEvents();
    QWidget* screen = openWindow("LASTEST_MARGIN");
    ASSERT_TRUE(screen);
    QStringList frames;
    for (QGroupBox* g : screen->findChildren<QGroupBox*>()) frames << g->title();
    EXPECT_EQ(frames, (QStringList{"Code,CM,FO,CD,MCX,NCDEX,ICEX,NCOM,BCOM,SLB Margin", "Exch File Import", "Colleteral Imp",
                                   "SA files", "NMASS files"}));
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text8")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text10")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text9")->text(), "OWN1");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo5")->currentText(), "CM");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->count(), 11);

    control<QLineEdit>(*screen, "Dir1")->setText(files.path());
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(test::messageLeads(ui().messageTexts()).last(), "File imported Successfully") << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(test::tableRows(db(), "SELECT ACTUAL_CODE, CODE, MARGIN FROM SYSADM.LATEST_MARGIN"), QStringList{"PRO9|OWN1|100"});

    control<QLineEdit>(*screen, "Text7")->setText(coll);
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text6")->text(), "1");
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, ACTUAL_CODE, CASH FROM SYSADM.COLL_MARGIN"), QStringList{"CM|C1|250"});

    control<QComboBox>(*screen, "Combo1")->setCurrentText("BSECM");
    control<QLineEdit>(*screen, "Text11")->setText(sa);
    control<QPushButton>(*screen, "Command10")->click();
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, CODE, SHORT_ALLO FROM SYSADM.EN_SA"), QStringList{"BSECM|C1|6"});

    QTemporaryDir nmassFiles;
    const QString nmass = nmassFiles.filePath("CMMrgnDtlsLevel3_CM_15062024.csv");
    TextFile nf(nmass);
    nf.writeLines({"header", "CM1,M,TM1,T,C1,10,20,0,0,0,30"});
    nf.commit();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text15")->text(), "15-06-2024");
    // Leaving the date box checks it and fills the previous bill date.
    db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE) VALUES ('C1', :A), ('C1', :B)", {{"A", QDate(2024, 6, 13)}, {"B", QDate(2024, 6, 15)}});
    control<QLineEdit>(*screen, "Text15")->setText("150624");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(control<QLineEdit>(*screen, "Text15"), &out);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text15")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text19")->text(), "13-06-2024");
    control<QLineEdit>(*screen, "Text14")->setText(nmass);
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text13")->text(), "1");
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, CODE, CASH, NONCASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE FILENAME IS NOT NULL"),
              QStringList{"CM|C1|10|20|30"});

    control<QPushButton>(*screen, "Command11")->click();
    QApplication::processEvents();
    EXPECT_FALSE(openWindow("LASTEST_MARGIN"));
}

TAMVEX_ON_ENGINES(PeakScreens);
