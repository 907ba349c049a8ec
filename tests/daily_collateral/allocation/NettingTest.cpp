// The shortfall netting of the day and the peak: the worked example, covered and uncovered
// shortfalls, exhausted surpluses, labels without margin, the deposit formulas, the fixed
// order, and each client's moves adding up to 0; on both engines, and the netting of one
// client in memory over many random positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "AllocationFixture.h"
#include "daily_collateral/allocation/Netting.h"

using namespace tamvex;
using namespace tamvex::daily;
using namespace tamvex::daily::allo;
using tamvex::test::AllocationDbTest;
using tamvex::test::ReportRow;

class ShortfallNetting : public AllocationDbTest {
protected:
    // A report row of `table` with A10 as the deposit.
    void deposit(const QString& client, const QString& exch, double a10, const OwnTable& table = kEnDailyReport)
    {
        report(table, day, ReportRow(client, exch, {{10, a10}}));
    }
    void margins(const OwnTable& table, const QString& client, const std::map<Seg, double>& m)
    {
        QStringList cols{"WDATE", "CLIENTCD"};
        QVariantList vals{day, client};
        for (const auto& [seg, v] : m) {
            cols << segCode(seg);
            vals << v;
        }
        insert(QStringLiteral("SYSADM.") + table.name, cols, {vals});
    }
    // The client's netting rows: "EXCH MRG DEPO SHORT NET_SHORT NET_DEPO", "-" for empty.
    QString netted(const QString& client, const OwnTable& table = kEnDailyShort)
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT EXCH, MRG, DEPO, SHORT, NET_SHORT, NET_DEPO FROM SYSADM.%1"
                                                     " WHERE WDATE = :D AND CLIENTCD = :C ORDER BY EXCH")
                                          .arg(table.name),
                                      {{"D", day}, {"C", client}})) {
            QStringList cells{r.text(0)};
            for (int i = 1; i < 6; ++i) cells << (r.isNull(i) ? "-" : money(r, i));
            out << cells.join(' ');
        }
        return out.isEmpty() ? QStringLiteral("none") : out.join("; ");
    }
    QStringList listed(const OwnTable& table = kEnShortCode)
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT CLIENTCD, EXCH, SHORT FROM SYSADM.%1 WHERE WDATE = :D"
                                                     " ORDER BY CLIENTCD, EXCH")
                                          .arg(table.name),
                                      {{"D", day}}))
            out << r.text(0) + ' ' + r.text(1) + ' ' + money(r, 2);
        return out;
    }
};

TEST_P(ShortfallNetting, DayCases)
{
    margins(kAlloMrg, "N1", {{CM, 100}, {MCX, 10}});  // the worked example
    deposit("N1", "CM", 40);
    deposit("N1", "FO", 50);
    deposit("N1", "MCX", 30);
    margins(kAlloMrg, "N2", {{CM, 50}});  // covered exactly; no CM report row
    deposit("N2", "FO", 50);
    deposit("N2", "MCX", 30);
    margins(kAlloMrg, "N3", {{CM, 100}});  // surpluses too small
    deposit("N3", "FO", 30);
    deposit("N3", "CD", 20);
    margins(kAlloMrg, "N4", {{CM, 50}, {FO, 40}});  // enough for the first shortfall only
    deposit("N4", "MCX", 50);
    margins(kAlloMrg, "N5", {{CM, 30}});  // no surplus
    margins(kAlloMrg, "N6", {{CM, 20}});  // a negative deposit without margin counts as a shortfall
    deposit("N6", "FO", -10);
    deposit("N6", "MCX", 50);
    margins(kAlloMrg, "N7", {{CM, 10}});  // only a marginless negative: not listed
    deposit("N7", "CM", 20);
    deposit("N7", "FO", -10);
    margins(kAlloMrg, "N8", {{CM, 60}});  // other labels after the nine, ascending
    deposit("N8", "ZZZ", 100);
    deposit("N8", "AAA", 100);
    margins(kAlloMrg, "N9", {{CM, 30}});  // equal surpluses: FO before MCX
    deposit("N9", "MCX", 50);
    deposit("N9", "FO", 50);
    deposit("N10", "CM", -100);  // no margin row: never netted
    ReportRow blanks("N11", "CM", {{10, 50.0}, {15, QVariant()}, {21, 5.0}});  // an empty field adds nothing
    report(kEnDailyReport, day, blanks);
    margins(kAlloMrg, "N11", {{CM, 100}});
    deposit("N11", "FO", 10);
    const NettingCounts n = netShortfalls(s(), day, NettingRun::Day);

    struct Case {
        const char* client;
        const char* rows;
    };
    for (const Case& c : {
             Case{"N1", "CM 100 40 -60 0 60; FO 0 50 50 0 -50; MCX 10 30 20 10 -10"},
             Case{"N2", "CM 50 0 -50 0 50; FO 0 50 50 0 -50; MCX 0 30 30 - -"},
             Case{"N3", "CD 0 20 20 0 -20; CM 100 0 -100 -50 50; FO 0 30 30 0 -30"},
             Case{"N4", "CM 50 0 -50 0 50; FO 40 0 -40 -40 0; MCX 0 50 50 0 -50"},
             Case{"N5", "CM 30 0 -30 -30 -"},
             Case{"N6", "CM 20 0 -20 0 20; FO 0 -10 -10 0 10; MCX 0 50 50 20 -30"},
             Case{"N7", "none"},
             Case{"N8", "AAA 0 100 100 40 -60; CM 60 0 -60 0 60; ZZZ 0 100 100 - -"},
             Case{"N9", "CM 30 0 -30 0 30; FO 0 50 50 20 -30; MCX 0 50 50 - -"},
             Case{"N10", "none"},
             Case{"N11", "CM 100 55 -45 -35 10; FO 0 10 10 0 -10"},
         })
        EXPECT_EQ(netted(c.client), QString(c.rows)) << c.client;
    EXPECT_EQ(listed(), (QStringList{"N1 CM -60", "N11 CM -45", "N2 CM -50", "N3 CM -100", "N4 CM -50", "N4 FO -40",
                                     "N5 CM -30", "N6 CM -20", "N8 CM -60", "N9 CM -30"}));
    EXPECT_EQ(n.shortfalls, 10);
    // Every client's moves add up to 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CLIENTCD FROM SYSADM.EN_DAILY_SHORT WHERE WDATE = :D GROUP BY CLIENTCD"
                    " HAVING ABS(SUM(NVL(NET_DEPO, 0))) > 0.001) X",
                    {{"D", day}}),
              0);
}

TEST_P(ShortfallNetting, PeakDepositAndReruns)
{
    // Day and peak deposits of the same row; guarantees, deposits and early pay-in are left out.
    const std::map<int, QVariant> fields{{10, 10.0}, {11, 5.0}, {12, 20.0}, {13, 1000.0}, {14, 1000.0}, {15, 1.0},
                                         {16, 2.0}, {17, 3.0}, {18, 4.0}, {19, 5.0}, {20, 1000.0}, {21, 6.0}};
    report(kEnDailyReport, day, ReportRow("P1", "CM", fields));
    report(kEnDailyReport1, day, ReportRow("P1", "CM", fields));
    margins(kAlloMrg, "P1", {{CM, 100}});
    margins(kAlloPeakMrg, "P1", {{CM, 100}});
    // Other dates are kept.
    insert("SYSADM.EN_DAILY_PEAK", {"WDATE", "CLIENTCD", "EXCH", "SHORT"}, {{day.addDays(-1), "P1", "CM", -1.0}});
    netShortfalls(s(), day, NettingRun::Day);
    netShortfalls(s(), day, NettingRun::Peak);
    EXPECT_EQ(netted("P1"), "CM 100 31 -69 -69 -");
    EXPECT_EQ(netted("P1", kEnDailyPeak), "CM 100 46 -54 -54 -");
    EXPECT_EQ(listed(kEnPeakCode), QStringList{"P1 CM -54"});

    // A second run after the report rows changed: only the new rows.
    db().exec("UPDATE SYSADM.EN_DAILY_REPORT_1 SET A10 = 100");
    netShortfalls(s(), day, NettingRun::Peak);
    EXPECT_EQ(netted("P1", kEnDailyPeak), QString("none"));
    EXPECT_TRUE(listed(kEnPeakCode).isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_PEAK"), 1);
}

TAMVEX_ON_ENGINES(ShortfallNetting);

namespace {

QStringList netResult(std::vector<NetPosition> positions)
{
    netClient(positions);
    std::sort(positions.begin(), positions.end(), [](const NetPosition& a, const NetPosition& b) { return a.label < b.label; });
    QStringList out;
    for (const NetPosition& p : positions) out << QStringLiteral("%1 %2 %3").arg(p.label).arg(p.netShort).arg(p.netDepo);
    return out;
}

}  // namespace

TEST(NetClient, InvariantsAndOrderOfInput)
{
    std::mt19937 rng(20240603);
    const QStringList labels{"CM", "FO", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB", "NSE", "AAA"};
    std::uniform_int_distribution<int> amount(-20, 20), count(1, 11);
    for (int client = 0; client < 2000; ++client) {
        std::vector<NetPosition> positions;
        QStringList pool = labels;
        std::shuffle(pool.begin(), pool.end(), rng);
        for (int i = count(rng); i > 0; --i) {
            NetPosition p{pool.takeFirst()};
            p.shortAmt = money(amount(rng) * 5.0);  // equal surpluses are common
            if (p.shortAmt != 0) positions.push_back(p);
        }
        const QStringList expected = netResult(positions);
        std::shuffle(positions.begin(), positions.end(), rng);
        ASSERT_EQ(netResult(positions), expected) << "the order rows come in changes the result";

        netClient(positions);
        Money moved = 0;
        for (const NetPosition& p : positions) {
            if (p.netDepo != kUnset) {
                moved += p.netDepo;
                ASSERT_EQ(p.netShort, p.shortAmt + p.netDepo);
            }
            if (p.shortAmt < 0) {
                ASSERT_LE(p.netShort, 0);
            } else if (p.netShort != kUnset) {
                ASSERT_GE(p.netShort, 0);
            }
        }
        ASSERT_EQ(moved, 0) << "client " << client;
    }
}
