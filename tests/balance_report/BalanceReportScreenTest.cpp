// The Bal Report screen offscreen: what it loads, the dates it derives, the views with the
// "Segment" filter, and the grid export refused for boxes changed since the view.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "balance_report/BalanceFixture.h"
#include "balance_report/screens/BalanceReportScreen.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

namespace tamvex::test {
namespace {

class BalanceReportScreen : public BalanceDbTest {
protected:
    void SetUp() override
    {
        BalanceDbTest::SetUp();
        insert("STNMAST", {"STN_CODE", "MEMBERID"}, {{"N", "12345"}});
        insert("SELFCC", {"EXCHANGE", "MEMID"}, {{"CM", "12345"}, {"FO", "12345"}, {"MCX", "MX7"}});
        insert("EN_PEAK_FINAL_N", {"WDATE", "EXCH", "CLIENTCD", "BALMAX", "ACTYPE"},
               {{kShown, "CM", "A", 100, "C"}, {kShown, "FO", "A", 50, "C"}, {kShown, "CD", "A", 10, "C"},
                {kShown, "CM", "12345", 0, "P"}, {kShown, "FO", "12345", 7, "P"}});
        for (const char* balances : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN"}) insert(balances, {"WDATE", "CODE"}, {{kShown, "A"}});
    }
    std::unique_ptr<balance::BalanceReportScreen> open()
    {
        return std::make_unique<balance::BalanceReportScreen>(s());
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    const QDate kShown = QDate(2026, 12, 15);
};

TEST_P(BalanceReportScreen, LoadsTheExchangesMemberAndFirmSwitch)
{
    auto w = open();
    EXPECT_EQ(w->state().memberId, QStringLiteral("12345"));
    auto* exch = control<QComboBox>(*w, "Combo2");
    EXPECT_EQ(exch->count(), 2);
    EXPECT_EQ(exch->currentText(), QStringLiteral("NCL"));
    EXPECT_TRUE(control<QCheckBox>(*w, "Check1")->isChecked());
    EXPECT_EQ(control<QComboBox>(*w, "Combo3")->currentText(), QStringLiteral("CC01"));

    s().gDbMode = QStringLiteral("COM");
    s().gCompanyName = QStringLiteral("KAVRO SECURITIES");
    auto c = open();
    EXPECT_EQ(c->state().memberId, QStringLiteral("MX7"));
    EXPECT_EQ(control<QComboBox>(*c, "Combo2")->count(), 4);
    EXPECT_EQ(control<QComboBox>(*c, "Combo2")->currentText(), QStringLiteral("MCX"));
    EXPECT_FALSE(control<QCheckBox>(*c, "Check1")->isChecked());
}

TEST_P(BalanceReportScreen, DerivesTheBillDatesAndTheFifthWorkingDay)
{
    insert("FOBILL", {"BDATE"}, {{QDate(2026, 12, 8)}, {QDate(2026, 12, 10)}, {QDate(2026, 12, 10)}});
    auto w = open();
    auto* date = control<QLineEdit>(*w, "Text1");
    type(date, QStringLiteral("11122026"));
    EXPECT_EQ(date->text(), QStringLiteral("11-12-2026"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text9")->text(), QStringLiteral("10-12-2026"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text3")->text(), QStringLiteral("08-12-2026"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text4")->text(), QStringLiteral("18-12-2026"));
    // No earlier bill: the boxes keep what they held.
    type(date, QStringLiteral("01-12-2026"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text9")->text(), QStringLiteral("10-12-2026"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text4")->text(), QStringLiteral("08-12-2026"));
}

TEST_P(BalanceReportScreen, ShowsTheSegmentsAskedForAndExportsOnlyWhatIsShown)
{
    auto w = open();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    type(control<QLineEdit>(*w, "Text1"), QStringLiteral("15-12-2026"));
    auto* segments = control<QLineEdit>(*w, "Text2");
    const auto shown = [&](const char* button) {
        control<QPushButton>(*w, button)->click();
        QStringList rows;
        for (int r = 1; r < grid->rows(); ++r) rows << grid->cellText(r, 1) + QLatin1Char('/') + grid->cellText(r, 2) + QLatin1Char('/') + grid->cellText(r, 3);
        return rows;
    };
    segments->setText(QStringLiteral("CM,FO"));
    EXPECT_EQ(shown("Command2").size(), 4);
    segments->setText(QStringLiteral(" FO"));
    EXPECT_TRUE(shown("Command2").isEmpty());
    segments->clear();
    // The allocation layout leaves out zero amounts and exchanges without a SELFCC row.
    EXPECT_EQ(shown("Command7"), (QStringList{"15-Dec-2026/CM/12345", "15-Dec-2026/FO/12345", "15-Dec-2026/FO/12345"}));
    EXPECT_EQ(grid->cellText(0, 6), QStringLiteral("CLI CODE"));

    control<QComboBox>(*w, "Combo2")->setCurrentText(QStringLiteral("ICCL"));
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("Press Show Calc")));
    control<QPushButton>(*w, "Command7")->click();
    control<QPushButton>(*w, "Command6")->click();
    const QString path = QDir(s().programFolder()).filePath(QStringLiteral("ICCCOLL_12345_15122026.csv"));
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("File Successfully Exported : ") + path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().startsWith("CURRENT DATE,SEGMENT,CM CODE,TM CODE,CP CODE,CLI CODE,ACCOUNT TYPE,AMOUNT,FILLER1"));
    EXPECT_EQ(f.readLine(), QByteArray("15-Dec-2026,CM,12345,12345,,A,C,100,,,,,,,U\r\n"));

    control<QPushButton>(*w, "Command8")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("Successfully ExPorted :")));
    EXPECT_TRUE(ui().messageTexts().last().endsWith(QStringLiteral("ICCLCOLL_12345_15062024_0001.csv")));
}

TAMVEX_ON_ENGINES(BalanceReportScreen);

}  // namespace
}  // namespace tamvex::test
