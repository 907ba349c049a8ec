// The older parcel fill over the long-term trade table: which rows become parcels, open rows
// or nothing, the terms, the scrip and client breaks with their coloured subtotals, the
// half-to-even rounding and the fourteen figures.
#include <climits>
#include <cmath>

#include "core/SessionFixture.h"
#include "gains/older/LongTermTables.h"
#include "gains/older/OlderParcelFill.h"

namespace tamvex::test::older_parcel {
namespace {

using gains::FillRow;
using gains::OlderFillOptions;

constexpr int kNone = INT_MIN;
// Day n after 01-04-2023: 100 is 10-07-2023, 364 30-03-2024, 365 31-03-2024, 366 01-04-2024.
QVariant day(int n) { return n == kNone ? QVariant() : QVariant(QDate(2023, 4, 1).addDays(n)); }
QVariant opt(double v) { return std::isnan(v) ? QVariant() : QVariant(v); }
const double kEmpty = std::nan("");

// A row of LONGTERM as the pairings leave it: a paired purchase carries the sale's rate in
// BADLA_RATE and its date in TRN_SDATE.
struct LtRow {
    const char* client;
    const char* scrip;
    int date;
    double qty;
    double rate;
    double balQty = kEmpty;
    double saleRate = kEmpty;
    int saleDate = kNone;
    const char* flag = nullptr;
    const char* type = "DL";
};

// "a|b|c" of a row's cells; a subtotal as "=[from-to]|...".
QString line(const FillRow& r)
{
    QString head;
    if (r.subtotal) {
        head = r.colour == gains::kOlderSubtotalColour ? QStringLiteral("=[%1-%2]|").arg(r.colourFrom).arg(r.colourTo)
                                                        : QStringLiteral("=|");
    }
    return head + r.cells.join(QLatin1Char('|'));
}

std::string lines(const std::vector<FillRow>& rows)
{
    QStringList out;
    for (const FillRow& r : rows) out << line(r);
    return out.join(QLatin1Char('\n')).toStdString();
}

// The figures in label order: Jobbing, LT, ST, NET, STOCK, Total Value x2, LT Turnover, LT Buy,
// LT Sale, ST Turnover, ST Buy, ST Sale, JB Turnover.
std::string figures(const gains::OlderFigures& f)
{
    QStringList out;
    for (const auto& [label, text] : f.labels()) out << text;
    return out.join(QLatin1Char(' ')).toStdString();
}

class OlderParcelFillTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        Db& d = s().db();
        gains::ensureLongTermTables(d);
        for (const char* scrip : {"S1", "S2", "S3"})
            d.exec(QStringLiteral("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, SH_SYMBOL) VALUES (:C, :N, :S)"),
                   {{"C", scrip}, {"N", QStringLiteral("NAME ") + scrip}, {"S", QStringLiteral("  SYM%1 ").arg(scrip)}});
    }
    void give(const std::vector<LtRow>& rows)
    {
        Db& d = s().db();
        d.exec(QStringLiteral("DELETE FROM SYSADM.LONGTERM"));
        for (const LtRow& r : rows)
            d.exec(QStringLiteral("INSERT INTO SYSADM.LONGTERM (TRN_SCRIP, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE,"
                                  " TRN_BALQTY, BADLA_RATE, TRANS_FLAG, TRN_SDATE, BROKTYPE)"
                                  " VALUES (:S, :D, :C, :Q, :R, :BQ, :BR, :F, :SD, :T)"),
                   {{"S", r.scrip},
                    {"D", day(r.date)},
                    {"C", r.client},
                    {"Q", r.qty},
                    {"R", opt(r.rate)},
                    {"BQ", opt(r.balQty)},
                    {"BR", opt(r.saleRate)},
                    {"F", r.flag ? QVariant(r.flag) : QVariant()},
                    {"SD", day(r.saleDate)},
                    {"T", r.type ? QVariant(r.type) : QVariant()}});
    }
};

TEST_P(OlderParcelFillTest, ParcelsOpenRowsSubtotalsAndFigures)
{
    const struct {
        const char* what;
        std::vector<LtRow> rows;
        QString client;
        std::string va1, va2, figures;
    } cases[] = {
        {"terms 365/364/0/366 days, jobbing whatever its days, the sale side of each pair shown nowhere",
         {
             {"C1", "S1", 0, 10, 100, 10, 110, 365, "M"},
             {"C1", "S1", 0, 9, 100, 9, 90, 364, "M"},
             {"C1", "S1", 0, 5, 100, 5, 120, 0, "M"},
             {"C1", "S1", 0, 2, 50, 2, 55, 400, nullptr, "NN"},
             {"C1", "S1", 0, 1, 10, 1, 11, 366, "M"},
             {"C1", "S1", 0, -10, 110, kEmpty, kEmpty, kNone, "M"},
             {"C1", "S1", 0, -2, 55, kEmpty, kEmpty, kNone, nullptr, "NN"},
         },
         "",
         "C1|S1|SYMS1|01-04-2023|31-03-2024|10|1000|1100||100||365\n"
         "C1|S1|SYMS1|01-04-2023|30-03-2024|9|900|810|||-90|364\n"
         "C1|S1|SYMS1|01-04-2023|01-04-2023|5|500|600||||0\n"
         "C1|S1|SYMS1|01-04-2023|05-05-2024|2|100|110|10|||400\n"
         "C1|S1|SYMS1|01-04-2023|01-04-2024|1|10|11||1||366\n"
         "=[6-11]||||||27|2510|2631|10|101|-90|",
         "",
         "10.00 101.00 -90.00 21.00 .00 2510.00 2631.00 2121.00 1010.00 1111.00 1710.00 900.00 810.00 210.00"},
        {"open rows: a held purchase, a sale without a purchase (negative, lowers the stock); only the last "
         "scrip gets a va1 subtotal when it has no parcels",
         {
             {"C1", "S1", 0, 10, 100},
             {"C1", "S1", 5, -4, 110},
             {"C1", "S2", 1, 10, 20, 10, 25, 101, "M"},
             {"C1", "S2", 2, 5, 20},
             {"C1", "S3", 3, 7, 10, kEmpty, kEmpty, kNone, "D"},
         },
         "",
         "C1|S2|SYMS2|02-04-2023|11-07-2023|10|200|250|||50|100\n"
         "=[6-11]||||||10|200|250|0|0|50|\n"
         "=[6-11]||||||0|0|0|0|0|0|",
         "C1|S1|SYMS1|01-04-2023|10|100|1000\n"
         "C1|S1|SYMS1|06-04-2023|-4|110|-440\n"
         "=[5-7]|||||6|93.33333333|560\n"
         "C1|S2|SYMS2|03-04-2023|5|20|100\n"
         "=[5-7]|||||5|20|100\n"
         "C1|S3|SYMS3|04-04-2023|7|10|70\n"
         "=[5-7]|||||7|10|70",
         ".00 .00 50.00 50.00 730.00 200.00 250.00 .00 .00 .00 450.00 200.00 250.00 .00"},
        {"open rows of value 0 (no rate, rate 0) get no subtotal and their quantity runs on; quantity 0 and "
         "value 500 give rate 500",
         {
             {"C1", "S1", 0, 10, kEmpty},
             {"C1", "S1", 1, 3, 0},
             {"C1", "S2", 0, 5, 10},
             {"C1", "S3", 0, 10, 100},
             {"C1", "S3", 1, -10, 50},
         },
         "",
         "=[6-11]||||||0|0|0|0|0|0|",
         "C1|S1|SYMS1|01-04-2023|10||0\n"
         "C1|S1|SYMS1|02-04-2023|3|0|0\n"
         "C1|S2|SYMS2|01-04-2023|5|10|50\n"
         "=[5-7]|||||18|2.77777778|50\n"
         "C1|S3|SYMS3|01-04-2023|10|100|1000\n"
         "C1|S3|SYMS3|02-04-2023|-10|50|-500\n"
         "=[5-7]|||||0|500|500",
         ".00 .00 .00 .00 550.00 .00 .00 .00 .00 .00 .00 .00 .00 .00"},
        {"two clients with the same scrip: each client's scrip closed before the next client's rows",
         {
             {"C1", "S1", 0, 10, 100, 10, 101, 10, "M"},
             {"C1", "S1", 0, 4, 100},
             {"C2", "S1", 0, 20, 100, 20, 99, 400, "M"},
         },
         "",
         "C1|S1|SYMS1|01-04-2023|11-04-2023|10|1000|1010|||10|10\n"
         "=[6-11]||||||10|1000|1010|0|0|10|\n"
         "C2|S1|SYMS1|01-04-2023|05-05-2024|20|2000|1980||-20||400\n"
         "=[6-11]||||||20|2000|1980|0|-20|0|",
         "C1|S1|SYMS1|01-04-2023|4|100|400\n"
         "=[5-7]|||||4|100|400",
         ".00 -20.00 10.00 -10.00 400.00 3000.00 2990.00 3980.00 2000.00 1980.00 2010.00 1000.00 1010.00 .00"},
        {"a client typed in lower case selects that client's rows only",
         {
             {"C1", "S1", 0, 10, 100},
             {"C2", "S1", 0, 20, 100, 20, 99, 400, "M"},
         },
         "c2",
         "C2|S1|SYMS1|01-04-2023|05-05-2024|20|2000|1980||-20||400\n"
         "=[6-11]||||||20|2000|1980|0|-20|0|",
         "",
         ".00 -20.00 .00 -20.00 .00 2000.00 1980.00 3980.00 2000.00 1980.00 .00 .00 .00 .00"},
        {"half to even at .005: 10.005 shows 10 and the profit 2.005 shows 2; 2.665 shows 2.66",
         {
             {"C1", "S1", 0, 1, 10.005, 1, 12.01, 366, "M"},
             {"C1", "S1", 1, 1, 2.665, 1, 3, 101, "M"},
         },
         "",
         "C1|S1|SYMS1|01-04-2023|01-04-2024|1|10|12.01||2||366\n"
         "C1|S1|SYMS1|02-04-2023|11-07-2023|1|2.66|3|||0.34|100\n"
         "=[6-11]||||||2|12.67|15.01|0|2|0.34|",
         "",
         ".00 2.00 .34 2.34 .00 12.67 15.01 22.02 10.00 12.01 5.66 2.66 3.00 .00"},
        {"a scrip missing from the scrip master is not read",
         {
             {"C1", "S9", 0, 10, 100},
         },
         "",
         "",
         "",
         ".00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00"},
    };
    for (const auto& c : cases) {
        give(c.rows);
        const gains::OlderParcelFill fill = gains::fillOlderParcels(s(), OlderFillOptions{c.client});
        EXPECT_EQ(lines(fill.va1), c.va1) << c.what;
        EXPECT_EQ(lines(fill.va2), c.va2) << c.what;
        EXPECT_EQ(figures(fill.figures), c.figures) << c.what;
    }
}

TEST_P(OlderParcelFillTest, EmptyTableGivesEmptySpreadsAndWritesNoFigures)
{
    // A data source without LONGTERM gets it, empty.
    s().db().exec(QStringLiteral("DROP TABLE SYSADM.LONGTERM"));
    const gains::OlderParcelFill fill = gains::fillOlderParcels(s(), {});
    EXPECT_TRUE(fill.va1.empty());
    EXPECT_TRUE(fill.va2.empty());
    EXPECT_FALSE(fill.figuresWritten);
    EXPECT_EQ(figures(fill.figures), ".00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00");
    EXPECT_EQ(s().db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.LONGTERM")).toLongLong(), 0);
}

TEST_P(OlderParcelFillTest, ReadsTheTableWithoutChangingIt)
{
    give({{"C1", "S1", 0, 10, 100, 10, 110, 365, "M"}, {"C1", "S1", 0, -10, 110, kEmpty, kEmpty, kNone, "M"}});
    const auto first = gains::fillOlderParcels(s(), {});
    const auto second = gains::fillOlderParcels(s(), {});
    EXPECT_EQ(lines(second.va1), lines(first.va1));
    EXPECT_TRUE(second.figuresWritten);
    EXPECT_EQ(s().db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.LONGTERM")).toLongLong(), 2);
}

TAMVEX_ON_ENGINES(OlderParcelFillTest);

TEST(OlderFigureText, TwoDecimalsNothingBeforeAPointOfZero)
{
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"1234.5", "1234.50"}, {"0", ".00"},  {"-12.5", "-12.50"}, {"-0.5", "-.50"},       {"0.005", ".00"},
        {"0.015", ".02"},      {"2.665", "2.66"}, {"-2.675", "-2.68"}, {"123456789012.3", "123456789012.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gains::olderFigureText(Decimal8::fromText(QString::fromLatin1(c.value))).toStdString(), c.text) << c.value;
}

}  // namespace
}  // namespace tamvex::test::older_parcel
