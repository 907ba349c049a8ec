#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/db/Db.h"

using namespace tamvex;

namespace {

Row oneRow(const QVariant& v)
{
    return Row(std::make_shared<const QStringList>(QStringList{"VAL"}), {v});
}

}  // namespace

TEST(Row, TextOfEachValueKind)
{
    struct Case {
        QVariant value;
        const char* text;
    };
    const Case cases[] = {
        {QVariant(), ""},
        {QVariant(QString("abc")), "abc"},
        {QVariant(qint64(42)), "42"},
        {QVariant(qint64(-9007199254740993LL)), "-9007199254740993"},
        {QVariant(1250.5), "1250.5"},
        {QVariant(1250.0), "1250"},
        {QVariant(-0.5), "-0.5"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(1e15), "1000000000000000"},
        {QVariant(123456789.12), "123456789.12"},
        {QVariant(0.0001), "0.0001"},
        {QVariant(-0.0), "0"},
        {QVariant(QDate(2024, 1, 5)), "2024-01-05"},
    };
    for (const Case& c : cases) EXPECT_EQ(oneRow(c.value).text(0).toStdString(), std::string(c.text)) << c.text;
}

// Amounts of up to six decimals take a path of their own; its text must be the decimal itself,
// and any other number keeps fifteen significant digits.
TEST(Row, TextOfDecimalsAndOtherNumbers)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.000001, "0.000001"},          {999999999.999999, "999999999.999999"}, {-123.45, "-123.45"},
        {0.1234567, "0.1234567"},        {123456789.1234567, "123456789.123457"}, {999999999.9999999, "1000000000"},
        {1e-7, "0.0000001"},             {2.5e-7, "0.00000025"},                  {1e9, "1000000000"},
        {1234567890.5, "1234567890.5"},  {1.0 / 3.0, "0.333333333333333"},        {-2.0 / 3.0, "-0.666666666666667"},
    };
    for (const Case& c : cases) EXPECT_EQ(oneRow(c.value).text(0).toStdString(), std::string(c.text)) << c.text;

    // Every decimal of whole millionths below 10^9, whatever arithmetic made its double.
    quint64 state = 88172645463325252ull;
    for (int i = 0; i < 50000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const qint64 millionths = qint64(state % 1000000000000000ull) >> (state % 40);
        const double value = (state & 1 ? -1.0 : 1.0) * (double(millionths) / 1e6);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.6f", value);
        std::string text(expected);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        if (text == "-0") text = "0";
        ASSERT_EQ(oneRow(value).text(0).toStdString(), text) << millionths;
        ASSERT_EQ(oneRow(value * 100.0 / 100.0).text(0).toStdString(), text) << millionths;
    }
}

TEST(Row, NumbersAndDatesFromTextOrNull)
{
    EXPECT_EQ(oneRow(QString("42")).i64(0), 42);
    EXPECT_EQ(oneRow(QString(" 42 ")).i64(0), 42);
    EXPECT_EQ(oneRow(1250.0).i64(0), 1250);
    EXPECT_DOUBLE_EQ(oneRow(QString("12.5")).num(0), 12.5);
    EXPECT_DOUBLE_EQ(oneRow(qint64(7)).num(0), 7.0);
    EXPECT_EQ(oneRow(QVariant()).i64(0), 0);
    EXPECT_EQ(oneRow(QVariant()).num(0), 0);
    EXPECT_TRUE(oneRow(QVariant()).isNull(0));
    EXPECT_FALSE(oneRow(QVariant()).date(0).isValid());
    EXPECT_EQ(oneRow(QDate(2024, 2, 29)).date(0), QDate(2024, 2, 29));
}

// SQLite's dates are text: the date of its first ten characters, or none when they are not one.
TEST(Row, DateOfText)
{
    struct Case {
        const char* text;
        QDate date;
    };
    const Case cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)}, {"2024-12-31 23:59:59", QDate(2024, 12, 31)}, {"2023-02-29", QDate()},
        {"2024-13-01", QDate()},                       {"24-01-2024", QDate()},
        {"2024-01-0x", QDate()},            {"2024/01/05", QDate()},                      {"", QDate()},
    };
    for (const Case& c : cases) EXPECT_EQ(oneRow(QString(c.text)).date(0), c.date) << c.text;
}

TEST(Row, ColumnsByNameIgnoreCase)
{
    const Row r(std::make_shared<const QStringList>(QStringList{"CODE", "Amount"}), {QString("A1"), 10.5});
    EXPECT_EQ(r.indexOf("code"), 0);
    EXPECT_EQ(r.indexOf("AMOUNT"), 1);
    EXPECT_EQ(r.indexOf("NOPE"), -1);
    EXPECT_EQ(r.text("Code"), "A1");
    EXPECT_DOUBLE_EQ(r.num("amount"), 10.5);
    EXPECT_THROW(r.text("NOPE"), DbError);
    EXPECT_THROW(r.value(2), DbError);
}
