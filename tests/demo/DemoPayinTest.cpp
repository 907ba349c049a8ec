// The pay-in screen on the demo firm as a new user finds it: it opens on the last NSE
// settlement with its receipt dates, Show lists the settlement's pay-in with its valuation, and
// the instruction reports list it.
// On both engines.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "demo/DemoData.h"
#include "demo/DemoSession.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "payin/payin_edit/PayinEditHooks.h"
#include "payin/payin_reports/PayinReports.h"
#include "platform/db/Db.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/Report.h"
#include "support/Engines.h"

#include <QLineEdit>

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class DemoPayin : public DbTest {};

TEST_P(DemoPayin, ShowListsTheLastSettlementsPayin)
{
    createDemoData(db(), test::demoOptions(40, 2000));
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);
    payin::payinEditHooks() = {};
    auto* w = new payin::PayinEditExp(*s);
    EXPECT_EQ(w->settNo(), db().scalar("SELECT SETTNO FROM SYSADM.SETTFILE WHERE SETTNO LIKE 'NN%' AND PERIODFROM = :D",
                                       {{"D", test::kDemoLastDay}})
                               .toString());
    EXPECT_GT(w->FP1->rows(), 2);  // receipt dates of open unpaid stock
    w->Command2_Click();
    ASSERT_FALSE(s.ui().messages.empty());
    EXPECT_EQ(s.ui().messages.back().text, " Process Completed Successfully");
    EXPECT_GT(w->Grid1->rows(), 2);
    EXPECT_NE(w->Text14->text(), "0.00");  // the demo's allocated rows are valued
    // The instruction reports list them: the clients' own demat accounts are no beneficiary accounts.
    for (const bool consolidate : {false, true}) {
        const payin_reports::PayinReportOptions o{.settNo = w->settNo(), .execDate = test::kDemoToday, .consolidate = consolidate};
        EXPECT_FALSE(payin_reports::ShowSTTRep(*s, o).rows().empty()) << consolidate;
    }
    delete w;
}

TAMVEX_ON_ENGINES(DemoPayin);

}  // namespace
