// The demo firm on the day it is made: the limit message sample file imports for its day, and
// the up/down report of the day, with the clearing date the screen proposes, lists clients
// and charges. On both engines.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "demo/DemoFirm.h"
#include "demo/DemoFixture.h"
#include "demo/DemoSession.h"
#include "exchange_files/limits/LimitMessage.h"
#include "exchange_files/updown/UpDown.h"
#include "support/Engines.h"

using namespace tamvex;

namespace {

class UpDownDemo : public test::DbTest {};

TEST_P(UpDownDemo, BothScreensShowTheDemoDay)
{
    QTemporaryDir dir;
    const QString samples = dir.filePath("samples");
    createDemoFirm(db(), source().info(), test::demoOptions(40, 4000), samples);
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);
    const QString day = test::kDemoToday.toString("dd-MM-yyyy");
    const QString clr = updown::clrDateFor(*s, test::kDemoToday).toString("dd-MM-yyyy");
    const std::optional<updown::UpDownSheet> sheet = updown::showUpDown(*s, {day, clr, false, {}, {}});
    ASSERT_TRUE(sheet) << s.ui().messageTexts().join("\n").toStdString();
    EXPECT_GE(sheet->listed, 5);
    EXPECT_TRUE(updown::showUpDown(*s, {day, clr, true, {}, {}}));
    const limits::LimitImportResult r = limits::importLimitMessage(
        *s, {"CM", day, samples + "/CMMrgnDtlsLevel3_CM_M50001_" + test::kDemoToday.toString("ddMMyyyy") + ".csv"});
    EXPECT_EQ(r.status, kit::ImportStatus::Imported) << s.ui().messageTexts().join("\n").toStdString();
    EXPECT_GT(r.rows, 0);
}

TAMVEX_ON_ENGINES(UpDownDemo);

}  // namespace
