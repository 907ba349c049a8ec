// The "NMASS files" area of "Latest Margin" offscreen, opened from the main menu: "Import" runs
// the client margin file and then the MG13 file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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

class NmassFrameMg13 : public test::LoginDbTest {
protected:
    QWidget* openLatestMarginScreen(Main& window)
    {
        logInAdministrator(window);
        QApplication::processEvents();
        window.menuControl("mar_imp")->trigger();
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
};

TEST_P(NmassFrameMg13, ImportRunsTheClientMarginFileThenTheMg13File)
{
    const QString nmass = write("CMMrgnDtlsLevel3_CM_15062024.csv", {"header", "CM1,M,TM1,T,C1,10,20,0,0,0,30"});
    const QString mg13 = write("C_MG13_12345_15062024.csv", {"A,C1,9,45.5", "A,K2,9,12"});
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, GROUPLEVEL1) VALUES ('P2', 'K2', 'Sundry Debtors/Creditors')");
    MenuRegistry registry;
    registerDailyCollateralScreens(registry);
    registerPeakMarginScreens(registry);
    Main window(s(), registry);
    QWidget* screen = openLatestMarginScreen(window);
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "CM");
    control<QLineEdit>(*screen, "Text14")->setText(nmass);
    control<QLineEdit>(*screen, "Text18")->setText(mg13);
    ui().clearShown();
    control<QPushButton>(*screen, "Command13")->click();
    EXPECT_EQ(ui().messageTexts(), (QStringList{"File imported Successfully", "File imported Successfully"}));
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

TAMVEX_ON_ENGINES(NmassFrameMg13);
