// The allocation report file screen offscreen: opened from the main menu, a report chosen, a
// folder imported, the record counts shown and exported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "core/rules/DateRoutines.h"
#include "core/session/Settings.h"
#include "peak_margin/PeakMarginScreens.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "platform/db/Catalog.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class AllocationScreen : public test::LoginDbTest {};

TEST_P(AllocationScreen, ImportsCountsAndExportsFromTheMainMenu)
{
    s().settings().setValue(QString::fromLatin1(peak::kMcxMemberKey), "5555");
    MenuRegistry registry;
    registerPeakMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("m_allocfileimp")->isEnabled());
    window.menuControl("m_allocfileimp")->trigger();
    QApplication::processEvents();
    QWidget* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AllocationReportFile") && w->isVisible()) screen = w;
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Allocation Report File Import");
    EXPECT_TRUE(screen->isModal());
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "COEODALLOCATIONFILE"));
    const QString day = control<QLineEdit>(*screen, "Text4")->text();
    EXPECT_EQ(day, GetServerDate(s()).toString("dd-MM-yyyy"));
    const QString path = QDir(s().programFolder()).filePath(GetServerDate(s()).toString("ddMMyyyy") + ".csv");

    // Before an import: the date has no records, and the empty grid is no file.
    ui().clearShown();
    control<QPushButton>(*screen, "Command1")->click();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"No data found for the imported file records of " + day, "Validate", Icon::Information},
                                  {"No data to export for the file records: press Show File Records for a date with imported files",
                                   "Validate", Icon::Information}}));
    EXPECT_FALSE(QFileInfo::exists(path));
    ui().clearShown();
    control<QLineEdit>(*screen, "Text4")->clear();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Date is Missing!", "Validate", Icon::Information}}));
    control<QLineEdit>(*screen, "Text4")->setText(day);

    auto* exch = control<QComboBox>(*screen, "Combo2");
    auto* report = control<QComboBox>(*screen, "Combo1");
    exch->setCurrentText("COM");
    emit exch->activated(exch->currentIndex());
    EXPECT_EQ(report->count(), 5);
    report->setCurrentIndex(0);
    emit report->activated(0);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(),
              "MCX_WebAllocationDeallocation5555_*.csv|VBXM_ClientNetEffectiveDeposits_*.csv ");

    QTemporaryDir files;
    const QDate date = ToServerDate(s(), day);
    {
        TextFile f(files.filePath("MCX_WebAllocationDeallocation5555_" + date.toString("yyyyMMdd") + ".csv"));
        f.writeLines({"CM1,TM1,C1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", "CM1,TM1,C2,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"});
        f.commit();
    }
    auto* dir = control<QLineEdit>(*screen, "Dir1");
    dir->setText(files.path());
    emit dir->editingFinished();
    EXPECT_EQ(control<QListWidget>(*screen, "file1")->count(), 1);
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last().section(QLatin1Char('\n'), 0, 0), "File imported Successfully") << ui().messageTexts().join("/").toStdString();

    control<QPushButton>(*screen, "Command1")->click();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + QDir::toNativeSeparators(path));
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains("IMPORTRECORD")) << text.toStdString();
    EXPECT_TRUE(text.contains("MCX_WebAllocationDeallocation5555_" + date.toString("yyyyMMdd") + ".csv,2"))
        << text.toStdString();
    screen->close();
}

TAMVEX_ON_ENGINES(AllocationScreen);
