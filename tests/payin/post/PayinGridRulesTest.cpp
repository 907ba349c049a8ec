#include <gtest/gtest.h>

#include "payin/payin_post/PayinGridRules.h"

namespace tamvex::test {
namespace {

TEST(PayinGridRules, LeavingTrfBal)
{
    struct Case {
        const char* sett;
        const char* trf;
        const char* rate;
        const char* wantTrf;
        const char* wantValue;
    };
    const std::vector<Case> cases{
        {"100", "100.00", "12.5", "100.00", "1250.00"},  // equal stays
        {"100", "101", "12.5", "0", "0.00"},             // one more than owed
        {"100", "-5", "12.5", "0", "0.00"},              // negative
        {"100", "abc", "12.5", "abc", "0.00"},           // no number: stays, valued 0
        {" 40", " 12.5x", "3", " 12.5x", "37.50"},       // the number at the start
        {"", "", "", "", "0.00"},
    };
    for (const Case& c : cases) {
        const auto r = payin_post::leaveTrfBal(c.sett, c.trf, c.rate);
        EXPECT_EQ(r.trfBal, c.wantTrf) << c.trf;
        EXPECT_EQ(r.valuation, c.wantValue) << c.trf;
    }
}

}  // namespace
}  // namespace tamvex::test
