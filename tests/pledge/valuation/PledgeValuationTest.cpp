// The pledge valuation: pledged, released and net quantities per scrip, client and accounts
// of one DP id, at the closing rate else the clearing rate of the close-rate date's settlements.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/ReportGrid.h"
#include "pledge/PledgeScreensFixture.h"
#include "pledge/valuation/PledgeValuation.h"
#include "pledge/valuation/PledgeValuationScreen.h"

namespace tamvex::test {
namespace {

class PledgeValuationTest : public PledgeScreensTest {
protected:
    void SetUp() override
    {
        PledgeScreensTest::SetUp();
        client("C1", "ANIL");
        client("C2", "BINA");
        insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2401"}, {"PERIODFROM", kRateDay}});
        insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "BR2401"}, {"PERIODFROM", kRateDay}});
        insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "BR2402"}, {"PERIODFROM", kAsOn}});
        insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "X"}, {"RATE_SETTNO", "NN2401"}, {"CLOS", 120}});
        for (const auto& [scrip, sett, rate] : {std::tuple{"X", "BR2401", 110}, {"Y", "BR2401", 55}, {"X", "BR2402", 111}})
            insertRow(db(), "SYSADM.CLGRATE", {{"CLG_SCRIPCD", scrip}, {"CLG_SETTNO", sett}, {"CLG_RATE", rate}});
        const QDate before = kAsOn.addDays(-5);
        auto pledge = [&](const char* to, const char* from, const char* scrip, double debit, double credit, const QDate& day,
                          const char* dp, const char* ac) {
            const QString isin = QStringLiteral("IN%10000000001").arg(QLatin1String(scrip));
            lgr(from, scrip, "L", debit, credit, day, {{"CLIENTTO", to}, {"DPCODE", dp}, {"ACNO", ac}, {"ISINCODE", isin}});
        };
        pledge("C1", "BEN1", "X", 100, 0, before, "PLG1", "BEN1");
        pledge("C1", "BEN1", "X", 0, 40, kAsOn.addDays(-1), "PLG1", "BEN1");
        pledge("C1", "BEN1", "X", 0, 10, kAsOn.addDays(1), "PLG1", "BEN1");  // released after the as-on date
        pledge("C1", "BEN1", "Y", 30, 0, before, "PLG1", "BEN1");
        pledge("C2", "BEN2", "X", 7, 0, before, "PLG1", "BEN2");   // another source account: a row of its own
        pledge("C2", "BEN2", "Z", 5, 0, before, "OTHER", "PLG1");  // the DP id as the account
        pledge("C2", "BEN2", "X", 9, 0, before, "PLG2", "BEN2");   // another pledgee
        lgr("C1", "X", "B", 0, 100, before, {{"DPCODE", "PLG1"}});
    }
    QStringList valuation(const QDate& closeRate, const QString& dp, const QDate& asOn = kAsOn)
    {
        QStringList out;
        Result r = pledge::pledgeValuationRows(s(), {asOn, closeRate, dp});
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << r.row().text(i);
            for (int i = 6; i < 11; ++i) cells << QString::number(r.row().num(i), 'f', 2);
            out << cells.join('=');
        }
        return out;
    }
};

TEST_P(PledgeValuationTest, NetPledgesAreValuedAtTheSettlementsRates)
{
    struct Case {
        const char* name;
        QDate closeRate;
        QString dp;
        QStringList rows;
    };
    const Case cases[] = {
        {"closing rate first, clearing rate next, else 0", kRateDay, "PLG1",
         {"INX000000001=X=XCO=BEN1=PLG1=ANIL=100.00=40.00=60.00=120.00=7200.00",
          "INX000000001=X=XCO=BEN2=PLG1=BINA=7.00=0.00=7.00=120.00=840.00",
          "INY000000001=Y=YCO=BEN1=PLG1=ANIL=30.00=0.00=30.00=55.00=1650.00",
          "INZ000000001=Z=ZCO=BEN2=OTHER=BINA=5.00=0.00=5.00=0.00=0.00"}},
        {"only a clearing settlement starts", kAsOn, "PLG2", {"INX000000001=X=XCO=BEN2=PLG2=BINA=9.00=0.00=9.00=111.00=999.00"}},
        {"no settlement starts", kAsOn.addDays(-2), "PLG2", {"INX000000001=X=XCO=BEN2=PLG2=BINA=9.00=0.00=9.00=0.00=0.00"}},
        {"no DP id", kRateDay, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valuation(c.closeRate, c.dp), c.rows);
    }
    // A release before the pledge's date is counted only once the as-on date reaches it.
    EXPECT_EQ(valuation(kRateDay, "PLG1", kAsOn.addDays(-3)).front(), "INX000000001=X=XCO=BEN1=PLG1=ANIL=100.00=0.00=100.00=120.00=12000.00");
}

TEST_P(PledgeValuationTest, ScreenShowsTheTitlesAndExportsWhatItShowed)
{
    s().settings().setValue("Firms/NsdlDpId", "IN300999");
    s().settings().setValue("Firms/CdslDpCode", "12088800");
    logIn();
    QWidget* screen = openByKey("Pledge Valuation Report");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Pledge Report");
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(1, 1), "Pledge Holding Summary for the Financial Year : 2024-2025");
    EXPECT_EQ(grid->cellText(2, 1), "DP ID : IN300999   DP CODE : 12088800");
    EXPECT_EQ(grid->cellText(3, 1), "Balance Upto : 15-06-2024");
    EXPECT_EQ(grid->rows(), 30);
    // Nothing shown: nothing to export.
    control<QPushButton>(*screen, "Command9")->click();
    EXPECT_EQ(ui().messages.back().text, "No data to export for the pledge valuation");
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    control<QLineEdit>(*screen, "TxtCloseRateDate")->setText("13-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText("PLG1");
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(grid->rows(), 9);
    EXPECT_EQ(grid->cellText(3, 1), "Balance Upto : 14-06-2024");
    EXPECT_EQ(grid->cellText(4, 8), "UnPledge Qty");
    EXPECT_EQ(grid->displayText(5, 9), "60.000");
    EXPECT_EQ(grid->displayText(5, 11), "7200.00");
    control<QLineEdit>(*screen, "Text2")->setText("PLG2");
    ui().clearShown();
    control<QPushButton>(*screen, "Command9")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    control<QLineEdit>(*screen, "Text2")->setText("PLG1");
    ui().clearShown();
    control<QPushButton>(*screen, "Command9")->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(QFile::exists(QDir(s().programFolder()).filePath("Report.xlsx")));
}

TAMVEX_ON_ENGINES(PledgeValuationTest);

}  // namespace
}  // namespace tamvex::test
