// The older summary fill over this connection's FIFO work table: the two selections and
// their groups, funded parcels and their terms, stock and empty rows, scrip and client
// breaks, half-to-even rounding and the fourteen figures.
#include <climits>
#include <cmath>

#include "core/SessionFixture.h"
#include "core/schema/work_tables/WorkTables.h"
#include "gains/older/OlderSummaryFill.h"

namespace tamvex::test::older_summary {
namespace {

using gains::FillRow;
using gains::OlderFillOptions;

constexpr int kNone = INT_MIN;
// Day n after 01-04-2023: 364 is 30-03-2024, 365 31-03-2024, 366 01-04-2024.
QVariant day(int n) { return n == kNone ? QVariant() : QVariant(QDate(2023, 4, 1).addDays(n)); }
QVariant opt(double v) { return std::isnan(v) ? QVariant() : QVariant(v); }
const double kEmpty = std::nan("");

// A row of LONGTERMTEMP_M: a matched parcel has its sale in TRN_DATE, TRN_QTY, TRN_MKTRATE
// and its purchase in TRN_SDATE, TRN_BALQTY, BADLA_RATE.
struct WorkRow {
    const char* client;
    const char* scrip;
    int date;
    double qty;
    double rate;
    int sdate = kNone;
    double balQty = kEmpty;
    double badlaRate = kEmpty;
    double days = kEmpty;
    const char* type = "DL";
    const char* flag = "M";
};

// "a|b|c" of a row's cells; a subtotal as "=|..." (these carry no colour).
std::string lines(const std::vector<FillRow>& rows)
{
    QStringList out;
    for (const FillRow& r : rows)
        out << (r.subtotal ? QStringLiteral("=|") : QString()) + (r.colour ? QStringLiteral("coloured|") : QString()) +
                   r.cells.join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n')).toStdString();
}

// In label order: Jobbing, LT, ST, NET, STOCK, Total Value x2, LT Turnover, LT Buy, LT Sale,
// ST Turnover, ST Buy, ST Sale, JB Turnover.
std::string figures(const gains::OlderFigures& f)
{
    QStringList out;
    for (const auto& [label, text] : f.labels()) out << text;
    return out.join(QLatin1Char(' ')).toStdString();
}

void fillWorkTable(Db& d, const std::vector<WorkRow>& rows)
{
    emptyTempTable(d, kLongTermTempM);
    for (const WorkRow& r : rows)
        d.exec(QStringLiteral("INSERT INTO LONGTERMTEMP_M (TRN_SCRIP, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE,"
                              " TRN_SDATE, TRN_BALQTY, BADLA_RATE, DAYS, BROKTYPE, TRANS_FLAG)"
                              " VALUES (:S, :D, :C, :Q, :R, :SD, :BQ, :BR, :DAYS, :T, :F)"),
               {{"S", r.scrip},
                {"D", day(r.date)},
                {"C", r.client},
                {"Q", r.qty},
                {"R", opt(r.rate)},
                {"SD", day(r.sdate)},
                {"BQ", opt(r.balQty)},
                {"BR", opt(r.badlaRate)},
                {"DAYS", opt(r.days)},
                {"T", r.type ? QVariant(r.type) : QVariant()},
                {"F", r.flag ? QVariant(r.flag) : QVariant()}});
}

class OlderSummaryFillTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const char* scrip : {"S1", "S2"})
            s().db().exec(QStringLiteral("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, SH_SYMBOL) VALUES (:C, :N, :S)"),
                          {{"C", scrip}, {"N", QStringLiteral("NAME ") + scrip}, {"S", QStringLiteral("SYM") + scrip}});
    }
};

TEST_P(OlderSummaryFillTest, FundedParcelsStockRowsSubtotalsAndFigures)
{
    const struct {
        const char* what;
        std::vector<WorkRow> rows;
        QString client;
        std::string grid1, grid2, figures;
    } cases[] = {
        {"terms 364/365/366 days, no days value and 0 days short, jobbing valued at its rounded sums",
         {
             {"C1", "S1", 364, 10, 110, 0, 10, 100, 364},
             {"C1", "S1", 365, 10, 120, 0, 10, 100, 365},
             {"C1", "S1", 366, 10, 90, 0, 10, 100, 366},
             {"C1", "S1", 5, 5, 20, 5, 5, 10},
             {"C1", "S1", 3, 40, 102.25, 3, 60, 100.0833, kEmpty, "NN"},
             {"C1", "S1", 4, 3, 10, 4, 3, 10, 0},
         },
         "",
         "C1|S1|NAME S1|04-04-2023|04-04-2023|40|6004.998|4090|-1915|||0\n"
         "C1|S1|NAME S1|05-04-2023|05-04-2023|3|30|30|||0|0\n"
         "C1|S1|NAME S1|06-04-2023|06-04-2023|5|50|100|||50|0\n"
         "C1|S1|NAME S1|01-04-2023|30-03-2024|10|1000|1100|||100|364\n"
         "C1|S1|NAME S1|01-04-2023|31-03-2024|10|1000|1200||200||365\n"
         "C1|S1|NAME S1|01-04-2023|01-04-2024|10|1000|900||-100||366\n"
         "=||||||78|9085|7420|-1915|100|150|",
         "",
         "-1915.00 100.00 150.00 -1665.00 .00 9085.00 7420.00 4100.00 2000.00 2100.00 2310.00 1080.00 1230.00 "
         "10095.00"},
        {"stock: a flag other than M, a sale without a purchase (second selection, negative), rows of one group "
         "summed, no date last; a jobbing group without M leaves an empty row; a zero quantity is in neither selection",
         {
             {"C1", "S1", 1, 4, 100, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"},
             {"C1", "S1", 1, 6, 100.5, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"},
             {"C1", "S1", 2, 30, 50, kNone, kEmpty, kEmpty, kEmpty, "DL", nullptr},
             {"C1", "S1", 3, -5, 100, kNone, kEmpty, kEmpty, kEmpty, "DL", nullptr},
             {"C1", "S1", 0, 7, 10, 0, 7, 10, kEmpty, "NN", "N"},
             {"C1", "S1", kNone, 2, 10, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"},
             {"C1", "S1", kNone, 0, 0, 1, 30, 90, kEmpty, "DL", "D"},
             {"C1", "S1", 4, -8, 100, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"},
         },
         "",
         "=||||||0|0|0|0|0|0|",
         "||||||\n"
         "C1|S1|NAME S1|02-04-2023|10|100.3|1003\n"
         "C1|S1|NAME S1|03-04-2023|30|50|1500\n"
         "C1|S1|NAME S1|04-04-2023|-5|100|-500\n"
         "C1|S1|NAME S1||2|10|20\n"
         "=|||||37|54.67567568|2023",
         ".00 .00 .00 .00 2023.00 .00 .00 .00 .00 .00 .00 .00 .00 .00"},
        {"two clients with the same scrip: each client's scrip closed before the next client's rows",
         {
             {"C1", "S1", 10, 10, 101, 0, 10, 100, 10},
             {"C1", "S1", 0, 4, 100, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"},
             {"C2", "S1", 400, 20, 99, 0, 20, 100, 400},
         },
         "",
         "C1|S1|NAME S1|01-04-2023|11-04-2023|10|1000|1010|||10|10\n"
         "=||||||10|1000|1010|0|0|10|\n"
         "C2|S1|NAME S1|01-04-2023|05-05-2024|20|2000|1980||-20||400\n"
         "=||||||20|2000|1980|0|-20|0|",
         "C1|S1|NAME S1|01-04-2023|4|100|400\n"
         "=|||||4|100|400",
         ".00 -20.00 10.00 -10.00 400.00 3000.00 2990.00 3980.00 2000.00 1980.00 2010.00 1000.00 1010.00 .00"},
        {"a client typed in lower case selects that client's rows only",
         {
             {"C1", "S1", 10, 10, 101, 0, 10, 100, 10},
             {"C2", "S1", 400, 20, 99, 0, 20, 100, 400},
         },
         "c1",
         "C1|S1|NAME S1|01-04-2023|11-04-2023|10|1000|1010|||10|10\n"
         "=||||||10|1000|1010|0|0|10|",
         "",
         ".00 .00 10.00 10.00 .00 1000.00 1010.00 .00 .00 .00 2010.00 1000.00 1010.00 .00"},
        {"half to even at .005: purchase 10.005 counts 10.00, the profit is taken after rounding; a stock value "
         "of 10.005 counts 10",
         {
             {"C1", "S1", 366, 1, 12.01, 0, 1, 10.005, 366},
             {"C1", "S1", 367, 1, 3, 267, 1, 2.665, 100},
             {"C1", "S2", 0, 1, 10.005, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"},
         },
         "",
         "C1|S1|NAME S1|01-04-2023|01-04-2024|1|10.005|12.01||2.01||366\n"
         "C1|S1|NAME S1|24-12-2023|02-04-2024|1|2.665|3|||0.34|100\n"
         "=||||||2|12.66|15.01|0|2.01|0.34|\n"
         "=||||||0|0|0|0|0|0|",
         "C1|S2|NAME S2|01-04-2023|1|10.005|10\n"
         "=|||||1|10|10",
         ".00 2.01 .34 2.35 10.00 12.66 15.01 22.01 10.00 12.01 5.66 2.66 3.00 .00"},
    };
    for (const auto& c : cases) {
        fillWorkTable(s().db(), c.rows);
        const gains::OlderSummaryFill fill = gains::fillOlderSummary(s(), OlderFillOptions{c.client});
        EXPECT_EQ(lines(fill.grid1), c.grid1) << c.what;
        EXPECT_EQ(lines(fill.grid2), c.grid2) << c.what;
        EXPECT_EQ(figures(fill.figures), c.figures) << c.what;
        EXPECT_TRUE(fill.figuresWritten) << c.what;
    }
}

TEST_P(OlderSummaryFillTest, TwoCallsGiveTheSameGrids)
{
    fillWorkTable(s().db(), {{"C1", "S1", 10, 10, 101, 0, 10, 100, 10},
                             {"C1", "S1", 0, 4, 100, kNone, kEmpty, kEmpty, kEmpty, "DL", "D"}});
    const auto first = gains::fillOlderSummary(s(), {});
    const auto second = gains::fillOlderSummary(s(), {});
    EXPECT_EQ(first.grid1.size(), 2u);
    EXPECT_EQ(lines(second.grid1), lines(first.grid1));
    EXPECT_EQ(lines(second.grid2), lines(first.grid2));
    EXPECT_EQ(figures(second.figures), figures(first.figures));
}

TEST_P(OlderSummaryFillTest, ReadsOnlyThisConnectionsRowsAndEmptyGivesNothing)
{
    // Another workstation's run stays in its own connection's work table.
    const auto other = source().connect();
    fillWorkTable(*other, {{"C1", "S1", 10, 10, 101, 0, 10, 100, 10}});
    s().db().exec(QStringLiteral("DROP TABLE IF EXISTS SYSADM.LONGTERM"));

    const gains::OlderSummaryFill fill = gains::fillOlderSummary(s(), {});
    EXPECT_TRUE(fill.grid1.empty());
    EXPECT_TRUE(fill.grid2.empty());
    EXPECT_FALSE(fill.figuresWritten);
    EXPECT_EQ(figures(fill.figures), ".00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00 .00");
    // LONGTERM is made sure of, as the screen does, and left empty.
    EXPECT_EQ(s().db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.LONGTERM")).toLongLong(), 0);
}

TAMVEX_ON_ENGINES(OlderSummaryFillTest);

}  // namespace
}  // namespace tamvex::test::older_summary
