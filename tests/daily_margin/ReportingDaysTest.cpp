// Show and the reporting file of the Margin Detail screen want the margin deposits of the
// Date: a day without them is named with the run that fills it and nothing is shown or
// written; on Yes, Calc builds the day first and the file is written; without the right to
// calculate nothing is offered; on both engines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "daily_collateral/DailyFixture.h"
#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

namespace tamvex::test {
namespace {

class ReportingDaysTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        dmargin::ensureDailyMarginTables(s());
        // What a Calc of the day needs for one NSE client.
        insert(QStringLiteral("SYSADM.SETTFILE"), {"SETTNO", "PERIODFROM"}, {{QStringLiteral("NG2024115"), day}});
        insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "GROUPLEVEL1"},
               {{QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("Sundry Debtors/Creditors"), QStringLiteral("Sundry Debtors")}});
        insert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "ACTUALCODE", "EXCHANGE", "INITMARGIN", "MTMVALUE", "TOTALMGN"},
               {{day, QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("NSE"), 100.0, 0.0, 120.0}});
    }
    std::unique_ptr<dmargin::DailyMarginScreen> open()
    {
        auto w = std::make_unique<dmargin::DailyMarginScreen>(s(), QString::fromLatin1(dmargin::kDailyMarginMenu));
        control<QLineEdit>(*w, "Text1")->setText(QStringLiteral("14-06-2024"));
        control<QComboBox>(*w, "Combo1")->setCurrentText(QStringLiteral("NSE"));
        w->Combo1_Click();
        ui().clearShown();
        return w;
    }
    qint64 deposits() { return count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D"), {{"D", day}}); }
    QString written() const { return QDir(const_cast<ReportingDaysTest*>(this)->s().programFolder()).filePath("C_MRG_TM_14062024_01.CSV"); }

    const QDate day = d("2024-06-14");
    const QString missing = QStringLiteral("No margin deposits for 14-06-2024: run Calc for it first");
};

TEST_P(ReportingDaysTest, ADayWithoutDepositsIsRefusedNamingItUnlessBuilt)
{
    auto w = open();
    auto* grid = control<ReportGrid>(*w, "Grid1");

    // No to the build: Show and the file are refused, nothing is calculated or written.
    for (const char* button : {"Command2", "Command7"}) {
        SCOPED_TRACE(button);
        ui().clearShown();
        ui().answer(Answer::No);
        control<QPushButton>(*w, button)->click();
        ASSERT_EQ(ui().questions.size(), 1u);
        EXPECT_EQ(ui().questions[0].text, missing + "\n\nBuild it now through Calc?");
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{missing, "Validate", Icon::Information}}));
        EXPECT_EQ(deposits(), 0);
        EXPECT_FALSE(QFile::exists(written()));
    }
    EXPECT_LE(grid->rows(), 1);
    control<QPushButton>(*w, "Command4")->click();  // the grid's Export: nothing shown
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("Margin_Details_14062024_01.xls")));

    // Without the right to calculate nothing is offered.
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{dmargin::kDailyMarginMenu, "01000"}});
    ui().clearShown();
    control<QPushButton>(*w, "Command7")->click();
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(messages(), QStringList{missing});

    // Yes: Calc fills the day, then the file is written; a second export asks nothing.
    s().gUserRights = std::make_shared<const UserRights>(UserRights::unrestricted());
    ui().clearShown();
    ui().answer(Answer::Yes);
    control<QPushButton>(*w, "Command7")->click();
    EXPECT_EQ(ui().progressStarts, 1);
    EXPECT_FALSE(ui().progressOpen);
    EXPECT_EQ(deposits(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("File Exported Successfully\n\n" + written() + "\n")) << messages()[0].toStdString();
    EXPECT_TRUE(QFile::exists(written()));
    ui().clearShown();
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    EXPECT_EQ(grid->rows(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportingDaysTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
