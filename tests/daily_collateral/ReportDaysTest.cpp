// Show and Export of the daily report want the final rows of every day from the Date to the
// To date: a day without them is named with the run that fills it and nothing is shown or
// written; on Yes, Calc builds the missing days first (and only those); without the right
// to calculate the run is refused without asking; on both engines.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "DailyFixture.h"
#include "ScreenControls.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/screens/ReportScreen.h"
#include "platform/ui/ReportGrid.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::ReportRow;
using tamvex::test::screenFileBytes;
using tamvex::test::screenWidget;

namespace {

// The assembly's last step as a stand-in: one client's final row of the Calc's date.
class FinalRowStandIn : public ReportAssembly {
public:
    explicit FinalRowStandIn(std::vector<QDate>& built) : built_(built) {}
    void finalRows(CalcRun& run) override
    {
        built_.push_back(run.reportDate());
        run.session.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, PAR_CODE, UCC_CODE, EXCH, ACTYPE, CMPAN, TMPAN, CLPAN, A10)"
                                             " VALUES (:D, 'B1', 'B1', 'CM', 'C', 'AAACM1234K', 'AAACM1234K', 'ABCDE1234F', 250)")
                                  .arg(run.session.table(QString::fromLatin1(kEnDailyReportFinal.name))),
                              {{QStringLiteral("D"), run.reportDate()}});
    }

private:
    std::vector<QDate>& built_;
};

class DailyReportDays : public tamvex::test::DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        ensureTable(db(), "SYSADM", kHoldPara);
        db().exec("INSERT INTO SYSADM.HOLD_PARA (MEM_PANNO) VALUES ('AAACM1234K')");
        ReportRow c1("C1", "CM", {{10, 1500.5}, {52, "NON MTF"}});
        c1.cmpan = c1.tmpan = "AAACM1234K";
        finalRow(kMonday, c1);
        for (const QDate& d : {kMonday, kTuesday, kWednesday}) tamvex::test::calcPrerequisites(s(), db(), d);
    }
    std::unique_ptr<DailyReportScreen> open()
    {
        std::unique_ptr<DailyReportScreen> w(qobject_cast<DailyReportScreen*>(openReportDailyN(s(), nullptr)));
        if (!w) throw std::logic_error("no screen");
        w->chainSteps = [this] {
            return ChainSteps(std::make_unique<StagingCollectors>(), std::make_unique<FinalRowStandIn>(built_),
                              std::make_unique<SegmentAllocation>());
        };
        ui().clearShown();
        return w;
    }
    static void period(QWidget* w, const char* from, const char* to)
    {
        screenWidget<QLineEdit>(w, "Text1")->setText(QString::fromLatin1(from));
        screenWidget<QLineEdit>(w, "Text2")->setText(QString::fromLatin1(to));
    }
    static void click(QWidget* w, const char* button) { screenWidget<QPushButton>(w, button)->click(); }
    QString file(const char* day) const
    {
        return const_cast<DailyReportDays*>(this)->s().programFolder() + "/AAACM1234K_Collat_Details_" + day + "_01.csv";
    }
    qint64 finalRows() { return count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REPORT_FINAL"); }

    const QDate kMonday{2024, 6, 3}, kTuesday{2024, 6, 4}, kWednesday{2024, 6, 5};
    std::vector<QDate> built_;
};

TEST_P(DailyReportDays, AMissingDayIsNamedAndNothingIsShownOrWritten)
{
    auto w = open();
    ReportGrid* grid = screenWidget<ReportGrid>(w.get(), "Grid1");
    const QString text = "No daily collateral report for 04-06-2024, 05-06-2024: run Calc for them first";

    // No to the build: refused, the grid keeps only its captions, Export has nothing shown.
    period(w.get(), "03-06-2024", "05-06-2024");
    ui().answer(Answer::No);
    click(w.get(), "Command5");
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, text + "\n\nBuild them now through Calc?");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{text, "Validate", Icon::Information}}));
    EXPECT_EQ(grid->rows(), 1);
    click(w.get(), "Command6");
    EXPECT_EQ(ui().messageTexts().last(), "Nothing is shown yet: press Show before Export.");
    EXPECT_FALSE(QFile::exists(file("05062024")));
    EXPECT_TRUE(built_.empty());

    // A day shown complete whose rows went before Export: the Export is refused naming it.
    period(w.get(), "03-06-2024", "03-06-2024");
    click(w.get(), "Command5");
    EXPECT_EQ(grid->rows(), 2);
    db().exec("DELETE FROM SYSADM.EN_DAILY_REPORT_FINAL");
    ui().clearShown();
    ui().answer(Answer::No);
    click(w.get(), "Command6");
    EXPECT_EQ(ui().messageTexts(), QStringList{"No daily collateral report for 03-06-2024: run Calc for it first"});
    EXPECT_FALSE(QFile::exists(file("03062024")));
    EXPECT_EQ(finalRows(), 0);

    // Without the right to calculate nothing is offered.
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{"dal_rep", "01000"}});
    ui().clearShown();
    click(w.get(), "Command5");
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(ui().messageTexts(), QStringList{"No daily collateral report for 03-06-2024: run Calc for it first"});
    EXPECT_TRUE(built_.empty());
}

TEST_P(DailyReportDays, YesBuildsTheMissingDaysThenShowsAndExports)
{
    auto w = open();
    period(w.get(), "03-06-2024", "05-06-2024");
    ui().answer(Answer::Yes);
    click(w.get(), "Command5");
    // Only the missing days, one Calc each, under a progress.
    EXPECT_EQ(built_, (std::vector<QDate>{kTuesday, kWednesday}));
    EXPECT_EQ(ui().progressStarts, 1);
    EXPECT_EQ(ui().progressDone, 2);
    EXPECT_FALSE(ui().progressOpen);
    EXPECT_EQ(finalRows(), 3);
    EXPECT_EQ(ui().questions.size(), 1u);
    EXPECT_TRUE(ui().messages.empty());
    ReportGrid* grid = screenWidget<ReportGrid>(w.get(), "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 9), "C1");
    ui().clearShown();
    click(w.get(), "Command6");
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + file("05062024")});
    EXPECT_TRUE(screenFileBytes(file("05062024")).contains(",C1,")) << screenFileBytes(file("05062024")).toStdString();

    // A complete period asks nothing and builds nothing again.
    built_.clear();
    QFile::remove(file("05062024"));
    ui().clearShown();
    click(w.get(), "Command5");
    click(w.get(), "Command6");
    EXPECT_TRUE(built_.empty());
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + file("05062024")});
}

TAMVEX_ON_ENGINES(DailyReportDays);

}  // namespace
