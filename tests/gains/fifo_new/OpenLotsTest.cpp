// The open lots of the holdings at a date: the cover of each holding by its purchases,
// newest first, as a table of cases; and the screen from its menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/SessionFixture.h"
#include "gains/GainsScreens.h"
#include "gains/fifo_new/OpenLots.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TopWindows.h"

using namespace tamvex;
using namespace tamvex::gains;
using tamvex::test::control;

namespace {

const QDate kLotsDay(2024, 6, 14);

struct LotTrade {
    const char* client;
    const char* scrip;
    int day;  // days before kLotsDay (negative: after it)
    double qty;
    int slno = 0;  // 0: none
};

void addLotTrades(Db& db, std::initializer_list<LotTrade> trades)
{
    for (const LotTrade& t : trades)
        db.exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_QTY, TRN_SLNO) VALUES (:C, :S, :D, :Q, :N)",
                {{"C", t.client}, {"S", t.scrip}, {"D", kLotsDay.addDays(-t.day)}, {"Q", t.qty},
                 {"N", t.slno ? QVariant(t.slno) : QVariant()}});
}

// "client|scrip|held|purchase date|bought|open", in the order given.
QStringList lotTexts(const std::vector<OpenLot>& lots)
{
    QStringList out;
    for (const OpenLot& l : lots)
        out << QStringList{l.client, l.scrip, plainNumberText(l.held, 3), l.tradeDate.toString("dd-MM-yyyy"),
                           plainNumberText(l.bought, 3), plainNumberText(l.open, 3)}
                   .join('|');
    return out;
}

}  // namespace

class OpenLots : public test::SessionDbTest {};

TEST_P(OpenLots, HoldingsCoveredByTheirNewestPurchases)
{
    const struct {
        const char* what;
        std::initializer_list<LotTrade> trades;
        QStringList lots;
    } cases[] = {
        {"one purchase covers the holding", {{"C1", "S1", 10, 100}, {"C1", "S1", 5, -40}}, {"C1|S1|60|04-06-2024|100|60"}},
        {"newest first, the oldest open lot in part",
         {{"C1", "S1", 30, 50}, {"C1", "S1", 20, 30}, {"C1", "S1", 10, 20}, {"C1", "S1", 5, -60}},
         {"C1|S1|40|04-06-2024|20|20", "C1|S1|40|25-05-2024|30|20"}},
        {"a holding as large as every purchase: all open in full",
         {{"C1", "S1", 20, 10}, {"C1", "S1", 10, 5}},
         {"C1|S1|15|04-06-2024|5|5", "C1|S1|15|25-05-2024|10|10"}},
        {"sold out, or sold more than bought: no holding",
         {{"C1", "S1", 20, 50}, {"C1", "S1", 10, -50}, {"C2", "S1", 20, 10}, {"C2", "S1", 10, -15}},
         {}},
        {"trades after the date left out; a trade on it counted",
         {{"C1", "S1", 20, 10}, {"C1", "S1", 0, 4}, {"C1", "S1", -1, 100}, {"C1", "S1", -2, -14}},
         {"C1|S1|14|14-06-2024|4|4", "C1|S1|14|25-05-2024|10|10"}},
        {"same-day purchases: the later serial number is newer",
         {{"C1", "S1", 10, 10, 1}, {"C1", "S1", 10, 20, 2}, {"C1", "S1", 5, -25, 3}},
         {"C1|S1|5|04-06-2024|20|5"}},
        {"three-decimal quantities",
         {{"C1", "S1", 10, 0.1}, {"C1", "S1", 5, 0.2}, {"C1", "S1", 2, -0.05}},
         {"C1|S1|0.25|09-06-2024|0.2|0.2", "C1|S1|0.25|04-06-2024|0.1|0.05"}},
        {"each client and scrip on its own, by client and scrip",
         {{"C2", "S1", 10, 5}, {"C1", "S2", 10, 7}, {"C1", "S1", 10, 3}, {"C1", "S1", 5, -3}, {"C1", "S2", 5, 8},
          {"C1", "S2", 1, -9}},
         {"C1|S2|6|09-06-2024|8|6", "C2|S1|5|04-06-2024|5|5"}},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.TRNMAST");
        addLotTrades(db(), c.trades);
        EXPECT_EQ(lotTexts(openLots(s(), {kLotsDay})), c.lots) << c.what;
    }
}

TEST_P(OpenLots, NoDateOrADateBeforeEveryTradeGivesNothing)
{
    addLotTrades(db(), {{"C1", "S1", 10, 100}});
    EXPECT_TRUE(openLots(s(), {}).empty());
    EXPECT_TRUE(openLots(s(), {kLotsDay.addDays(-11)}).empty());
    EXPECT_EQ(openLots(s(), {kLotsDay.addDays(-10)}).size(), 1u);
}

TAMVEX_ON_ENGINES(OpenLots);

class OpenLotsScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerGainsScreens(registry); }
};

TEST_P(OpenLotsScreen, CalcFillsTheGridFromTheMenu)
{
    addLotTrades(db(), {{"C1", "S1", 30, 50}, {"C1", "S1", 20, 30}, {"C1", "S1", 5, -60}, {"C2", "S2", 1, 4}});
    QWidget* w = openFromMenu("fifo_new", "FIFO_New");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "FIFO");
    const qsizetype said = ui().messageTexts().size();
    auto* date = control<QLineEdit>(*w, "Text1");
    EXPECT_EQ(date->text(), "15-06-2024");  // today
    auto* grid = control<ReportGrid>(*w, "Grid1");
    const auto shown = [&] {
        QStringList rows;
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < grid->cols(); ++c) cells << grid->cellText(r, c);
            rows << cells.join('|');
        }
        return rows;
    };
    const QStringList expected{"C1|S1|20|25-05-2024|30|20", "C2|S2|4|13-06-2024|4|4"};
    // Calc twice: the same rows, not twice over.
    for (int run = 0; run < 2; ++run) {
        control<QPushButton>(*w, "Command1")->click();
        EXPECT_EQ(grid->cellText(0, 1), "Client Code");
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(ui().messageTexts().size(), said);

    // A date before every trade: an empty grid, and the user is told.
    date->setText("01-01-2024");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(ui().messageTexts().last(), "No data found for the date 01-01-2024");
    date->setText("45-13-2024");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Date: \"45-13-2024\" is not a dd-mm-yyyy date");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(date, &esc);
    QApplication::processEvents();
    EXPECT_EQ(test::visibleTopWindow("FIFO_New"), nullptr);
}

TAMVEX_ON_ENGINES(OpenLotsScreen);
