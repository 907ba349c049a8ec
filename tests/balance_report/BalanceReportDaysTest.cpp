// Calc, Show Calc, Show(Format) and Export of the Bal Report want the client balances of the
// date: a date without them is named with the run that fills it, and nothing is calculated,
// shown or written.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "balance_report/BalanceFixture.h"
#include "balance_report/screens/BalanceReportScreen.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

namespace tamvex::test {
namespace {

class BalanceReportDays : public BalanceDbTest {
protected:
    void SetUp() override
    {
        BalanceDbTest::SetUp();
        insert("STNMAST", {"STN_CODE", "MEMBERID"}, {{"N", "12345"}});
        insert("SELFCC", {"EXCHANGE", "MEMID"}, {{"CM", "12345"}});
        insert("EN_PEAK_FINAL_N", {"WDATE", "EXCH", "CLIENTCD", "BALMAX", "ACTYPE"}, {{kDay, "CM", "A", 100, "C"}});
    }
    const QDate kDay = QDate(2026, 12, 15);
};

TEST_P(BalanceReportDays, ADateWithoutItsBalancesIsRefusedNamingIt)
{
    // The balances by real date are missing: both views refuse, the grid shows nothing.
    for (const char* t : {"DRCRCODE", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN"}) insert(t, {"WDATE", "CODE"}, {{kDay, "A"}});
    balance::BalanceReportScreen w(s());
    auto* grid = control<ReportGrid>(w, "Grid1");
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("15-12-2026"));
    const QString missing = QStringLiteral("No client balances for 15-12-2026: run Calc Data for it first");
    for (const char* view : {"Command2", "Command7"}) {
        SCOPED_TRACE(view);
        ui().clearShown();
        control<QPushButton>(w, view)->click();
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{missing, "Validate", Icon::Information}}));
        EXPECT_FALSE(grid->hasDataRows());
        control<QPushButton>(w, "Command6")->click();
        EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("Press Show Calc")));
    }
    EXPECT_TRUE(ui().questions.empty());
    // Nor is the day calculated: its stored rows stay as they were.
    for (bool ratio : {false, true}) {
        control<QCheckBox>(w, "Check1")->setChecked(ratio);
        ui().clearShown();
        control<QPushButton>(w, "Command5")->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{missing});
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_PEAK_FINAL_N WHERE WDATE = :D AND BALMAX = 100", {{"D", kDay}}).toInt(), 1);
    }
    control<QCheckBox>(w, "Check1")->setChecked(false);

    // Shown complete, then the day's balances went before Export: refused, no file.
    insert("DRCRCODE_REAL", {"WDATE", "CODE"}, {{kDay, "A"}});
    control<QPushButton>(w, "Command7")->click();
    EXPECT_TRUE(grid->hasDataRows());
    db().exec("DELETE FROM SYSADM.DRCRCODE WHERE WDATE = :D", {{"D", kDay}});
    ui().clearShown();
    control<QPushButton>(w, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{missing});
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath(QStringLiteral("ICCCOLL_12345_15122026.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath(QStringLiteral("12345_15122026.csv"))));

    // Complete again: exported.
    insert("DRCRCODE", {"WDATE", "CODE"}, {{kDay, "A"}});
    ui().clearShown();
    control<QPushButton>(w, "Command6")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("File Successfully Exported : "))) << ui().messageTexts().join(" | ").toStdString();
}

TAMVEX_ON_ENGINES(BalanceReportDays);

}  // namespace
}  // namespace tamvex::test
