// The "Holding Statement" option of the Export Reports screen offscreen: the boxes become
// the run's options, Text1 shows the from date again afterwards, and the closing or
// refusal message is shown once.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "HoldingFixture.h"
#include "core/shell/rights/MenuRights.h"
#include "weekly/exports/ExportReportsScreen.h"
#include "weekly/holding/HoldingExport.h"

namespace tamvex::test {
namespace {

class HoldingScreen : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        newSystemLedger();
        s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"payinholdexp", "01111"}});
        holding::registerHoldingStatementExport();
    }
    void TearDown() override
    {
        screen_.reset();
        exports::setHoldingStatementExport({});
        HoldingTest::TearDown();
    }
    exports::Reports& open()
    {
        screen_.reset(static_cast<exports::Reports*>(exports::openExportReports(s(), nullptr)));
        if (!screen_) throw std::logic_error("the screen did not open");
        return *screen_;
    }
    std::unique_ptr<exports::Reports> screen_;
};

TEST_P(HoldingScreen, ExportRunsTheChosenLayoutOverThePeriod)
{
    exports::Reports& r = open();
    const auto o = options();
    r.Text8->setText(o.params.proCode);
    r.Text11->setText(o.params.nNpool);
    r.Text14->setText(o.params.bNpool);
    r.Text22->setText(o.params.memPanNo);
    r.Option8->setChecked(true);
    r.Option3->setChecked(true);
    r.Check6->setChecked(true);
    r.Text1->setText("01-04-2024");
    r.Text2->setText("03-04-2024");
    ui().clearShown();
    r.Command1->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    // The period's holding lines, under the file's heading.
    const qsizetype written = fileLines("AAACM1234K_HS_03042024_01.csv").size() - 1;
    EXPECT_EQ(ui().messages.back(),
              (Shown{QString("Successfully ExPorted %1\n\n%2 holding line(s) written in 2 files")
                         .arg(QDir::toNativeSeparators(path("AAACM1234K_HS_03042024_01.csv")))
                         .arg(written),
                     "Message", Icon::Information}));
    EXPECT_EQ(r.Text1->text(), "01-04-2024");
    EXPECT_EQ(fileLines("AAACM1234K_HS_03042024_01.csv").filter(",03-04-2024,").size(), 3);

    // Old system without its accounts: refused once, before any date.
    r.Option7->setChecked(true);
    ui().clearShown();
    r.Command1->click();
    EXPECT_EQ(ui().messages, std::vector<Shown>({Shown{"MemberAcNO is Missing", "Validate", Icon::Information}}));
    EXPECT_EQ(r.Text1->text(), "01-04-2024");
}

}  // namespace
TAMVEX_ON_ENGINES(HoldingScreen);
}  // namespace tamvex::test
