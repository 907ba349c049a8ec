#include <gtest/gtest.h>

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
    EXPECT_EQ(oneRow(QString("2024-02-29")).date(0), QDate(2024, 2, 29));
    EXPECT_EQ(oneRow(QDate(2024, 2, 29)).date(0), QDate(2024, 2, 29));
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
