// Kavro's Calc: the pledge-shortfall charge of the master clients and the day's rows, each
// client in one segment of its registrations.
#include "balance_report/BalanceFixture.h"
#include "balance_report/allocation/PledgeShortfall.h"
#include "core/schema/import_tables/PledgeStatementTables.h"

namespace tamvex::test {
namespace {

using balance::ShortfallInputs;

const QDate kKavroDay(2026, 12, 14);  // a Monday
const QDate kKavroUcc(2026, 12, 10);

class PledgeShortfall : public BalanceDbTest {
protected:
    void SetUp() override
    {
        BalanceDbTest::SetUp();
        for (const OwnTable* t : {&kSecPledge, &kCSecPledge}) ensureTable(db(), QStringLiteral("SYSADM"), *t);
    }
    void calc(bool finBal)
    {
        ShortfallInputs in;
        in.date = kKavroDay;
        in.ucc = kKavroUcc;
        in.finBal = finBal;
        in.memberId = QStringLiteral("M1");
        balance::showdata_KAVRO(s(), in);
    }
    void margin(const QDate& date, const char* client, const char* exchange, double peak)
    {
        insert("FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "PEAKMGN"}, {{date, client, exchange, peak}});
    }
    QStringList charges() { return rowsOfAll("SELECT EXCH, CODE, CHRG FROM SYSADM.EN_BALMST ORDER BY CODE, EXCH"); }
    QStringList rowsOfAll(const QString& sql, const Binds& binds = {})
    {
        QStringList out;
        for (const Row& r : db().rows(sql, binds)) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("-") : money(r, i));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_P(PledgeShortfall, ChargesThreeQuartersOfThePeakMarginLessThePledges)
{
    // The margin date is the latest on or before Monday 07-12: Friday 04-12, not Friday 11-12.
    const QDate m(2026, 12, 4);
    margin(m, "A", "NSE", 600);
    margin(m, "A", "NFO", 400);
    margin(QDate(2026, 12, 11), "A", "NSE", 99999);
    margin(m, "A", "BSE", 99999);
    insert("SEC_PLEDGE", {"TDATE", "CPUCC", "NET_VALUE_AFTR_LIMITS"}, {{m, "A", "500"}, {m, "B", "800"}});
    insert("CSEC_PLEDGE", {"TDATE", "CPUCC", "NET_VALUE_AFTR_LIMITS"}, {{m, "A", "100.00 Rs"}, {m, "A", "n/a"}});
    margin(m, "B", "NSE", 1000);
    margin(m, "C", "NFO", 2000);
    insert("EN_BALMST", {"EXCH", "CODE", "CHRG"}, {{"CM", "A", 1}, {"FO", "A", 1}, {"CM", "B", 1}, {"CM", "C", 1}, {"CM", "D", 1}});
    EXPECT_EQ(balance::marginDate(s(), kKavroDay), m);
    calc(false);
    EXPECT_EQ(charges(), (QStringList{"CM A 150.00", "FO A 150.00", "CM B 0.00", "CM C 1500.00", "CM D -"}));
}

TEST_P(PledgeShortfall, ReportsBalancesOrChargesInTheFirstRegisteredSegment)
{
    for (const char* c : {"A", "B", "C", "M1", "NOUCC"})
        insert("DRCRCODE_REAL", {"WDATE", "CODE", "BAL"}, {{kKavroDay, c, c[0] == 'C' ? -100.0 : 1000.0}});
    insert("EN_MTFCOLL", {"WDATE", "CODE", "COLL"}, {{kKavroDay, "A", 500}, {kKavroDay, "C", 40}});
    insert("EN_BALMST", {"EXCH", "CODE", "CHRG"}, {{"CM", "A", 70}, {"FO", "A", 70}});
    // A: FO 60 / CM 40, B: CM 70 / FO 30: the segments are tried CM, FO.
    ownRatio(QStringLiteral("A"), QStringLiteral("FO"), 60);
    ownRatio(QStringLiteral("A"), QStringLiteral("CM"), 40);
    ownRatio(QStringLiteral("B"), QStringLiteral("CM"), 70);
    ownRatio(QStringLiteral("B"), QStringLiteral("FO"), 30);
    registered(QStringLiteral("A"), kKavroUcc, {"FO", "CM"});
    registered(QStringLiteral("B"), kKavroUcc, {"FO"});
    registered(QStringLiteral("C"), kKavroUcc, {"NCDEX", "MCX"}, QStringLiteral("N"));
    registered(QStringLiteral("M1"), kKavroUcc, {"FO"});
    insert("EN_PEAK_FINAL_N", {"WDATE", "EXCH", "CLIENTCD", "BALMAX"}, {{kKavroDay.addDays(-1), "CM", "OTHER", 5}});
    calc(false);
    const QString sql = QStringLiteral("SELECT CLIENTCD, EXCH, BALMAX, ACTYPE FROM SYSADM.EN_PEAK_FINAL_N WHERE WDATE = :D ORDER BY CLIENTCD");
    const Binds day{{QStringLiteral("D"), kKavroDay}};
    // A's charges (no margins: empty) replace its balance; C's debit gives 0 in its smallest segment.
    EXPECT_EQ(rowsOfAll(sql, day), (QStringList{"A CM - C", "B FO 1000.00 C", "C MCX 0.00 C", "M1 FO 1000.00 P", "NOUCC - 1000.00 C"}));
    calc(true);
    EXPECT_EQ(rowsOfAll(sql, day).first(), QStringLiteral("A CM 1500.00 C"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.EN_PEAK_FINAL_N")), 6);
}

TAMVEX_ON_ENGINES(PledgeShortfall);

}  // namespace
}  // namespace tamvex::test
