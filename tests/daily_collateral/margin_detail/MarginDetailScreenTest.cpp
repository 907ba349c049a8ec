// "Margin Detail" offscreen: its load, the date box and the rate date it keeps, Calc's date
// check, Show and Export (refused for another date), the FDR cash import and the rights.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/schema/ParaOptions.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_collateral/margin_detail/MarginDetailScreen.h"
#include "platform/ui/ReportGrid.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::screenWidget;

class MarginDetailWindow : public DailyDbTest {
protected:
    std::unique_ptr<MarginDetailScreen> open()
    {
        auto* w = qobject_cast<MarginDetailScreen*>(openMarginDetail(s(), "dal_rep", nullptr));
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<MarginDetailScreen>(w);
    }
    QLineEdit* box(QWidget* w, const char* name) { return screenWidget<QLineEdit>(w, name); }
    void click(QWidget* w, const char* name) { screenWidget<QPushButton>(w, name)->click(); }
};

TEST_P(MarginDetailWindow, DateCalcShowExportAndImport)
{
    ensureParaOptions(s());
    db().exec("INSERT INTO SYSADM.PARA (PRO_CLIENT) VALUES ('PRO1')");
    insert("SYSADM.SETTFILE", {"SETTNO", "PERIODFROM"},
           {{"NG2024111", d("2024-06-13")}, {"NG2024112", d("2024-06-14")}, {"BG2024111", d("2024-06-13")}});
    auto w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Margin Detail");
    EXPECT_EQ(box(w.get(), "Text2")->text(), "PRO1");
    EXPECT_EQ(screenWidget<QPushButton>(w.get(), "Command6")->text(), "E&xport ");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ALLOCATION_SEQ").toInt(), 9);

    // Calc without a date names the box, nothing run.
    click(w.get(), "Command1");
    EXPECT_EQ(messages(), QStringList{"Date is Missing!"});

    // Leaving the box: the settlements of the day before and its rate date, kept here.
    s().gAsOnDate = "01-01-2020";
    box(w.get(), "Text1")->setText("140624");
    w->Text1_LostFocus();
    EXPECT_EQ(box(w.get(), "Text1")->text(), "14-06-2024");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo5")->currentText(), "NG2024111");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo4")->currentText(), "BG2024111");
    EXPECT_EQ(w->rateDate(), d("2024-06-13"));
    EXPECT_EQ(s().gAsOnDate, "01-01-2020");  // another screen's date stays theirs
    // A date typed and not left: Calc looks the rate date up again.
    box(w.get(), "Text1")->setText("13062024");
    std::optional<MarginDetailOptions> o = w->calcOptions();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->businessDate, d("2024-06-13"));
    EXPECT_EQ(o->rateDate, d("2024-06-13"));  // no settlement before: the business date
    EXPECT_EQ(o->proClients, QStringList{"PRO1"});
    EXPECT_EQ(o->balanceTable, BalanceTable::Drcrcode);

    // Show the date's first pass, then Export; after the box changes, Export is refused.
    db().exec("INSERT INTO SYSADM.ALLOCATION_MRG (WDATE, CLIENTCD, NFO, FO_A) VALUES (:D, 'A1', 100, 60)", {{"D", d("2024-06-14")}});
    box(w.get(), "Text1")->setText("14-06-2024");
    ui().clearShown();
    click(w.get(), "Command2");
    auto* grid = screenWidget<ReportGrid>(w.get(), "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 2), "CLIENTCD");
    EXPECT_EQ(grid->cellText(1, 2), "A1");
    box(w.get(), "Text1")->setText("13-06-2024");
    click(w.get(), "Command6");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_TRUE(ui().messages[0].text.contains("14-06-2024")) << ui().messages[0].text.toStdString();
    const QString file = QDir(s().programFolder()).filePath("Margin_14062024.xlsx");
    EXPECT_FALSE(QFileInfo::exists(file));
    box(w.get(), "Text1")->setText("14-06-2024");
    ui().clearShown();
    click(w.get(), "Command6");
    EXPECT_EQ(messages(), QStringList{"File Successfully Exported : " + file});
    EXPECT_TRUE(QFileInfo::exists(file));

    // The FDR cash file: browse, Import, the counter one more than the rows stored.
    QTemporaryDir dir;
    const QString path = dir.filePath("fdr.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A1,CM,0,10,20,0\nA2,FO,0,1,2,0\n\nA3,CM,0,3,4,0\n");
    f.close();
    ui().pick(path);
    click(w.get(), "Command5");
    EXPECT_EQ(box(w.get(), "Text3")->text(), path);
    ui().clearShown();
    click(w.get(), "Command3");
    EXPECT_EQ(messages(), QStringList{"File imported Successfully\n3 lines read, 3 rows stored."});
    EXPECT_EQ(box(w.get(), "Text5")->text(), "4");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.FUNDCASH WHERE WDATE = :D", {{"D", d("2024-06-14")}}), 3);

    // Calc for a valid date: "Done " after the run (no broker's cash row: nobody staged).
    TABLECREATE(s());
    ui().clearShown();
    box(w.get(), "Text1")->setText("14-06-2024");
    click(w.get(), "Command1");
    EXPECT_EQ(messages(), QStringList{"Done "});
    EXPECT_EQ(ui().messages[0].title, "Message");
}

TEST_P(MarginDetailWindow, RightsOfTheOpener)
{
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{"dal_rep", "01000"}});
    auto w = open();
    ASSERT_NE(w, nullptr);
    box(w.get(), "Text1")->setText("14-06-2024");
    click(w.get(), "Command1");
    click(w.get(), "Command3");
    EXPECT_EQ(messages(), (QStringList{"You have no right to calculate in this screen!", "You have no right to import in this screen!"}));
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{"dal_rep", "00000"}});
    w.reset();
    ui().clearShown();
    EXPECT_EQ(openMarginDetail(s(), "dal_rep", nullptr), nullptr);
    EXPECT_EQ(messages(), QStringList{"You have no right to view the margin detail in this screen!"});
}

TAMVEX_ON_ENGINES(MarginDetailWindow);
