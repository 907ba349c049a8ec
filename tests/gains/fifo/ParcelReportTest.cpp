// "Show" of the FIFO screen over rows of the work table: the terms, the values to the paisa,
// the totals per client and scrip, the uncovered sales, the charges, the period start and
// the export names.
#include "core/SessionFixture.h"
#include "core/schema/work_tables/WorkTables.h"
#include "gains/fifo/ParcelReport.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::test {
namespace {

using gains::ParcelReport;
using gains::ParcelReportOptions;

QDate fifoDay(int n) { return QDate(2024, 4, 1).addDays(n); }

// One row of the work table as the flagging run leaves it.
struct Work {
    const char* client;
    const char* scrip;
    std::optional<int> purDay, saleDay;  // TRN_SDATE, TRN_DATE
    qint64 qty;                          // TRN_QTY, sold
    double saleRate;                     // TRN_MKTRATE
    qint64 balQty;                       // TRN_BALQTY, bought or held
    double purRate;                      // BADLA_RATE
    const char* flag = "M";
    const char* brokType = "DL";
    std::optional<int> days = {};
};

Work parcel(const char* client, const char* scrip, int held, qint64 qty, double pur, double sale, const char* brok = "DL")
{
    return {client, scrip, 0, held, qty, sale, qty, pur, "M", brok, held};
}
Work heldStock(const char* client, const char* scrip, int purDay, qint64 qty, double rate)
{
    return {client, scrip, purDay, std::nullopt, 0, 0, qty, rate, "D"};
}
Work uncovered(const char* client, const char* scrip, int saleDay, qint64 qty, double rate)
{
    return {client, scrip, std::nullopt, saleDay, qty, rate, 0, 0, nullptr};
}

// The texts of a grid's rows, "|"-joined, "*" before a bold row.
QStringList texts(const std::vector<gains::ReportGridRow>& rows)
{
    QStringList out;
    for (const gains::ReportGridRow& r : rows) out << (r.bold ? QStringLiteral("*") : QString()) + r.cells().join(QLatin1Char('|'));
    return out;
}

class ParcelReportTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        gains::ensureFifoTables(s());
        for (const char* c : {"S1", "S2"})
            db().exec(QStringLiteral("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES (:C, :N)"),
                      {{"C", c}, {"N", QStringLiteral("NAME ") + c}});
    }
    // Rows go to the session's own connection: the work table is private to it.
    void give(const std::vector<Work>& rows)
    {
        s().db().exec(QStringLiteral("DELETE FROM LONGTERMTEMP_M"));
        for (const Work& w : rows)
            s().db().exec(QStringLiteral("INSERT INTO LONGTERMTEMP_M (TRN_CLIENTCD, TRN_SCRIP, TRN_SDATE, TRN_DATE, TRN_QTY,"
                                         " TRN_MKTRATE, TRN_BALQTY, BADLA_RATE, TRANS_FLAG, BROKTYPE, DAYS)"
                                         " VALUES (:C, :S, :SD, :D, :Q, :MR, :BQ, :BR, :F, :B, :DAYS)"),
                          {{"C", w.client},
                           {"S", w.scrip},
                           {"SD", w.purDay ? QVariant(fifoDay(*w.purDay)) : QVariant()},
                           {"D", w.saleDay ? QVariant(fifoDay(*w.saleDay)) : QVariant()},
                           {"Q", w.qty},
                           {"MR", w.saleRate},
                           {"BQ", w.balQty},
                           {"BR", w.purRate},
                           {"F", w.flag ? QVariant(w.flag) : QVariant()},
                           {"B", w.brokType},
                           {"DAYS", w.days ? QVariant(*w.days) : QVariant()}});
    }
    ParcelReport show(const QString& client = {}, bool negative = false)
    {
        ParcelReportOptions o;
        o.client = client;
        o.from = QDate(2024, 4, 1);
        o.to = QDate(2025, 6, 30);
        o.showNegativeStock = negative;
        return gains::buildParcelReport(s(), o);
    }
};

TEST_P(ParcelReportTest, EachParcelGoesToItsTermByItsDays)
{
    const struct {
        std::optional<int> days;
        const char* brok;
        int profitCol;  // 8 jobbing, 9 long, 10 short (0-based cells)
        const char* daysShown;
    } cases[] = {
        {0, "DL", 10, "0"},       {364, "DL", 10, "364"}, {365, "DL", 10, "365"},
        {366, "DL", 9, "366"},    {std::nullopt, "DL", 10, "0"}, {3, "NN", 8, "0"},
    };
    for (const auto& c : cases) {
        Work w = parcel("C1", "S1", c.days.value_or(5), 10, 10, 12, c.brok);
        w.days = c.days;
        give({w});
        const ParcelReport r = show();
        ASSERT_EQ(r.parcels.size(), 3u);
        const QStringList cells = r.parcels[0].cells();
        for (int col : {8, 9, 10}) EXPECT_EQ(cells[col], col == c.profitCol ? "20" : "0") << c.brok << " " << c.days.value_or(-1);
        EXPECT_EQ(cells[11], c.daysShown);
        EXPECT_EQ(r.net().toText(2), "20.00");
    }
}

TEST_P(ParcelReportTest, ValuesAreToThePaisaAndTheNetIsTheSumOfTheShownParts)
{
    Work jobbing{"C1", "S2", 3, 3, 40, 102.25, 60, 100.0833, "M", "NN"};
    give({parcel("C1", "S1", 366, 1, 10.0050, 12.0100), parcel("C1", "S1", 365, 1, 2.6750, 3.0000), jobbing});
    const ParcelReport r = show();
    const auto shown = [](const QString& text) { return formatText(text, QStringLiteral("0.00")); };
    // Sorted by sale date: the 365-day sale first. Each value is rounded to the paisa (half
    // away from zero) before it enters a profit or a sum.
    ASSERT_EQ(r.parcels.size(), 6u);
    const QStringList st = r.parcels[0].cells();
    EXPECT_EQ(QStringList({st[6], st[7], st[10]}), QStringList({"2.68", "3", "0.32"}));
    const QStringList lt = r.parcels[1].cells();
    EXPECT_EQ(QStringList({lt[6], lt[7], lt[9]}), QStringList({"10.01", "12.01", "2"}));
    EXPECT_EQ(r.parcels[2].cells().mid(2, 9).join('|'), "Scrip Total|||2|12.69|15.01|0|2|0.32");
    const QStringList jb = r.parcels[3].cells();
    EXPECT_EQ(jb[6], "6005");  // 60 x 100.0833 = 6004.998
    EXPECT_EQ(QStringList({shown(jb[6]), shown(jb[7]), shown(jb[8])}), QStringList({"6005.00", "4090.00", "-1915.00"}));
    EXPECT_EQ(QStringList({r.jobbing.toText(2), r.longTerm.toText(2), r.shortTerm.toText(2)}),
              QStringList({"-1915.00", "2.00", "0.32"}));
    // The net is the sum of the three figures as shown.
    EXPECT_EQ(r.net().toText(2), "-1912.68");
    EXPECT_EQ(r.net(), r.jobbing.rounded(2) + r.longTerm.rounded(2) + r.shortTerm.rounded(2));
    EXPECT_EQ(r.parcels.back().cells().join('|'), "Total||||||6017.69|4105.01|-1915|2|0.32|");
    EXPECT_TRUE(r.parcels.back().bold);
    EXPECT_EQ(r.title, s().gCompanyName);
    EXPECT_EQ(r.period, "Date Fr : 01-04-2024 to 30-06-2025");
}

TEST_P(ParcelReportTest, TotalsBreakOnTheClientAsWellAsTheScripAndShowGivesTheSameTwice)
{
    give({parcel("C1", "S1", 10, 5, 10, 11), parcel("C1", "S2", 10, 5, 10, 12), heldStock("C1", "S2", 1, 3, 10.0001),
          heldStock("C1", "S2", 2, 1, 10), parcel("C2", "S2", 10, 7, 10, 13), heldStock("C2", "S2", 1, 2, 20)});
    const ParcelReport r = show();
    EXPECT_EQ(texts(r.parcels), QStringList({
                                    "C1|S1|NAME S1|01-04-2024|11-04-2024|5|50|55|0|0|5|10",
                                    "*||Scrip Total|||5|50|55|0|0|5|",
                                    "C1|S2|NAME S2|01-04-2024|11-04-2024|5|50|60|0|0|10|10",
                                    "*||Scrip Total|||5|50|60|0|0|10|",
                                    "C2|S2|NAME S2|01-04-2024|11-04-2024|7|70|91|0|0|21|10",
                                    "*||Scrip Total|||7|70|91|0|0|21|",
                                    "*Total||||||170|206|0|0|36|",
                                }));
    // The scrip's average rate to 4 decimals, the last scrip's as the others; values to the paisa.
    EXPECT_EQ(texts(r.stock), QStringList({
                                  "C1|S2|NAME S2|02-04-2024|3|10.0001|30",
                                  "C1|S2|NAME S2|03-04-2024|1|10|10",
                                  "||||4|10.0001|40",
                                  "C2|S2|NAME S2|02-04-2024|2|20|40",
                                  "||||2|20|40",
                                  "*Total||||||80",
                              }));
    EXPECT_EQ(r.stockValuation.toText(2), "80.00");
    const ParcelReport again = show();
    EXPECT_EQ(texts(again.parcels), texts(r.parcels));
    EXPECT_EQ(texts(again.stock), texts(r.stock));
    // The client box filters, typed in lower case too.
    EXPECT_EQ(show(QStringLiteral("c2")).parcels.size(), 3u);
}

TEST_P(ParcelReportTest, AScripWithoutQuantityKeepsItsTotalsToItself)
{
    // A jobbing day of sales only: nothing bought, so no quantity.
    give({{"C1", "S1", 3, 3, 5, 20, 0, 0, "M", "NN"}, parcel("C1", "S2", 10, 5, 10, 12)});
    EXPECT_EQ(texts(show().parcels), QStringList({
                                         "C1|S1|NAME S1|04-04-2024|04-04-2024|0|0|100|100|0|0|0",
                                         "*||Scrip Total|||0|0|100|100|0|0|",
                                         "C1|S2|NAME S2|01-04-2024|11-04-2024|5|50|60|0|0|10|10",
                                         "*||Scrip Total|||5|50|60|0|0|10|",
                                         "*Total||||||50|160|100|0|10|",
                                     }));
}

TEST_P(ParcelReportTest, UncoveredSalesAreListedOnlyWhenAskedAndEnterNoTotal)
{
    give({heldStock("C1", "S1", 1, 30, 10), uncovered("C1", "S1", 5, 20, 12)});
    const QStringList withoutThem = {"C1|S1|NAME S1|02-04-2024|30|10|300", "||||30|10|300", "*Total||||||300"};
    EXPECT_EQ(texts(show().stock), withoutThem);
    const ParcelReport r = show({}, true);
    // In the order of sale dates, held stock (none) last.
    EXPECT_EQ(texts(r.stock), QStringList({"C1|S1|NAME S1|06-04-2024|-20|12|240", "C1|S1|NAME S1|02-04-2024|30|10|300",
                                           "||||30|10|300", "*Total||||||300"}));
    EXPECT_EQ(r.stockValuation.toText(), "300");
    // Only an uncovered sale: no total row and no valuation.
    give({uncovered("C1", "S1", 5, 20, 12)});
    EXPECT_EQ(texts(show({}, true).stock), QStringList({"C1|S1|NAME S1|06-04-2024|-20|12|240"}));
    EXPECT_EQ(texts(show().parcels), QStringList({"*Total||||||0|0|0|0|0|"}));
}

TEST_P(ParcelReportTest, TaxesAreTheClientsChargesOfThePeriod)
{
    give({});
    const auto bill = [&](const char* client, QDate date, QVariant nsetax, QVariant stt, QVariant staxBrok, QVariant dbrok) {
        db().exec(QStringLiteral("INSERT INTO SYSADM.DELV100 (CLIENTCD, DELVDATE, NSETAX, STTAMT, STAX_BROK, DBROK, STAX_TAX3)"
                                 " VALUES (:C, :D, :N, :S, :B, :DB, 0.01)"),
                  {{"C", client}, {"D", date}, {"N", nsetax}, {"S", stt}, {"B", staxBrok}, {"DB", dbrok}});
    };
    bill("C1", QDate(2024, 4, 1), 1.25, 10, QVariant(), 500);  // DBROK is not a charge here
    bill("C1", QDate(2025, 6, 30), QVariant(), 0.1, 0.2, QVariant());
    bill("C1", QDate(2025, 7, 1), 100, 100, 100, 100);  // after the period
    bill("C2", QDate(2024, 5, 1), 100, 100, 100, 100);
    EXPECT_EQ(show(QStringLiteral("c1")).taxes.toText(), "11.57");
    EXPECT_EQ(show().taxes.toText(), "0");
    EXPECT_EQ(show(QStringLiteral("C9")).taxes.toText(), "0");
}

TEST_P(ParcelReportTest, PeriodStartsAtTheFirstNseSettlementOfTheYear)
{
    s().gFinYearFromDate = QDate(2024, 4, 1);
    EXPECT_EQ(gains::fifoPeriodStart(s()), QDate(2024, 4, 1));
    const auto sett = [&](const char* no, QDate from, QDate payin) {
        db().exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES (:S, :F, :P)"),
                  {{"S", no}, {"F", from}, {"P", payin}});
    };
    sett("NN2024001", QDate(2024, 3, 28), QDate(2024, 3, 31));  // paid in before the year
    sett("BR2024001", QDate(2024, 3, 29), QDate(2024, 4, 2));   // BSE
    EXPECT_EQ(gains::fifoPeriodStart(s()), QDate(2024, 4, 1));
    sett("NG2024002", QDate(2024, 3, 30), QDate(2024, 4, 1));
    sett("NN2024003", QDate(2024, 4, 2), QDate(2024, 4, 4));
    EXPECT_EQ(gains::fifoPeriodStart(s()), QDate(2024, 3, 30));
}

TEST_P(ParcelReportTest, ExportFilesAndBoxDates)
{
    const struct {
        const char* client;
        const char* parcels;
        const char* stock;
    } names[] = {{"", "/out/longterm1.xlsx", "/out/longterm1_stk.xlsx"},
                 {"A123", "/out/A123.xlsx", "/out/A123_stk.xlsx"},
                 {"../X", "/out/__X.xlsx", "/out/__X_stk.xlsx"}};
    for (const auto& n : names) {
        const gains::FifoExportFiles f = gains::fifoExportFiles(QStringLiteral("/out"), QString::fromLatin1(n.client));
        EXPECT_EQ(f.parcels, n.parcels);
        EXPECT_EQ(f.stock, n.stock);
    }
    EXPECT_EQ(gains::fifoBoxDate(QStringLiteral("01-04-2026")), QDate(2026, 4, 1));
    for (const char* bad : {"", "1--4--2026", "31-04-2026", "01-04-26", "01/04/2026x"})
        EXPECT_FALSE(gains::fifoBoxDate(QString::fromLatin1(bad))) << bad;
}

TAMVEX_ON_ENGINES(ParcelReportTest);

}  // namespace
}  // namespace tamvex::test
