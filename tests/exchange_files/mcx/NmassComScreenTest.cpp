// The NMASS COMM screen opened from its menu: Import of both files, Calc, Show, Show(Format),
// Exp(Format) and the grid export, each with its message; Esc closes the screen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "daily_collateral/tables/BrokerTables.h"
#include "exchange_files/ExchangeFilesScreens.h"
#include "exchange_files/mcx/McxCollateral.h"
#include "platform/db/Catalog.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"

namespace tamvex::test {
namespace {

class NmassComScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerExchangeFilesScreens(registry); }
    QString write(const QString& name, const QByteArray& text)
    {
        QFile f(tmp_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
    QTemporaryDir tmp_;
};

TEST_P(NmassComScreen, ImportsCalcsShowsAndExportsTheDay)
{
    ensureTable(s(), daily::kSelfCc);
    db().exec("INSERT INTO SYSADM.SELFCC (EXCHANGE, CMID, MEMID) VALUES ('MCX', 'CM1', 'TM1')");
    QWidget* w = openFromMenu("N_COMM", "NMASS_COM");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "NMASS COMM");
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "15-06-2024");
    // The files' date is the day's too; without sample files the file boxes stay empty.
    EXPECT_EQ(control<QLineEdit>(*w, "Text15")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text14")->text(), "");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "BOTH");

    // An empty date or no file: refused by name, nothing stored.
    const QString mrg = write("mrg.csv", "30,d,TM1,C1,5,6,7,8,9,10,11,12,300,14,15,0\r\n");
    struct Case {
        const char *date, *peak, *margin, *said;
    };
    for (const Case& c : {Case{"", "", "m", "Date is Missing!"},
                          Case{"  ", "", "m", "Date is Missing!"},
                          Case{"15-06-2024", "", "", "MCX Peak and MCX Mrg are empty: nothing was imported"}}) {
        ui().clearShown();
        control<QLineEdit>(*w, "Text15")->setText(c.date);
        control<QLineEdit>(*w, "Text14")->setText(c.peak);
        control<QLineEdit>(*w, "Text18")->setText(QString(c.margin).isEmpty() ? QString() : mrg);
        control<QPushButton>(*w, "Command13")->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said}) << c.date;
        EXPECT_EQ(ui().messages.back().title, "Validate");
        if (Catalog(db()).tableExists("SYSADM", "EN_NMASS_COMM"))
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_NMASS_COMM").toLongLong(), 0);
    }

    // A missing collateral file is said; the margin file is still imported, without success.
    control<QLineEdit>(*w, "Text15")->setText("15-06-2024");
    control<QLineEdit>(*w, "Text14")->setText(tmp_.filePath("none.csv"));
    control<QLineEdit>(*w, "Text18")->setText(write("mrg.csv", "30,d,TM1,C1,5,6,7,8,9,10,11,12,300,14,15,0\r\n"));
    ui().clearShown();
    control<QPushButton>(*w, "Command13")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Name is  Missing or Invalid!"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_NMASS_COMM").toLongLong(), 1);

    control<QLineEdit>(*w, "Text14")->setText(write("coll.csv", "h\r\nd,MCX,CM1,TM1,C1,x,x,x,x,100,0,x\r\nd,MCX,CM1,TM1,OWN,x,x,x,x,500,0,x\r\n"));
    control<QLineEdit>(*w, "Text18")->setText(write("mrg.csv", "30,d,TM1,C1,5,6,7,8,9,10,11,12,300,14,15,0\r\n"));
    ui().clearShown();
    control<QPushButton>(*w, "Command13")->click();
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"File imported Successfully (coll.csv: 2 lines read, 2 rows stored; mrg.csv: 1 line read, 1 row stored)"});

    ui().clearShown();
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Done "});

    auto* grid = control<ReportGrid>(*w, "Grid1");
    control<QPushButton>(*w, "Command2")->click();
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(1, 2), "C1");
    EXPECT_EQ(grid->cellText(1, 9), "U");

    ui().clearShown();
    control<QPushButton>(*w, "Command7")->click();
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('/').toStdString();
    ASSERT_EQ(grid->rows(), 4);  // C1 up 200, TM1 down 500, the proprietary line
    EXPECT_EQ(grid->cellText(3, 7), "P");

    ui().clearShown();
    control<QPushButton>(*w, "Command8")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("Successfully ExPorted :")) << ui().messageTexts()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(s().programFolder() + "/MCCLCOLL_CM1_15062024.001"));

    ui().clearShown();
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("File Successfully Exported : ")) << ui().messageTexts()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(s().programFolder() + "/NMASS_Margin_15062024.xlsx"));  // not the client EOD's Margin_<date>

    QPointer<QWidget> open(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}

TAMVEX_ON_ENGINES(NmassComScreen);

}  // namespace
}  // namespace tamvex::test
