// The amount in words of the masters, blanks included.
#include <gtest/gtest.h>

#include "core/rules/AmountInWords.h"

namespace tamvex::test {
namespace {

TEST(AmountInWords, ReadsIndianGroupsWithTheirBlanks)
{
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"1234567.89", " TWELVE LAKH THIRTY FOUR THOUSAND FIVE HUNDRED SIXTY SEVEN AND EIGHTY NINE PAISA  ONLY "},
        {"0.50", " AND FIFTY PAISA  ONLY "},
        {"10000000.00", " ONE CRORE ONLY "},
        {"1500000000.00", "ONE ARAB FIFTY CRORE ONLY "},
        {"99.00", " NINTY NINE ONLY "},
        {"1000", " ONE THOUSAND ONLY "},
        {"0.00", " ONLY "},
    };
    for (const auto& c : cases) EXPECT_EQ(getstr(QString::fromLatin1(c.amount)), QString::fromLatin1(c.words)) << c.amount;
}

}  // namespace
}  // namespace tamvex::test
