// GST invoice serials on the demo firm: the numbering runs a user makes over the month leave
// each financial year and state with serials 1, 2, 3... and no gap, whatever the demo's rows
// carried from before.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DemoFixture.h"
#include "demo/DemoFirm.h"
#include "demo/DemoSession.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingOptions.h"
#include "platform/db/Db.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class DemoGstSerials : public DbTest {
protected:
    // "year state" -> the serials its numbers carry in the ledger and the register.
    std::map<QString, std::set<qint64>> serials()
    {
        std::map<QString, std::set<qint64>> out;
        const QString given = "SELECT DISTINCT GSTBILLNO, NVL(DEALING_STATECD, '*'), VALUE_DATE FROM SYSADM.PARTYTRN"
                              " WHERE GSTBILLNO IS NOT NULL";
        for (const Row& r : db().rows(given))
            out[QString("%1 %2").arg(gst::gstFinancialYear(r.date(2))).arg(r.text(1))].insert(gst::gstTrailingSerial(r.text(0)));
        for (const Row& r : db().rows("SELECT FINYEAR, STATECD, SERIAL FROM SYSADM.GST_INVOICE_NO"))
            out[QString("%1 %2").arg(r.text(0), r.text(1))].insert(r.i64(2));
        return out;
    }
};

TEST_P(DemoGstSerials, TheMonthsNumberingLeavesNoGapInAnyStatesSeries)
{
    createDemoFirm(db(), source().info(), test::demoOptions(60, 3000), QString());
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);
    using T = gst::GstPostingType;
    for (const auto& [type, scheme] : {std::pair{T::Combine, ""}, std::pair{T::Other, "OTH"}, std::pair{T::Separate, "DEMAT"}}) {
        gst::GstNumberingOptions o;
        o.type = type;
        o.from = test::kDemoToday.addDays(1 - test::kDemoToday.day());
        o.to = test::kDemoToday;
        if (*scheme) gst::SCHEME(o.scheme, type, QString::fromLatin1(scheme));
        gst::runGstUpdate(*s, o);
    }
    const auto numbered = serials();
    ASSERT_FALSE(numbered.empty());
    for (const auto& [yearState, given] : numbered) {
        std::set<qint64> whole;
        for (qint64 n = 1; n <= *given.rbegin(); ++n) whole.insert(n);
        EXPECT_EQ(given, whole) << yearState.toStdString();
    }
}

TAMVEX_ON_ENGINES(DemoGstSerials);

}  // namespace
