#include <gtest/gtest.h>

#include "gains/FifoMatching.h"

using namespace tamvex;
using namespace tamvex::gains;

namespace {

QDate day(int d) { return QDate(2024, 4, 1).addDays(d - 1); }
Decimal8 D(const char* text) { return Decimal8::fromText(QString::fromLatin1(text)); }

// A funded delivery trade of client C1, scrip S1 unless given: B100@10 on day 1 is buy(100, 1, "10").
FifoRow trade(qint64 qty, int d, const char* rate, const char* client = "C1", const char* scrip = "S1",
              const char* slNo = "1", const char* flag = "")
{
    FifoRow r;
    r.client = client;
    r.scrip = scrip;
    r.slNo = slNo;
    r.transFlag = flag;
    r.brokType = "DL";
    r.date = day(d);
    r.qty = qty;
    r.rate = D(rate);
    return r;
}

QString dayText(const QDate& d) { return d.isValid() ? QStringLiteral("d%1").arg(day(1).daysTo(d) + 1) : "-"; }

// "<client> <flag> <qty>@<rate> <date> / <balqty>@<badla> <sdate> <days>"
QString describe(const FifoRow& r)
{
    return QStringLiteral("%1 %2 %3@%4 %5 / %6@%7 %8 %9")
        .arg(r.client, r.transFlag.isEmpty() ? "_" : r.transFlag)
        .arg(r.qty)
        .arg(r.rate.toText(), dayText(r.date))
        .arg(r.balQty)
        .arg(r.badlaRate.toText(), dayText(r.sdate), r.days ? QString::number(*r.days) : "-");
}

TEST(FifoMatching, PurchasesMeetLaterSalesFirstInFirstOut)
{
    const struct {
        const char* what;
        std::vector<FifoRow> rows;
        QStringList expected;
    } cases[] = {
        {"B100 d1; S30 d5; S70 d9: two parcels, the purchase row goes",
         {trade(100, 1, "10"), trade(-30, 5, "12"), trade(-70, 9, "13")},
         {"C1 M 30@12 d5 / 30@10 d1 4", "C1 M 70@13 d9 / 70@10 d1 8"}},
        {"B50 d1; S80 d3: the purchase row is the parcel, 30 uncovered",
         {trade(50, 1, "10"), trade(-80, 3, "12")},
         {"C1 M 50@12 d3 / 50@10 d1 2", "C1 _ 30@12 d3 / 0@0 - -"}},
        {"B40 d1; B60 d2; S70 d4: parcels 40 and 30, stock 30 from d2",
         {trade(40, 1, "10"), trade(60, 2, "11"), trade(-70, 4, "12")},
         {"C1 M 40@12 d4 / 40@10 d1 3", "C1 D 0@0 - / 30@11 d2 -", "C1 M 30@12 d4 / 30@11 d2 2"}},
        {"S50 d1; B50 d5: a sale before the purchase stays uncovered",
         {trade(-50, 1, "12"), trade(50, 5, "10")},
         {"C1 _ 50@12 d1 / 0@0 - -", "C1 D 0@0 - / 50@10 d5 -"}},
        {"B10 d3; S10 d3: same day, 0 days",
         {trade(10, 3, "10"), trade(-10, 3, "11")},
         {"C1 M 10@11 d3 / 10@10 d3 0"}},
        {"clients and scrips never meet",
         {trade(10, 1, "10", "C1"), trade(-10, 2, "11", "C2"), trade(-10, 2, "11", "C1", "S2")},
         {"C1 D 0@0 - / 10@10 d1 -", "C2 _ 10@11 d2 / 0@0 - -", "C1 _ 10@11 d2 / 0@0 - -"}},
        {"one day's purchases by serial as text: \"10\" before \"2\"",
         {trade(10, 1, "10", "C1", "S1", "2"), trade(10, 1, "11", "C1", "S1", "10"), trade(-10, 2, "12")},
         {"C1 D 0@0 - / 10@10 d1 -", "C1 M 10@12 d2 / 10@11 d1 1"}},
        {"a sale passed over stays for no later purchase; the next sale is taken",
         {trade(-5, 1, "9"), trade(10, 2, "10"), trade(-4, 3, "12"), trade(-6, 4, "13")},
         {"C1 _ 5@9 d1 / 0@0 - -", "C1 M 4@12 d3 / 4@10 d2 1", "C1 M 6@13 d4 / 6@10 d2 2"}},
        {"flagged rows keep their flag: a matched purchase, a flagged sale, quantity 0",
         {trade(10, 1, "10", "C1", "S1", "1", "M"), trade(-10, 2, "11", "C1", "S1", "1", "X"), trade(0, 2, "11"),
          trade(5, 1, "10", "C1", "S1", "2", "N")},
         {"C1 M 10@10 d1 / 0@0 - -", "C1 X -10@11 d2 / 0@0 - -", "C1 _ 0@11 d2 / 0@0 - -",
          "C1 N 5@10 d1 / 0@0 - -"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const FifoRow& r : matchFifo(c.rows)) got << describe(r);
        EXPECT_EQ(got.join("\n").toStdString(), c.expected.join("\n").toStdString()) << c.what;
    }

    // Jobbing rows take no part.
    FifoRow nn = trade(10, 1, "10");
    nn.brokType = "NN";
    const std::vector<FifoRow> out = matchFifo({nn, trade(-10, 2, "11")});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(describe(out[0]), "C1 _ 10@10 d1 / 0@0 - -");
    EXPECT_EQ(describe(out[1]), "C1 _ 10@11 d2 / 0@0 - -");
}

TEST(FifoMatching, JobbingDaysAverageEachSideToFourDecimals)
{
    const std::vector<JobbingTrade> trades = {
        {"C1", "S1", "", day(1), 10, D("100")},   {"C1", "S1", "", day(1), 20, D("101")},
        {"C1", "S1", "", day(1), 30, D("99.50")}, {"C1", "S1", "", day(1), -40, D("102.25")},
        {"C1", "S2", "", day(1), 1, D("10.0001")}, {"C1", "S2", "", day(1), 1, D("10.0000")},
        {"C1", "S1", "", day(2), -3, D("5")},      {"C1", "S1", "Y", day(2), 7, D("6")},
    };
    QStringList got;
    for (const FifoRow& r : jobbingRows(trades)) {
        EXPECT_EQ(r.brokType, "NN");
        EXPECT_EQ(r.settNo, "NN");
        EXPECT_EQ(r.slNo, "1");
        EXPECT_EQ(r.sdate, r.date);
        got << r.scrip + " " + describe(r);
    }
    EXPECT_EQ(got.join("\n").toStdString(), QStringList({
                       "S1 C1 _ 40@102.25 d1 / 60@100.0833 d1 -",  // 6005 / 60
                       "S2 C1 _ 0@0 d1 / 2@10.0001 d1 -",          // 10.00005, half away
                       "S1 C1 _ 3@5 d2 / 0@0 d2 -",
                       "S1 C1 Y 0@0 d2 / 7@6 d2 -",
                   }).join("\n").toStdString());
}

TEST(FifoMatching, SettlementCandidatesOfADeliverySettlement)
{
    const struct {
        const char* delv;
        const char* first;
        const char* second;
    } cases[] = {
        {"NA2401", "NN2401", "NG2401"}, {"NI2401X", "NN2401", "NG2401"}, {"NQ1234", "NN1234", "NG1234"},
        {"NC0001", "NN0001", "NG0001"}, {"BA2401", "BR2401", "BG2401"},  {"NN2401", "MN2401", "MN2401"},
        {"BI2401", "MN2401", "MN2401"}, {"NA24", "NN24", "NG24"},
    };
    for (const auto& c : cases) {
        const auto [first, second] = settlementCandidates(c.delv);
        EXPECT_EQ(first, c.first) << c.delv;
        EXPECT_EQ(second, c.second) << c.delv;
    }
}

}  // namespace
