#include <gtest/gtest.h>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/schema/OwnTable.h"

namespace tamvex::kit {
namespace {

const FieldPlace kPlace = FieldPlace::ofLine(QStringLiteral("/tmp/x/C_MG02.csv"), 7);

struct NumberCase {
    const char* text;
    FieldSpec rule;
    std::optional<double> value;  // nullopt with `refused`: a blank
    bool refused = false;
};

TEST(ImportFieldsTest, NumbersAreReadStrictlyToTheirColumn)
{
    const FieldSpec amount = amountField(QStringLiteral("Margin"), 14, 2);
    const NumberCase cases[] = {
        {"300.25", amount, 300.25},
        {" -5 ", amount, -5},
        {"+.75", amount, 0.75},
        {"3.", amount, 3},
        {"0.005", amount, 0.01},          // rounded half away to the column's scale
        {"-0.005", amount, -0.01},
        {"9.999", amount, 10},
        {"-0.001", amount, 0},
        {"", amount, std::nullopt},
        {"", amount.needed(), std::nullopt, true},
        {"999999999999.99", amount, 999999999999.99},
        {"1000000000000", amount, std::nullopt, true},   // 13 digits before the point in (14,2)
        {"999999999999.995", amount, std::nullopt, true}, // rounds past the column
        {"12345678901234567890", amount, std::nullopt, true},
        {"1,234.50", amount, std::nullopt, true},
        {"1,234.50", amount.withThousands(), 1234.5},
        {"12,34.50", amount.withThousands(), std::nullopt, true},
        {"1,2345", amount.withThousands(), std::nullopt, true},
        {"1234,", amount.withThousands(), std::nullopt, true},
        {"NaN", amount, std::nullopt, true},
        {"inf", amount, std::nullopt, true},
        {"-Infinity", amount, std::nullopt, true},
        {"0x10", amount, std::nullopt, true},
        {"1.2.3", amount, std::nullopt, true},
        {"1e5", amount, std::nullopt, true},
        {"1.5E+3", amount.withExponent(), 1500},
        {"25E-3", amount.withExponent(), 0.03},
        {"1e309", amount.withExponent(), std::nullopt, true},
        {"-", amount, std::nullopt, true},
        {".", amount, std::nullopt, true},
        {"1 000", amount, std::nullopt, true},
        {"0", amount.abovePositive(), std::nullopt, true},
        {"-5", amount.abovePositive(), std::nullopt, true},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const auto v = readNumber(kPlace, c.rule, QString::fromLatin1(c.text));
            EXPECT_FALSE(c.refused);
            ASSERT_EQ(v.has_value(), c.value.has_value());
            if (v) EXPECT_EQ(*v, *c.value);
        } catch (const FieldRefusal& e) {
            EXPECT_TRUE(c.refused) << e.text().toStdString();
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("C_MG02.csv, line 7, Margin: "))) << e.text().toStdString();
        }
    }
}

TEST(ImportFieldsTest, IntegersDatesCodesAndTexts)
{
    const FieldSpec qty = integerField(QStringLiteral("Quantity"), 9);
    EXPECT_EQ(readInteger(kPlace, qty, u"150"), 150);
    EXPECT_EQ(readInteger(kPlace, qty, u"-7"), -7);
    for (const char* bad : {"1.5", "1e3", "1234567890", "0x1", "NaN", "1,000"})
        EXPECT_THROW(readInteger(kPlace, qty, QString::fromLatin1(bad)), FieldRefusal) << bad;

    const FieldSpec date = dateField(QStringLiteral("Trade Date"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd-MMM-yyyy")});
    EXPECT_EQ(readDate(kPlace, date, u"15-06-2024"), QDate(2024, 6, 15));
    EXPECT_EQ(readDate(kPlace, date, u"15-Jun-2024"), QDate(2024, 6, 15));
    EXPECT_TRUE(readDate(kPlace, date, u" ").isNull());
    for (const char* bad : {"31-02-2024", "32-01-2024", "00-00-0000", "2024-06-15", "15/06/2024", "5-6-2024x"})
        EXPECT_THROW(readDate(kPlace, date, QString::fromLatin1(bad)), FieldRefusal) << bad;

    const FieldSpec client = codeField(QStringLiteral("Client Code"), 10).key().upperCased();
    EXPECT_EQ(readText(kPlace, client, u" ab12 "), QStringLiteral("AB12"));
    try {
        readText(kPlace, client, u"  ");
        ADD_FAILURE();
    } catch (const FieldRefusal& e) {
        EXPECT_EQ(e.text(), QStringLiteral("C_MG02.csv, line 7, Client Code: is blank"));
    }
    try {
        readText(kPlace, textField(QStringLiteral("Narration"), 50), QString(10 * 1024 * 1024, QLatin1Char('y')));
        ADD_FAILURE();
    } catch (const FieldRefusal& e) {
        EXPECT_EQ(e.text(), QStringLiteral("C_MG02.csv, line 7, Narration: \"%1...\" is longer than 50 characters")
                                .arg(QString(40, QLatin1Char('y'))));
    }
    const FieldPlace cell = FieldPlace::ofCell(QStringLiteral("conc.xlsx"), QStringLiteral("Sheet1"), 3, 4);
    EXPECT_EQ(cell.text(), QStringLiteral("conc.xlsx, sheet Sheet1, cell D3"));
}

TEST(ImportFieldsTest, ColumnsGiveTheirWidthPrecisionAndScale)
{
    const OwnTable table{"T", "WDATE DATE, TM VARCHAR2(20), DEPOSIT NUMBER(14,2), QTY NUMBER(9), RATE NUMBER"};
    EXPECT_EQ(columnField(table, "TM", "TM").width, 20);
    const FieldSpec deposit = columnField(table, "DEPOSIT", "Deposit");
    EXPECT_EQ(deposit.kind, FieldKind::Number);
    EXPECT_EQ(deposit.precision, 14);
    EXPECT_EQ(deposit.scale, 2);
    EXPECT_EQ(columnField(table, "QTY", "Qty").kind, FieldKind::Integer);
    EXPECT_EQ(columnField(table, "RATE", "Rate").scale, 6);
    EXPECT_EQ(columnField(table, "WDATE", "Date").kind, FieldKind::Date);
}

TEST(ImportFieldsTest, CsvLinesReadQuotesAsRfc4180)
{
    EXPECT_EQ(csvFields(kPlace, u"a,\"b,c\",\"say \"\"hi\"\"\",,"), (QStringList{"a", "b,c", "say \"hi\"", "", ""}));
    EXPECT_EQ(csvFields(kPlace, u""), QStringList{""});
    EXPECT_EQ(csvFields(kPlace, u"5\" pipe,2"), (QStringList{"5\" pipe", "2"}));
    EXPECT_THROW(csvFields(kPlace, u"a,\"open"), FieldRefusal);
    EXPECT_THROW(csvFields(kPlace, u"\"a\"b,c"), FieldRefusal);

    const FieldLine line(kPlace, csvFields(kPlace, u"A1,1,234.50"));
    try {
        line.needExactly(2);
        ADD_FAILURE();
    } catch (const FieldRefusal& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("line 7: the line has 3 fields where its layout has 2"))) << e.text().toStdString();
    }
    EXPECT_THROW(line.amount(5, amountField(QStringLiteral("Total"))), FieldRefusal);
    EXPECT_EQ(noDataLinesText(QStringLiteral("/a/b/C_MG02.csv")), QStringLiteral("C_MG02.csv has no data lines: nothing was imported"));
}

TEST(ImportFieldsTest, LayoutsThatTakeMoreFieldsCatchASplitNumber)
{
    const FieldSpec margin = amountField(QStringLiteral("Margin"));
    const FieldLine split(kPlace, plainFields(u"A1,1,234.50,X", QLatin1Char(',')));
    EXPECT_THROW(split.refuseSplitNumber(2, margin), FieldRefusal);
    EXPECT_NO_THROW(split.refuseSplitNumber(2, margin, 4));  // no longer than its layout
    EXPECT_NO_THROW(split.refuseSplitNumber(2, margin.withThousands()));
    EXPECT_NO_THROW(FieldLine(kPlace, plainFields(u"A1,1,23.50", QLatin1Char(','))).refuseSplitNumber(2, margin));

    EXPECT_THROW(FieldLine(kPlace, plainFields(u"A1", QLatin1Char(','))).needLayout(2), FieldRefusal);
}

// A layout whose extra fields are ignored: a field more passes, whatever it holds, unless a
// number field read with the one after it spells a number written "1,234.50".
TEST(ImportFieldsTest, FieldsPastTheLayoutAreIgnoredButASplitNumberIsNot)
{
    const FieldSpec qty = integerField(QStringLiteral("Qty"));
    const FieldSpec value = amountField(QStringLiteral("Value"));
    struct Case {
        const char16_t* line;
        bool refused;
    } cases[] = {
        {u"A1,5,7.25", false},
        {u"A1,5,7.25,REMARK", false},
        {u"A1,5,7.25,9", false},
        {u"A1,5,7.25,,", false},
        {u"A1,1,234,7.25", true},       // the quantity "1,234"
        {u"A1,5,1,234.50", true},       // the last field "1,234.50"
        {u"A1,-12,345.5,7.25", true},
        {u"A1,0,250.00,REMARK", false},  // "0,250.00" is no number written with a comma
        {u"A1,1,234", false},           // no longer than the layout: "1" and "234" as they stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        const FieldLine f(kPlace, plainFields(QStringView(c.line), QLatin1Char(',')));
        bool refused = false;
        try {
            f.needLayout(3);
            f.integer(2, qty);
            f.amount(3, value);
        } catch (const FieldRefusal& e) {
            refused = true;
            if (c.refused) EXPECT_TRUE(e.text().contains(QStringLiteral("thousands comma"))) << e.text().toStdString();
        }
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(ImportFieldsTest, CountsAndTheFileNamedInErrors)
{
    EXPECT_EQ(countsText(1, 1), QStringLiteral("1 line read, 1 row stored"));
    FileCounts c{.lines = 9, .rows = 2};
    for (qint64 line : {2, 3, 5, 7, 8, 9, 10}) c.skip(line);
    EXPECT_EQ(storedCountText(c), QStringLiteral("\n9 lines read, 2 rows stored, 7 skipped (lines 2, 3, 5, 7, 8, ...)."));
    EXPECT_EQ(countsText(3, 2, {4}), QStringLiteral("3 lines read, 2 rows stored, 1 skipped (line 4)"));

    EXPECT_EQ(namingFile(QStringLiteral("/x/in.csv"), QStringLiteral("Line 3: the line holds a NUL byte")),
              QStringLiteral("in.csv, line 3: the line holds a NUL byte"));
    EXPECT_EQ(namingFile(QStringLiteral("/x/in.csv"), QStringLiteral("in.csv, line 3, Margin: is blank")),
              QStringLiteral("in.csv, line 3, Margin: is blank"));
    EXPECT_EQ(namingFile(QStringLiteral("/x/in.csv"), QStringLiteral("the heading is missing")),
              QStringLiteral("in.csv: the heading is missing"));
}

}  // namespace
}  // namespace tamvex::kit
