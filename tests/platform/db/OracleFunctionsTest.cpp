// The Oracle-compatible functions, checked against one table of cases on every engine.
//
// expect: exact text (Row::text), "=N" a number compared with num(), "<NULL>", or
// "<ERROR>" (the statement fails). In expr, {yyyy-MM-dd} is a bound QDate and :EMPTY a
// bound empty text (which binds as NULL).
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <iomanip>

#include "platform/db/Db.h"
#include "support/DecimalRounding.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

struct Case {
    const char* expr;
    const char* expect;
};

const Case kCases[] = {
    // NVL, NVL2
    {"NVL(NULL, 5)", "=5"},
    {"NVL(3, 5)", "=3"},
    {"NVL(NULL, 'x')", "x"},
    {"NVL('a', 'x')", "a"},
    {"NVL(:EMPTY, 'x')", "x"},
    {"NVL(CAST(NULL AS NUMERIC), CAST(NULL AS NUMERIC))", "<NULL>"},
    {"NVL2(CAST(NULL AS NUMERIC), 'a', 'b')", "b"},
    {"NVL2(1, 'a', 'b')", "a"},
    {"NVL2(:EMPTY, 'a', 'b')", "b"},
    // DECODE
    {"DECODE(2, 1, 'one', 2, 'two', 'other')", "two"},
    {"DECODE(3, 1, 'one', 2, 'two', 'other')", "other"},
    {"DECODE(3, 1, 'one', 2, 'two')", "<NULL>"},
    {"DECODE(CAST(NULL AS NUMERIC), 1, 'one', NULL, 'none', 'other')", "none"},
    {"DECODE(1, NULL, 'none', 'other')", "other"},
    {"DECODE('B', 'A', 'first', 'B', 'second')", "second"},
    {"DECODE(:EMPTY, 'A', 'first', NULL, 'empty')", "empty"},
    // TO_DATE
    {"TO_DATE('31-01-2024', 'DD-MM-YYYY')", "2024-01-31"},
    {"TO_DATE('31/01/2024', 'DD/MM/YYYY')", "2024-01-31"},
    {"TO_DATE('2024-01-31', 'YYYY-MM-DD')", "2024-01-31"},
    {"TO_DATE('20240131', 'YYYYMMDD')", "2024-01-31"},
    {"TO_DATE('31012024', 'DDMMYYYY')", "2024-01-31"},
    {"TO_DATE('31-JAN-2024', 'DD-MON-YYYY')", "2024-01-31"},
    {"TO_DATE('31-jan-2024', 'dd-mon-yyyy')", "2024-01-31"},
    {"TO_DATE('05-SEP-2023', 'DD-MON-YYYY')", "2023-09-05"},
    {"TO_DATE('15-JAN-24', 'DD-MON-YY')", "2024-01-15"},
    {"TO_DATE('15-01-24', 'DD-MM-YY')", "2024-01-15"},
    {"TO_DATE('15-01-95', 'DD-MM-YY')", "1995-01-15"},  // YY: 00-69 -> 20xx, 70-99 -> 19xx
    {"TO_DATE('1-1-2024', 'DD-MM-YYYY')", "2024-01-01"},
    {"TO_DATE('01/31/2024', 'MM/DD/YYYY')", "2024-01-31"},
    {"TO_DATE('31.01.2024', 'DD.MM.YYYY')", "2024-01-31"},
    {"TO_DATE('29-02-2024', 'DD-MM-YYYY')", "2024-02-29"},
    {"TO_DATE(NULL, 'DD-MM-YYYY')", "<NULL>"},
    {"TO_DATE(:EMPTY, 'DD-MM-YYYY')", "<NULL>"},
    {"TO_DATE('31-02-2024', 'DD-MM-YYYY')", "<ERROR>"},
    {"TO_DATE('29-02-2023', 'DD-MM-YYYY')", "<ERROR>"},
    {"TO_DATE('13/13/2024', 'MM/DD/YYYY')", "<ERROR>"},
    {"TO_DATE('31-XYZ-2024', 'DD-MON-YYYY')", "<ERROR>"},
    {"TO_DATE('abc', 'DD-MM-YYYY')", "<ERROR>"},
    {"TO_DATE('31-01-2024 10:00', 'DD-MM-YYYY')", "<ERROR>"},
    // TO_CHAR of a date (2024-01-05 is a Friday)
    {"TO_CHAR({2024-01-05}, 'DD-MM-YYYY')", "05-01-2024"},
    {"TO_CHAR({2024-01-05}, 'DD/MM/YYYY')", "05/01/2024"},
    {"TO_CHAR({2024-01-05}, 'YYYYMMDD')", "20240105"},
    {"TO_CHAR({2024-01-05}, 'YYYY-MM-DD')", "2024-01-05"},
    {"TO_CHAR({2024-01-05}, 'MM/DD/YYYY')", "01/05/2024"},
    {"TO_CHAR({2024-01-05}, 'DD.MM.YYYY')", "05.01.2024"},
    {"TO_CHAR({2024-01-05}, 'DD-MON-YYYY')", "05-JAN-2024"},
    {"TO_CHAR({2024-01-05}, 'DD-Mon-YY')", "05-Jan-24"},
    {"TO_CHAR({2024-01-05}, 'MONTH YYYY')", "JANUARY   2024"},
    {"TO_CHAR({2024-09-05}, 'MONTH')", "SEPTEMBER"},
    {"TO_CHAR({2024-05-05}, 'Month')", "May      "},
    {"TO_CHAR({2024-01-05}, 'FMMONTH YYYY')", "JANUARY 2024"},
    {"TO_CHAR({2024-01-05}, 'FMDD-MM-YYYY')", "5-1-2024"},  // FM holds until the next FM
    {"TO_CHAR({2024-01-05}, 'FMMonth DD')", "January 5"},
    {"TO_CHAR({2024-01-05}, 'DY')", "FRI"},
    {"TO_CHAR({2024-01-07}, 'Dy DD')", "Sun 07"},
    {"TO_CHAR({2024-01-05}, 'DD-MM-YYYY HH24:MI:SS')", "05-01-2024 00:00:00"},
    {"TO_CHAR({2024-12-31}, 'YY')", "24"},
    {"TO_CHAR(TO_DATE(NULL, 'DD-MM-YYYY'), 'DD-MM-YYYY')", "<NULL>"},
    // TO_CHAR of a number
    {"TO_CHAR(1250.5)", "1250.5"},
    {"TO_CHAR(1250)", "1250"},
    {"TO_CHAR(1250.50)", "1250.5"},
    {"TO_CHAR(-3.25)", "-3.25"},
    {"TO_CHAR(1250.5, '999999990.00')", "      1250.50"},
    {"TO_CHAR(-1250.5, '999999990.00')", "     -1250.50"},
    {"TO_CHAR(0, '999999990.00')", "         0.00"},
    {"TO_CHAR(0.5, '990.99')", "   0.50"},
    {"TO_CHAR(0.5, '999.99')", "    .50"},
    {"TO_CHAR(1234567.891, '9,999,999.99')", " 1,234,567.89"},
    {"TO_CHAR(1234.5, '9,999,999.99')", "     1,234.50"},
    {"TO_CHAR(-1234.5, '9,999,999.99')", "    -1,234.50"},
    {"TO_CHAR(2.675, '0.00')", " 2.68"},
    {"TO_CHAR(7, '000')", " 007"},
    {"TO_CHAR(12345, '999')", "####"},
    {"TO_CHAR(1250.5, 'FM999999990.00')", "1250.50"},
    {"TO_CHAR(1250.5, 'FM999999990.99')", "1250.5"},
    {"TO_CHAR(-1250.5, 'FM9,999,990.00')", "-1,250.50"},
    // TO_NUMBER
    {"TO_NUMBER('1250.50')", "=1250.5"},
    {"TO_NUMBER(' 42 ')", "=42"},
    {"TO_NUMBER('-3')", "=-3"},
    {"TO_NUMBER(:EMPTY)", "<NULL>"},
    {"TO_NUMBER('abc')", "<ERROR>"},
    {"TO_NUMBER('1,250')", "<ERROR>"},
    // ROUND: half away from zero, in decimal terms
    {"ROUND(2.5)", "=3"},
    {"ROUND(-2.5)", "=-3"},
    {"ROUND(2.4)", "=2"},
    {"ROUND(1.005, 2)", "=1.01"},
    {"ROUND(2.675, 2)", "=2.68"},
    {"ROUND(-2.675, 2)", "=-2.68"},
    {"ROUND(1.45, 1)", "=1.5"},
    {"ROUND(0.125, 2)", "=0.13"},
    {"ROUND(1234.5678, 2)", "=1234.57"},
    {"ROUND(1250, -2)", "=1300"},
    {"ROUND(1249, -2)", "=1200"},
    {"ROUND(-1250, -2)", "=-1300"},
    {"ROUND(1250.5, -3)", "=1000"},
    {"ROUND(7, 2)", "=7"},
    {"ROUND(CAST(NULL AS NUMERIC), 2)", "<NULL>"},
    {"ROUND(0.1 * 3, 10)", "=0.3"},
    {"ROUND(2.5, 0)", "3"},
    {"ROUND(1250.456, 2)", "1250.46"},
    // TRUNC
    {"TRUNC(2.675, 2)", "=2.67"},
    {"TRUNC(-2.5)", "=-2"},
    {"TRUNC(2.99)", "=2"},
    {"TRUNC(1259, -1)", "=1250"},
    {"TRUNC(0.29 * 100)", "=29"},
    {"TRUNC(CAST(NULL AS NUMERIC))", "<NULL>"},
    {"TRUNC({2024-03-15}, 'MM')", "2024-03-01"},
    {"TRUNC({2024-03-15}, 'YYYY')", "2024-01-01"},
    {"TRUNC({2024-03-15}, 'DD')", "2024-03-15"},
    {"TRUNC({2024-03-15})", "2024-03-15"},
    // CEIL, FLOOR, MOD, SIGN, ABS
    {"CEIL(1.2)", "2"},
    {"CEIL(-1.2)", "-1"},
    {"CEIL(3)", "3"},
    {"CEIL(3.0)", "3"},
    {"FLOOR(1.8)", "1"},
    {"FLOOR(-1.2)", "-2"},
    {"FLOOR(5)", "5"},
    {"CEIL(CAST(NULL AS NUMERIC))", "<NULL>"},
    {"MOD(7, 3)", "=1"},
    {"MOD(-7, 3)", "=-1"},
    {"MOD(7, -3)", "=1"},
    {"MOD(7, 0)", "=7"},
    {"MOD(5.5, 2)", "=1.5"},
    {"MOD(CAST(NULL AS NUMERIC), 3)", "<NULL>"},
    {"SIGN(-5)", "=-1"},
    {"SIGN(0)", "=0"},
    {"SIGN(2.5)", "=1"},
    {"ABS(-2.5)", "=2.5"},
    {"ABS(3)", "=3"},
    // ADD_MONTHS, LAST_DAY
    {"ADD_MONTHS({2024-01-31}, 1)", "2024-02-29"},
    {"ADD_MONTHS({2024-02-29}, 1)", "2024-03-31"},
    {"ADD_MONTHS({2024-03-15}, -1)", "2024-02-15"},
    {"ADD_MONTHS({2023-01-31}, 1)", "2023-02-28"},
    {"ADD_MONTHS({2024-03-31}, -1)", "2024-02-29"},
    {"ADD_MONTHS({2024-01-30}, 1)", "2024-02-29"},
    {"ADD_MONTHS({2024-04-30}, 1)", "2024-05-31"},
    {"ADD_MONTHS({2024-02-28}, 12)", "2025-02-28"},
    {"ADD_MONTHS({2024-12-15}, 1)", "2025-01-15"},
    {"ADD_MONTHS({2024-01-15}, -13)", "2022-12-15"},
    {"ADD_MONTHS({2024-01-31}, 0)", "2024-01-31"},
    {"LAST_DAY({2024-02-10})", "2024-02-29"},
    {"LAST_DAY({2023-02-10})", "2023-02-28"},
    {"LAST_DAY({2024-12-31})", "2024-12-31"},
    {"LAST_DAY({2024-04-01})", "2024-04-30"},
    // INSTR
    {"INSTR('abcabc', 'bc')", "=2"},
    {"INSTR('abcabc', 'bc', 3)", "=5"},
    {"INSTR('abcabc', 'bc', 1, 2)", "=5"},
    {"INSTR('abcabc', 'bc', 1, 3)", "=0"},
    {"INSTR('abcabc', 'bc', -1)", "=5"},
    {"INSTR('abcabc', 'bc', -3)", "=2"},
    {"INSTR('abcabc', 'bc', -1, 2)", "=2"},
    {"INSTR('abc', 'x')", "=0"},
    {"INSTR('aaa', 'aa', 1, 2)", "=2"},
    {"INSTR(CAST(NULL AS VARCHAR(10)), 'a')", "<NULL>"},
    {"INSTR('abc', :EMPTY)", "<NULL>"},
    // SUBSTR
    {"SUBSTR('abcdef', 2, 3)", "bcd"},
    {"SUBSTR('abcdef', 0, 2)", "ab"},
    {"SUBSTR('abcdef', 1, 2)", "ab"},
    {"SUBSTR('abcdef', 3)", "cdef"},
    {"SUBSTR('abcdef', -2)", "ef"},
    {"SUBSTR('abcdef', -3, 2)", "de"},
    {"SUBSTR('abcdef', 5, 10)", "ef"},
    {"SUBSTR('abcdef', 2, 0)", "<NULL>"},
    {"SUBSTR('abcdef', 2, -1)", "<NULL>"},
    {"SUBSTR('abc', 5)", "<NULL>"},
    {"SUBSTR('abc', -5)", "<NULL>"},
    {"SUBSTR('abc', 3, 1)", "c"},
    {"SUBSTR('abc', -1, 5)", "c"},
    {"SUBSTR('', 1)", "<NULL>"},
    {"SUBSTR('\u20b9ab', 2, 1)", "a"},
    {"SUBSTR('a\u00e9b', 2)", "\u00e9b"},
    {"SUBSTR('a\u00e9b', -2, 1)", "\u00e9"},
    {"SUBSTR(CAST(NULL AS VARCHAR(10)), 1, 2)", "<NULL>"},
    // LPAD, RPAD
    {"LPAD('5', 3, '0')", "005"},
    {"LPAD('abc', 5)", "  abc"},
    {"LPAD('abcdef', 3)", "abc"},
    {"LPAD('ab', 5, 'xy')", "xyxab"},
    {"RPAD('ab', 5, 'xy')", "abxyx"},
    {"RPAD('ab', 4)", "ab  "},
    {"RPAD('abcdef', 2)", "ab"},
    {"LPAD(CAST(NULL AS VARCHAR(5)), 3, '0')", "<NULL>"},
    {"LPAD('a', 0)", "<NULL>"},
    {"RPAD('a', -1, 'x')", "<NULL>"},
    // LTRIM, RTRIM, TRIM
    {"LTRIM('  ab  ')", "ab  "},
    {"RTRIM('  ab  ')", "  ab"},
    {"LTRIM('xxabx', 'x')", "abx"},
    {"RTRIM('12300', '0')", "123"},
    {"TRIM('  ab  ')", "ab"},
    // GREATEST, LEAST: NULL arguments are skipped
    {"GREATEST(1, 5, 3)", "=5"},
    {"LEAST(4, 2, 8)", "=2"},
    {"GREATEST(1, NULL, 3)", "=3"},
    {"LEAST(NULL, 2)", "=2"},
    {"LEAST(2.5, 10)", "=2.5"},
    {"GREATEST(CAST(NULL AS NUMERIC), CAST(NULL AS NUMERIC))", "<NULL>"},
    {"GREATEST('apple', 'banana')", "banana"},
    {"LEAST('apple', 'banana')", "apple"},
    {"GREATEST({2024-01-31}, {2024-02-01})", "2024-02-01"},
    // CONCAT: NULL parts skipped; NULL when nothing is left
    {"CONCAT('a', 'b')", "ab"},
    {"CONCAT('a', NULL, 'b')", "ab"},
    {"CONCAT('a', 'b', 'c', 'd')", "abcd"},
    {"CONCAT('x', 2.5)", "x2.5"},
    {"CONCAT('x', 12)", "x12"},
    {"CONCAT(CAST(NULL AS VARCHAR(5)), CAST(NULL AS VARCHAR(5)))", "<NULL>"},
    {"CONCAT(:EMPTY, :EMPTY)", "<NULL>"},
    {"'a' || CAST(NULL AS VARCHAR(5))", "<NULL>"},
    // UPPER, LOWER, LENGTH, REPLACE
    {"UPPER('abc')", "ABC"},
    {"LOWER('ABC')", "abc"},
    {"LENGTH('abcd')", "=4"},
    {"LENGTH(CAST(NULL AS VARCHAR(5)))", "<NULL>"},
    {"REPLACE('a-b-c', '-', '+')", "a+b+c"},
    {"REPLACE('a-b-c', '-')", "abc"},
    {"REPLACE('a-b-c', 'x')", "a-b-c"},
};

class OracleFunctions : public DbTest {};

}  // namespace

TEST_P(OracleFunctions, TableOfCases)
{
    static const QRegularExpression datePattern(R"(\{(\d{4}-\d{2}-\d{2})\})");
    int failures = 0;
    for (const Case& c : kCases) {
        QString expr = QString::fromUtf8(c.expr);
        Binds binds;
        int k = 0;
        for (QRegularExpressionMatch m = datePattern.match(expr); m.hasMatch(); m = datePattern.match(expr)) {
            const QString name = QString("D%1").arg(k++);
            binds.push_back({name, QDate::fromString(m.captured(1), "yyyy-MM-dd")});
            expr.replace(m.capturedStart(), m.capturedLength(), ":" + name);
        }
        if (expr.contains(":EMPTY")) binds.push_back({"EMPTY", QString("")});
        const QString sql = "SELECT " + expr + " AS V";
        const QString expect = QString::fromUtf8(c.expect);
        SCOPED_TRACE(c.expr);
        try {
            const auto row = db().first(sql, binds);
            if (!row) {
                ADD_FAILURE() << "no row";
                ++failures;
                continue;
            }
            if (expect == "<ERROR>") {
                ADD_FAILURE() << "expected an error, got '" << row->text(0).toStdString() << "'";
                ++failures;
            } else if (expect == "<NULL>") {
                if (!row->isNull(0)) {
                    ADD_FAILURE() << "expected NULL, got '" << row->text(0).toStdString() << "'";
                    ++failures;
                }
            } else if (expect.startsWith('=')) {
                const double want = expect.mid(1).toDouble();
                if (row->isNull(0) || std::abs(row->num(0) - want) > 1e-9) {
                    ADD_FAILURE() << "expected " << want << ", got '" << row->text(0).toStdString() << "'"
                                  << (row->isNull(0) ? " (NULL)" : "");
                    ++failures;
                }
            } else if (row->text(0) != expect) {
                ADD_FAILURE() << "expected '" << c.expect << "', got '" << row->text(0).toStdString() << "'"
                              << (row->isNull(0) ? " (NULL)" : "");
                ++failures;
            }
        } catch (const DbError& e) {
            if (expect != "<ERROR>") {
                ADD_FAILURE() << "error: " << e.text().toStdString();
                ++failures;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// The functions also work over column values, as the program uses them.
TEST_P(OracleFunctions, OverStoredValues)
{
    db().ensureOwner("F");
    db().exec("CREATE TABLE F.T (CODE VARCHAR(10), AMT NUMERIC(15,2), TR_DATE DATE)");
    db().exec("INSERT INTO F.T (CODE, AMT, TR_DATE) VALUES (:C, :A, :D)",
              {{"C", QString("A1")}, {"A", 1250.5}, {"D", QDate(2024, 1, 31)}});
    db().exec("INSERT INTO F.T (CODE, AMT, TR_DATE) VALUES (:C, :A, :D)",
              {{"C", QString("")}, {"A", QVariant()}, {"D", QDate()}});
    const auto rows = db().rows(
        "SELECT NVL(CODE, 'NONE') AS C, NVL(AMT, 0) AS A, TO_CHAR(TR_DATE, 'DD/MM/YYYY') AS D, "
        "ADD_MONTHS(TR_DATE, 1) AS NEXTM, LPAD(CODE, 4, '0') AS P, TO_CHAR(AMT, '999999990.00') AS F "
        "FROM F.T ORDER BY CODE NULLS LAST");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("C"), "A1");
    EXPECT_DOUBLE_EQ(rows[0].num("A"), 1250.5);
    EXPECT_EQ(rows[0].text("D"), "31/01/2024");
    EXPECT_EQ(rows[0].date("NEXTM"), QDate(2024, 2, 29));
    EXPECT_EQ(rows[0].text("P"), "00A1");
    EXPECT_EQ(rows[0].text("F"), "      1250.50");
    EXPECT_EQ(rows[1].text("C"), "NONE");
    EXPECT_EQ(rows[1].num("A"), 0);
    EXPECT_TRUE(rows[1].isNull("D"));
    EXPECT_TRUE(rows[1].isNull("NEXTM"));
    EXPECT_TRUE(rows[1].isNull("P"));
    // Stored amounts round to the paisa in decimal terms.
    db().exec("UPDATE F.T SET AMT = ROUND(:X, 2) WHERE CODE = 'A1'", {{"X", 2.675}});
    EXPECT_EQ(db().scalar("SELECT TO_CHAR(AMT) FROM F.T WHERE CODE = 'A1'").toString(), "2.68");
    EXPECT_EQ(db().rows("SELECT CODE FROM F.T WHERE TR_DATE = TO_DATE('31-01-2024', 'DD-MM-YYYY')").size(), 1u);
    EXPECT_EQ(db().rows("SELECT CODE FROM F.T WHERE LAST_DAY(TR_DATE) = :D", {{"D", QDate(2024, 1, 31)}}).size(), 1u);
}

// ROUND of stored amounts near and away from a half, of every size a ledger holds, rounds as
// their decimal text does.
TEST_P(OracleFunctions, RoundAgreesWithTheDecimalTextNearAndAwayFromAHalf)
{
    db().ensureOwner("F");
    db().exec("CREATE TABLE F.R (V DOUBLE PRECISION)");
    std::vector<double> values{0, 0.005, 0.015, 0.125, 2.675, 1.005, 1.115, 0.285, 1234.565, 999.995, 99999999.995,
                               0.1 + 0.2, 1e-12, -0.004, 123456789.125, 987654321.005, 4e9 + 0.125};
    std::uint64_t seed = 987;
    const auto next = [&] { seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; return seed >> 11; };
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, double(next() % 11) - 2);  // 0.01 .. 1e8
        const double cents = double(next() % 1000000) / 1000 * magnitude;  // often a tie at the third decimal
        const double noise = (i % 3 == 0) ? 0 : double(int(next() % 2001) - 1000) * 1e-12 * magnitude;
        values.push_back((i % 2 ? -1 : 1) * (cents + noise));
    }
    {
        Transaction t(db());
        auto rows = db().bulkInsert("F.R", {"V"});
        for (const double v : values) rows->add({v});
        rows->finish();
        t.commit();
    }
    int failures = 0;
    Result r = db().query("SELECT V, ROUND(V, 0), ROUND(V, 2), ROUND(V, 3) FROM F.R");
    while (r.next()) {
        const double v = r.row().num(0);
        for (const int d : {0, 2, 3}) {
            const double want = test::roundedOnDecimalText(v, d);
            if (r.row().num(d == 0 ? 1 : d) != want && failures++ < 5)
                ADD_FAILURE() << std::setprecision(17) << v << " to " << d << ": " << r.row().num(d == 0 ? 1 : d) << " not " << want;
        }
    }
    EXPECT_EQ(failures, 0);
}

TAMVEX_ON_ENGINES(OracleFunctions);
