// The "NMASS files" area of the Latest Margin screen offscreen: the pickers of the ASM/OTM and
// response boxes, and "Import" running each filled box in turn, one that stops not stopping
// the next.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "peak_margin/PeakMarginScreens.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class NmassAreaScreen : public test::LoginDbTest {};

TEST_P(NmassAreaScreen, ImportRunsEachFilledBox)
{
    QTemporaryDir files;
    const auto write = [&](const QString& name, const QStringList& lines) {
        TextFile f(files.filePath(name));
        f.writeLines(lines);
        f.commit();
        return files.filePath(name);
    };
    const QString asmOtm = write("asm.csv", {"heading", "1,TM,N,x,x,C1,x,x,x,125.5", "2,TM,N,x,x,C2,x,x,x,10"});
    const QString resp = write("resp.csv", {"R,CM,x,x,x,C1,x,70,x,x,x,x,x,x,x,01050100"});
    MenuRegistry registry;
    registerDailyCollateralScreens(registry);
    registerPeakMarginScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    window.menuControl("mar_imp")->trigger();
    QApplication::processEvents();
    QWidget* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("LASTEST_MARGIN") && w->isVisible()) screen = w;
    ASSERT_TRUE(screen);
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, CASH) VALUES (:D, 'C1', 'CM', 1)", {{"D", QDate(2024, 6, 15)}});

    ui().paths = {asmOtm, files.filePath("missing.csv")};
    control<QPushButton>(*screen, "Command15")->click();
    control<QPushButton>(*screen, "Command16")->click();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text16")->text(), asmOtm);
    ui().clearShown();
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(test::messageLeads(ui().messageTexts()), (QStringList{"File imported Successfully", "File Name is  Missing or Invalid!"}));
    EXPECT_EQ(control<QLineEdit>(*screen, "Text13")->text(), "2");
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, CODE, MARGIN FROM SYSADM.EN_ASMOTM ORDER BY CODE"), (QStringList{"FO|C1|125.5", "FO|C2|10"}));

    // A client margin file of another segment stops with its own message; the two after it run.
    control<QLineEdit>(*screen, "Text14")->setText(write("ClientMargin_FO_15062024.csv", {"h"}));
    control<QLineEdit>(*screen, "Text17")->setText(resp);
    ui().clearShown();
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(test::messageLeads(ui().messageTexts()), (QStringList{"Wrong File Selected!", "File imported Successfully", "File imported Successfully"}));
    // Each success names its import and file.
    const QStringList texts = ui().messageTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[1].contains("\nASMOTM file: asm.csv\n")) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].contains("\nResponse file: resp.csv\n")) << texts[2].toStdString();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text13")->text(), "1");
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, CODE, CASH FROM SYSADM.EN_NMASS"), QStringList{"CM|C1|70"});

    // With no box filled, Import says nothing was chosen and changes nothing.
    for (const char* box : {"Text14", "Text16", "Text17", "Text18"}) control<QLineEdit>(*screen, box)->clear();
    ui().clearShown();
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Nothing imported: choose a file in File Name, ASMOTM File, Response File or MG13 File"});
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, CODE, CASH FROM SYSADM.EN_NMASS"), QStringList{"CM|C1|70"});
    screen->close();
}

TAMVEX_ON_ENGINES(NmassAreaScreen);
