// Long Grid offscreen for a Vandu firm, opened as "Grid Show" opens it: Show writes the Vandu
// layout of the box's client; a failing statement is reported and leaves the Vandu headings.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/session/UserRights.h"
#include "gains/capgain/LongGridScreen.h"
#include "gains/capgain/StatementFixture.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

namespace tamvex::test {
namespace {

class FirmStatementScreenTest : public CapitalGainTest {
protected:
    void SetUp() override
    {
        CapitalGainTest::SetUp();
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        s().gCompanyName = "VANDU CAPITAL MARKETS";
    }
    void whileOpen(const gains::LongGridInput& input, const std::function<void(QWidget&)>& check)
    {
        bool ran = false;
        std::function<void()> poll;
        poll = [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != "Long_Grid") return QTimer::singleShot(10, poll);
            ran = true;
            check(*w);
            if (w->isVisible()) w->close();
        };
        QTimer::singleShot(0, poll);
        openLongGrid(s(), nullptr, input);
        EXPECT_TRUE(ran);
    }
};

TEST_P(FirmStatementScreenTest, ShowWritesTheVanduLayoutOfTheBoxesClient)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, ITAXNO) VALUES ('C1', 'ONE', 'PAN1'), ('C2', 'TWO', 'PAN2')");
    db().exec("INSERT INTO SYSADM.MARKET_31JAN2018 (TRN_SCRIP, MRATE) VALUES ('S1', 15)");
    scrips({{"S1", "ALPHA"}});
    closing("S1", 12.00, QDate(2025, 3, 21));
    work({GainRow::jobbing("C1", "S1", QDate(2024, 6, 3), 1, 20.25, 1, 10.00),
          GainRow::parcel("C1", "S1", 10, 10.00, QDate(2017, 6, 15), 20.00, 431),
          GainRow::stock("C1", "S1", 5, 10.00, QDate(2024, 6, 1)),
          GainRow::jobbing("C2", "S1", QDate(2024, 6, 3), 7, 20.25, 7, 10.00)});
    const gains::LongGridInput input{"C1", "01-04-2024", "31-03-2025", gains::FifoRate::Market, "NN2025001", "BR2025001"};
    whileOpen(input, [&](QWidget& screen) {
        ReportGrid* grid = control<ReportGrid>(screen, "Grid1");
        control<QPushButton>(screen, "Command5")->click();
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(grid->fixedRows(), 5);
        EXPECT_EQ(grid->cellText(0, 1), "VANDU CAPITAL MARKETS");
        EXPECT_EQ(grid->cellText(4, 1), "Scrip Code");
        EXPECT_EQ(grid->cellText(5, 1), "Client:  C1 ");
        EXPECT_TRUE(grid->isMerged(5, 10));
        EXPECT_EQ(grid->cellText(6, 12), "10.25");
        EXPECT_EQ(grid->cellText(8, 1), "** Client Totals");
        EXPECT_EQ(grid->cellText(8, 4), "1");  // C1's line only
        EXPECT_EQ(grid->cellText(10, 1), "Capital Gain/Loss Summary");
        EXPECT_EQ(grid->cellText(12, 9), "50.00");
        EXPECT_EQ(grid->cellText(18, 15), "50.00");  // the parcel's grandfathered gain
        EXPECT_EQ(grid->cellText(25, 11), "OPB");
        EXPECT_EQ(grid->cellText(25, 14), "12.00");
        EXPECT_EQ(grid->cellText(grid->rows() - 6, 1), "Note: ");
        EXPECT_TRUE(grid->isBold(8, 1));
        EXPECT_EQ(grid->columnAlignment(3), Qt::AlignRight | Qt::AlignVCenter);

        // The statement's query fails: the error is shown and the grid keeps the Vandu headings.
        db().exec("DROP TABLE SYSADM.MARKET_31JAN2018");
        control<QPushButton>(screen, "Command5")->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, "Error");
        EXPECT_EQ(grid->rows(), 6);
        EXPECT_EQ(grid->cellText(4, 1), "Scrip Code");
        EXPECT_EQ(grid->cellText(5, 1), "");
    });
}

TAMVEX_ON_ENGINES(FirmStatementScreenTest);

}  // namespace
}  // namespace tamvex::test
