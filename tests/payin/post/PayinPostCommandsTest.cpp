#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PayinPostFixture.h"
#include "core/session/Settings.h"
#include "core/session/UserRights.h"
#include "payin/payin_post/PayinPostCommands.h"
#include "platform/ui/EditGrid.h"

namespace tamvex::test {
namespace {

// The controls of the pay-in screen that the commands use, by their names.
struct StandIn {
    QWidget screen;
    QComboBox* sett = new QComboBox(&screen);
    QLineEdit* exec = new QLineEdit("01-04-2024", &screen);
    QLineEdit* ben = new QLineEdit("CUSPA", &screen);
    QLineEdit* ref = new QLineEdit("PAYIN", &screen);
    QLineEdit* pwd = new QLineEdit(&screen);
    QLineEdit* total = new QLineEdit(&screen);
    QPushButton* update = new QPushButton("Update", &screen);
    QPushButton* allocate = new QPushButton("Auto Allocate", &screen);
    EditGrid* grid = new EditGrid(&screen);
    QAction* del = new QAction("&Delete", &screen);
    StandIn()
    {
        sett->setEditable(true);
        sett->setEditText(kPaySett);
        for (auto [w, name] : std::initializer_list<std::pair<QObject*, const char*>>{
                 {sett, "Combo1"}, {exec, "Text9"}, {ben, "Text16"}, {ref, "Text8"}, {pwd, "Text17"}, {total, "Text14"},
                 {update, "Command23"}, {allocate, "Command4"}, {grid, "Grid1"}, {del, "m_delete"}})
            w->setObjectName(name);
        grid->setCols(19);
        grid->setRows(3);
    }
};

TEST_P(PayinPostTest, ScreenCommandsFollowRightsAccessCodeAndGrid)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    s().settings().setValue(payin_post::kUpdateCodeKey, "WOXPA");
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S1"}});
    StandIn w;
    int shows = 0, refills = 0;
    payin_post::attachPayinPostCommands(w.screen, s(), {.showData = [&] { ++refills; }, .show = [&] { ++shows; }});
    EXPECT_TRUE(w.update->isHidden());

    // Auto Allocate refills the grid.
    w.allocate->click();
    EXPECT_EQ(payRows(), QStringList{"C1|X|S1|60"});
    EXPECT_EQ(refills, 1);

    // The access code shows Update, which fills, runs Show and locks itself again.
    w.pwd->setText("woxpa");
    EXPECT_TRUE(w.update->isHidden());
    w.pwd->setText("WOXPA");
    EXPECT_FALSE(w.update->isHidden());
    EXPECT_TRUE(w.pwd->isHidden());
    w.update->click();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(w.update->isHidden());
    EXPECT_FALSE(w.pwd->isHidden());
    EXPECT_TRUE(w.pwd->text().isEmpty());

    // Leaving "Trf. Bal.": over the obligation it becomes 0; the total follows.
    for (const auto& [row, sett, trf, rate] : {std::tuple{1, "100", "100", "2.5"}, {2, "10", "11", "3"}}) {
        w.grid->setCellText(row, 6, sett);
        w.grid->setCellText(row, 9, trf);
        w.grid->setCellText(row, 11, rate);
    }
    for (int row : {1, 2}) {
        w.grid->setActiveCell(row, 9);
        w.grid->setActiveCell(row, 10);
    }
    EXPECT_EQ(w.grid->cellText(2, 9), "0");
    EXPECT_EQ(w.grid->cellText(1, 12), "250.00");
    EXPECT_EQ(w.total->text(), "250.00");

    // Without the right to delete, Delete asks nothing.
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"mnpayineditexp", "01110"}});
    ui().clearShown();
    w.del->trigger();
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(ui().messageTexts(), QStringList{"You may not change this screen's data."});
}

}  // namespace
}  // namespace tamvex::test
