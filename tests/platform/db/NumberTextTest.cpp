#include <gtest/gtest.h>

#include "platform/db/numbers/NumberText.h"

using namespace tamvex;

TEST(NumberText, PlainAndOracleTexts)
{
    const struct {
        double v;
        const char* plain;
        const char* oracle;
    } cases[] = {
        {250.5, "250.5", "250.5"},
        {0.75, "0.75", ".75"},
        {-0.75, "-0.75", "-.75"},
        {1200, "1200", "1200"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {-12, "-12", "-12"},
        {0.1 + 0.2, "0.3", ".3"},
        {1.005, "1.005", "1.005"},
        {1e-7, "0.0000001", ".0000001"},
        {123456789012.345, "123456789012.345", "123456789012.345"},
        {1234567890.1234567, "1234567890.12346", "1234567890.12346"},  // 15 significant digits
        {1e20, "100000000000000000000", "100000000000000000000"},
        {-0.000123456789012345678, "-0.000123456789012346", "-.000123456789012346"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainNumberText(c.v), QString(c.plain)) << c.plain;
        EXPECT_EQ(oracleNumberText(c.v), QString(c.oracle)) << c.plain;
    }
}
