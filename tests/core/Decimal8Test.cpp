#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/rules/Postings.h"
#include "platform/db/numbers/Decimal8.h"

using namespace tamvex;

namespace {

Decimal8 D(const char* text) { return Decimal8::fromText(QString::fromLatin1(text)); }

// Figures of the gain, derivative and MTF statements: whole quantities times 4-decimal
// rates, averages and charges, each rounded once.
TEST(Decimal8, StatementFiguresRoundOnceHalfAwayFromZero)
{
    const auto away = Rounding::HalfAwayFromZero;
    const auto even = Rounding::HalfEven;
    const struct {
        const char* what;
        Decimal8 value;
        int places;
        Rounding rounding;
        const char* shown;
    } cases[] = {
        {"60 x the rounded 100.0833", Decimal8(60) * D("100.0833"), 2, away, "6005.00"},
        {"B1 @10.0050", D("10.0050"), 2, away, "10.01"},
        {"... the same half to even", D("10.0050"), 2, even, "10.00"},
        {"P/L long 12.0100 - 10.0050", D("12.0100") - D("10.0050"), 2, away, "2.01"},
        {"... the same half to even", D("12.0100") - D("10.0050"), 2, even, "2.00"},
        {"B1 @2.6750", D("2.6750"), 2, away, "2.68"},
        {"P/L short 3.00 - 2.675", D("3.0000") - D("2.6750"), 2, away, "0.33"},
        {"PL 1234.565", D("1234.565"), 2, away, "1234.57"},
        {"PL -0.005", D("-0.005"), 2, away, "-0.01"},
        {"PL 0.004", D("0.004"), 2, away, "0.00"},
        {"F&O B75 @13.3334", Decimal8(75) * D("13.3334"), 2, away, "1000.01"},
        {"NN jobbing average 6005 / 60", (Decimal8(10) * D("100") + Decimal8(20) * D("101") + Decimal8(30) * D("99.50"))
                                             .dividedBy(Decimal8(60), 4),
         4, away, "100.0833"},
        {"NN average 20.0001 / 2", (D("10.0001") + D("10.0000")).dividedBy(Decimal8(2), 4), 4, away, "10.0001"},
        {"... the same half to even", (D("10.0001") + D("10.0000")).dividedBy(Decimal8(2), 4, even), 4, away, "10.0000"},
        {"40@100 + 60@110 average", (Decimal8(40) * D("100") + Decimal8(60) * D("110")).dividedBy(Decimal8(100), 2), 2,
         away, "106.00"},
        {"100@50 at close 45.50", Decimal8(100) * D("45.50") - Decimal8(100) * D("50"), 2, away, "-450.00"},
        {"two charges of 0.004", D("0.004") + D("0.004"), 2, away, "0.01"},
        {"currency 2 @83.1234 x 1000", Decimal8(2) * D("83.1234") * Decimal8(1000), 4, away, "166246.8000"},
        {"... its rate", (Decimal8(2) * D("83.1234") * Decimal8(1000)).dividedBy(Decimal8(2), 4), 4, away, "83123.4000"},
        {"net amount", D("10000.00") - D("100") - D("10") - D("2") - D("3.5") - D("0.1") - D("9.33") - D("9.33"), 2, away,
         "9865.74"},
        {"MTF margin value, VAR 23", Decimal8(100) * D("250.55") * (Decimal8(100) - Decimal8(23)) * D("0.01"), 2, away,
         "19292.35"},
        {"... VAR 30", Decimal8(100) * D("250.55") * (Decimal8(100) - Decimal8(30)) * D("0.01"), 2, away, "17538.50"},
        {"MTM", Decimal8(100) * D("250.55") - D("20000"), 2, away, "5055.00"},
        {"GST 18% of 101.25, half to even", D("101.25") * D("0.18"), 2, even, "18.22"},
        {"... half away", D("101.25") * D("0.18"), 2, away, "18.23"},
        {"AVG to 5", D("1").dividedBy(Decimal8(3), 5), 5, away, "0.33333"},
        {"F&O quantity x price to 7 places", D("1.125") * D("10.0001"), 8, away, "11.25011250"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toText(c.places, c.rounding), QString(c.shown)) << c.what;

    EXPECT_EQ((Decimal8(60) * D("100.0833")).toText(), "6004.998");
    // Totals of the texts written: "10.25" and "0.25" make "10.5"; "1234.5" twice "2469".
    EXPECT_EQ((D("10.25") + D("0.25")).toText(), "10.5");
    EXPECT_EQ((D("1234.5") + D("1234.50")).toText(), "2469");
    EXPECT_EQ((D("-12.5") + D("0")).toText(), "-12.5");
    EXPECT_EQ(D(".75").toText(), "0.75");
    EXPECT_EQ(D("-0.00000001").toText(), "-0.00000001");
    EXPECT_EQ(D("+3.").toText(), "3");
}

// A double from the database is its decimal of 15 significant digits, rounded once.
TEST(Decimal8, DoublesReadAsTheirFifteenDigitDecimal)
{
    const auto away = Rounding::HalfAwayFromZero;
    const auto even = Rounding::HalfEven;
    const struct {
        double v;
        int places;
        Rounding rounding;
        const char* text;
    } cases[] = {
        {1.005, 2, away, "1.01"},  // stored as 1.00499999999999989...
        {2.675, 2, away, "2.68"},
        {-1.005, 2, away, "-1.01"},
        {0.004999999, 2, away, "0"},
        {0.1 + 0.2, 8, away, "0.3"},
        {1000.005, 2, away, "1000.01"},
        {75 * 13.3334, 2, away, "1000.01"},
        {60 * 100.0833, 2, away, "6005"},
        {2.665, 2, even, "2.66"},
        {2.675, 2, even, "2.68"},
        {0.125, 2, even, "0.12"},
        {-0.135, 2, even, "-0.14"},
        {1234.5, 0, away, "1235"},
        {1234.5, 0, even, "1234"},
        {1e-9, 8, away, "0"},
        {5e-9, 8, away, "0.00000001"},
        {0.123456789012345, 8, away, "0.12345679"},
        {123456789012345.0, 2, away, "123456789012345"},
        {123456789012345000.0, 0, away, "123456789012345000"},
        {0, 2, away, "0"},
        {-0.0, 2, away, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal8::fromDouble(c.v, c.places, c.rounding).toText(), QString(c.text)) << c.v << " " << c.places;

    EXPECT_EQ(Decimal8::fromDouble(1234.565).toDouble(), 1234.565);
    EXPECT_EQ(Decimal8::fromDouble(0.1 + 0.2).toDouble(), 0.3);
    EXPECT_EQ(D("123456789.12345678").toDouble(), 123456789.12345678);
}

TEST(Decimal8, RefusesWhatItCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Decimal8::fromDouble(nan), std::range_error);
    EXPECT_THROW(Decimal8::fromDouble(-inf), std::range_error);
    EXPECT_THROW(Decimal8::fromDouble(1e18), std::range_error);
    EXPECT_THROW(Decimal8::fromDouble(-1e18), std::range_error);
    EXPECT_THROW(Decimal8::fromDouble(1.5, 9), std::range_error);
    for (const char* text : {"", "-", ".", "1e5", "1,000", " 1", "1.123456789", "1..2", "--1", "1000000000000000000"})
        EXPECT_THROW(D(text), std::range_error) << text;
    const Decimal8 big = D("999999999999999999.99999999");
    EXPECT_THROW(big + D("0.00000001"), std::range_error);
    EXPECT_THROW(-big - D("0.00000001"), std::range_error);
    EXPECT_THROW(big * Decimal8(2), std::range_error);
    EXPECT_THROW(big * big, std::range_error);
    EXPECT_THROW(big.dividedBy(D("0.5"), 2), std::range_error);
    EXPECT_THROW(big.dividedBy(Decimal8(), 2), std::domain_error);
    EXPECT_THROW(big.rounded(0), std::range_error);
    EXPECT_EQ(D("999999999999999999.994").rounded(2).toText(), "999999999999999999.99");
}

TEST(Decimal8, PostingsRoundToThePaisaAsSqlRoundDoes)
{
    const struct {
        double amount;
        double paisa;
    } cases[] = {
        {100.005, 100.01}, {1.005, 1.01},    {2.675, 2.68},  {0.004999999, 0}, {0.004, 0},
        {-0.005, -0.01},   {-1234.565, -1234.57}, {99.994, 99.99}, {1234.5, 1234.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toPaisa(c.amount), c.paisa) << c.amount;
        EXPECT_EQ(wholePaise(c.amount), qint64(std::llround(c.paisa * 100))) << c.amount;
    }
    // A half paisa below zero that rounds to nothing is a plain zero, never "-0.00".
    EXPECT_FALSE(std::signbit(toPaisa(-0.004)));
}

TEST(OracleCeil, CeilingOfTheFifteenDigitDecimal)
{
    const struct {
        double v;
        qint32 ceil;
    } cases[] = {
        {2.000001, 3},
        {-2.5, -2},
        {0.3 / 0.1, 3},  // 2.9999999999999996: whole but for the noise
        {5000.0 / 60.0, 84},
        {2500.0 / 60.0, 42},
        {1e-20, 1},
        {-1e-20, 0},
        {0, 0},
        {7, 7},
        {2147483647.0, 2147483647},
        {2147483646.5, 2147483647},
        {-2147483648.0, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(OracleCeil(c.v), c.ceil) << c.v;
    for (const double v : {2147483647.5, -2147483649.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
        EXPECT_THROW(OracleCeil(v), std::range_error) << v;
}

}  // namespace
