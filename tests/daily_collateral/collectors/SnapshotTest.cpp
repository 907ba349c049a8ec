// The Report New collector: balances, the clearing corporations' cash and the peak per client
// in SG_BAL; margin-pledged securities with the pledge statements' quantities in SG_STK; the
// settlement and rate dates it leaves; on both engines.
#include "CollectorFixture.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/session/Settings.h"
#include "daily_collateral/collectors/StagingRun.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

const QDate kNgMon(2024, 6, 10);  // the settlement current on kReportDay starts
const QDate kNgPrev(2024, 6, 3);  // the one before: the rate date

class Snapshot : public CollectorTest {
protected:
    CalcDone collectNew() { return collect(Builder::Snapshot, inputs(ReportScreen::ReportNew, kReportDay, kReportDay.addDays(2))); }
    void voucher(const char* table, const QString& client, double amount, const QVariant& narration, const QDate& day = kReportDay)
    {
        put(QString::fromLatin1(table), {{"CLIENTCODE", client}, {"VOUDATE", day}, {"VOUTYPE", "BPV"}, {"NARR1", narration},
                                         {amount >= 0 ? "CREDIT" : "DEBIT", std::abs(amount)}});
    }
};

TEST_P(Snapshot, BalancesCashAllocationAndPeak)
{
    const QDate d = kReportDay;
    ensureTable(s(), kEnStockRplg);
    client(QStringLiteral("A"));
    client(QStringLiteral("B"), {{"SHORTNM", "BS"}});
    client(QStringLiteral("C"), {{"ACSTATUS", "Closed"}});
    client(QStringLiteral("G"), {{"GROUPLEVEL1", "Other Accounts"}});
    client(QStringLiteral("E"));
    balance("DRCRCODE_REAL", "A", 100);
    balance("DRCRCODE", "A", 90);
    balance("DRCRCODE", "B", 10);
    balance("DRCRCODE", "C", 5);
    balance("DRCRCODE", "E", -20);
    for (const auto& [segment, cash] : {std::pair{"NSE", 30.0}, std::pair{"NFO", 20.0}})
        put(QStringLiteral("EN_STOCKRPLG"), {{"WDATE", d}, {"SEGMENT", segment}, {"CLIENT", "A"}, {"CASH_ALLO", cash}});
    // Bank payments of the period, a reversal left out, one without narration counted.
    voucher("VOUFILE", QStringLiteral("A"), -40, QStringLiteral("CHQ 1"));
    voucher("VOUFILE", QStringLiteral("A"), -10, QVariant());
    voucher("VOUFILE", QStringLiteral("A"), -1000, QStringLiteral("REVERSAL OF CHQ 9"));
    voucher("VOUFILE", QStringLiteral("A"), -300, QStringLiteral("CHQ 2"), d.addDays(3));  // after the period
    voucher("VOUFILE", QStringLiteral("G"), -60, QStringLiteral("CHQ 3"));                 // not a "Sun" account
    // Net debit of the period.
    ledger("A", d, -70);
    ledger("A", d.addDays(2), 20);
    ledger("A", d.addDays(-1), -500);  // before the period
    ledger("B", d.addDays(1), -30);    // lands on the short name
    ledger("C", d, -500);              // closed
    ledger("E", d, 100);               // a net credit adds nothing
    collectNew();
    const QString columns = QStringLiteral("EXCH, CODE, CL_BAL, BAL, CASH_ALLO, PEAK_CLR");
    EXPECT_EQ(staged(kSgBal, columns),
              QStringList({"ALL A 100.00 90.00 50.00 190.00", "ALL B 0.00 10.00 0.00 10.00", "ALL BS 0.00 0.00 0.00 30.00",
                           "ALL C 0.00 5.00 0.00 5.00", "ALL E 0.00 -20.00 0.00 -20.00", "NFO A 0.00 0.00 20.00 0.00",
                           "NSE A 0.00 0.00 30.00 0.00"}));

    // The commodity back office's payments count too when it is linked.
    voucher("COMM.VOUFILE", QStringLiteral("A"), -5, QStringLiteral("CHQ 4"));
    s().gComLink = QStringLiteral("COMM");
    collectNew();
    EXPECT_TRUE(staged(kSgBal, columns).contains("ALL A 100.00 90.00 50.00 195.00"));
}

TEST_P(Snapshot, PledgedSecuritiesWithThePledgeStatements)
{
    const QDate d = kReportDay;
    for (const OwnTable* t : {&kSecPledge, &kCSecPledge}) ensureTable(s(), *t);
    client(QStringLiteral("A"));
    client(QStringLiteral("B"));
    scrip(QStringLiteral("S1"), QStringLiteral("ONE"), QStringLiteral("INE1"));
    scrip(QStringLiteral("S2"), QStringLiteral("TWO"), QStringLiteral("INE2"));
    settlement(QStringLiteral("NG24100"), kNgPrev, kNgMon);
    settlement(QStringLiteral("NG24101"), kNgMon, d.addDays(1));
    closing(QStringLiteral("S1"), kNgPrev, 100, 50);
    closing(QStringLiteral("S1"), kNgMon, 200, 50);
    demat("M", QStringLiteral("A"), QStringLiteral("S1"), 10, kNgMon, {{"CLIENTCD", "PLG"}});
    demat("M", QStringLiteral("A"), QStringLiteral("S1"), 4, kNgMon, {{"CLIENTCD", "OWNACC"}});
    demat("M", QStringLiteral("A"), QStringLiteral("S2"), 5, kNgMon, {{"CLIENTCD", "PLG"}});  // no rate: no row
    demat("M", QStringLiteral("B"), QStringLiteral("S1"), 2, kNgMon, {{"CLIENTCD", "PLG"}});
    put(QStringLiteral("CSEC_PLEDGE"), {{"TDATE", d}, {"CPUCC", "A"}, {"ISINCD", "INE1"}, {"QTY", 7.0}});
    put(QStringLiteral("SEC_PLEDGE"), {{"TDATE", d}, {"CPUCC", "A"}, {"ISINCD", "INE1"}, {"QTY", 3.0}});
    put(QStringLiteral("SEC_PLEDGE"), {{"TDATE", d}, {"CPUCC", "A"}, {"ISINCD", "INE1"}, {"QTY", 4.0}});
    put(QStringLiteral("SEC_PLEDGE"), {{"TDATE", d.addDays(-1)}, {"CPUCC", "B"}, {"ISINCD", "INE1"}, {"QTY", 8.0}});  // another day
    put(QStringLiteral("COMM.REPLEDGESECVALUE"), {{"TDATE", d}, {"CLIENTCD", "A"}, {"INSTRUMENTS", "INE1"}, {"QTY", 9.0}});
    const QString columns = QStringLiteral("EXCH, CODE, ACTYPE, SH_NAME, SCRIPCD, ISIN, RATE, VAR, STOCK, VALUE, CMQTY, FOQTY, COMQTY, APPROVED");

    const CalcDone done = collectNew();
    EXPECT_EQ(done.settDate, kNgMon);
    EXPECT_EQ(done.rateDate, kNgPrev);
    EXPECT_EQ(staged(kSgStk, columns),
              QStringList({"ALL A C ONE S1 INE1 100.00 50.00 14.00 700.00 7.00 3.00 9.00 -",
                           "ALL A C ONE S1 INE1 100.00 50.00 14.00 700.00 7.00 4.00 9.00 -",
                           "ALL B C ONE S1 INE1 100.00 50.00 2.00 100.00 - - - -"}));

    // Xantor leaves its own depository accounts out; Yorr values at the current settlement's start.
    s().settings().setValue(QLatin1String(staging::kHeskoOwnAccountsKey), QStringLiteral("OWNACC"));
    s().gCompanyName = QStringLiteral("XANTOR SECURITIES");
    collectNew();
    EXPECT_TRUE(staged(kSgStk, QStringLiteral("CODE, STOCK")).contains("A 10.00"));
    s().gCompanyName = QStringLiteral("YORR CAPITAL");
    const CalcDone yorr = collectNew();
    EXPECT_EQ(yorr.settDate, d);
    EXPECT_EQ(yorr.rateDate, kNgMon);
    EXPECT_TRUE(staged(kSgStk, QStringLiteral("CODE, VALUE")).contains("B 200.00"));
}

}  // namespace

TAMVEX_ON_ENGINES(Snapshot);
