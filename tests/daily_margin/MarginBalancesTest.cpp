// The client balances' commodity pledges, pool margin and the commodity database's bank
// payments, each on both engines.
#include <gtest/gtest.h>

#include "daily_collateral/DailyFixture.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/calc/EarlyPayin.h"
#include "daily_margin/calc/MarginBalances.h"
#include "platform/db/Db.h"
#include "supervision/collateral/PoolMargin.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {
namespace {

using dmargin::DailyMarginOptions;

class MarginBalancesTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        TABLECREATE(s());
        dmargin::ensureDailyMarginTables(s());
        for (const char* c : {"K1", "K2", "K3"})
            insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "GROUPLEVEL1"},
                   {{QString::fromLatin1(c), QString::fromLatin1(c), QStringLiteral("Sundry Debtors/Creditors"), QStringLiteral("Sundry Debtors")}});
    }
    // Before 01-05-2023, so POOL is stored.
    const QDate run = d("2023-04-14"), rates = d("2023-04-13");

    DailyMarginOptions options() const
    {
        DailyMarginOptions o;
        o.runDate = run;
        o.rateDate = rates;
        return o;
    }
    // "CODE COLUMN" per client that has a row, after one balances step of the run date.
    QStringList balances(const char* column)
    {
        db().exec(QStringLiteral("DELETE FROM SYSADM.MARGIN_BAL"));
        dmargin::SHOW_BLOCK(s(), run, QString());
        dmargin::showdata_bal(s(), options());
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT CLIENTCD, %1, TOTAL FROM SYSADM.MARGIN_BAL ORDER BY CLIENTCD").arg(QLatin1String(column))))
            out << r.text(0) + QLatin1Char(' ') + r.text(1) + QLatin1Char(' ') + r.text(2);
        return out;
    }
};

// The client's own ledger to the date (bounced cheques and TRN_TYPE M left out, parties
// outside the debtors' group never listed) and its margin account's (bounced cheques left
// out); a client whose ledgers net to 0 gets no row.
TEST_P(MarginBalancesTest, LedgerAndMarginAccountBalances)
{
    const auto party = [&](const char* code, const char* group, const QVariant& marginAccount) {
        insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "MARGINACCOUNT"},
               {{QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(group), marginAccount}});
    };
    party("MK1", "Margin Accounts", {});
    party("MK3", "Margin Accounts", {});
    party("X9", "Bank Accounts", {});
    party("K4", "Sundry Debtors/Creditors", QStringLiteral("MK1"));
    db().exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'MK1' WHERE PAR_CODE = 'K1'"));
    db().exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'MK2' WHERE PAR_CODE = 'K2'"));
    db().exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'MK3' WHERE PAR_CODE = 'K3'"));
    const QVariant none;
    insert(QStringLiteral("SYSADM.PARTYTRN"), {"PARTY_CD", "WDATE", "CREDIT", "DEBIT", "BOUNCE_CHQ", "TRN_TYPE"},
           {{QStringLiteral("K1"), rates, 1000.0, 0.0, none, none},
            {QStringLiteral("K1"), rates, 50.0, 0.0, QStringLiteral("Y"), none},  // bounced
            {QStringLiteral("K1"), rates, 70.0, 0.0, none, QStringLiteral("M")},  // TRN_TYPE M
            {QStringLiteral("K1"), run, 0.0, 1.5, QStringLiteral("N"), QStringLiteral("A")},
            {QStringLiteral("K1"), d("2023-04-17"), 500.0, 0.0, none, none},  // after the date
            {QStringLiteral("K2"), rates, 200.0, 0.0, none, none},
            {QStringLiteral("K2"), run, 0.0, 200.0, none, none},  // nets to 0
            {QStringLiteral("MK1"), rates, 300.0, 0.0, none, none},
            {QStringLiteral("MK1"), rates, 40.0, 0.0, QStringLiteral("Y"), none},  // bounced
            {QStringLiteral("MK1"), rates, 20.0, 0.0, none, QStringLiteral("M")},  // counts in the margin account
            {QStringLiteral("MK1"), d("2023-04-17"), 99.0, 0.0, none, none},
            {QStringLiteral("MK2"), rates, 80.0, 0.0, none, none},
            {QStringLiteral("MK2"), run, 0.0, 80.0, none, none},  // nets to 0: K2 has no row
            {QStringLiteral("MK3"), run, 60.0, 0.0, none, none},
            {QStringLiteral("X9"), run, 500.0, 0.0, none, none}});
    EXPECT_EQ(balances("NSEBAL"), (QStringList{"K1 998.5 1318.5", "K3 0 60", "K4 0 320"}));
    EXPECT_EQ(balances("CASH"), (QStringList{"K1 320 1318.5", "K3 60 60", "K4 320 320"}));
}

// Securities pledged to the run date (margin pledges, TRXTYPE M, less their releases) at the
// rate date's closing rate and haircut; later pledges, other movements and undated rows left out.
TEST_P(MarginBalancesTest, PledgedSecuritiesToTheRunDate)
{
    insert(QStringLiteral("SYSADM.RATEFILE"), {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"},
           {{QStringLiteral("S1"), rates, 100.0, 20.0}, {QStringLiteral("S2"), rates, 55.55, 12.5}});
    const QVariant none;
    insert(QStringLiteral("SYSADM.DEMATLGR"), {"CLIENTCD", "CLIENTTO", "SCRIPCD", "DEBIT", "CREDIT", "DDATE", "TRXTYPE"},
           {{QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("S1"), 10.0, 0.0, rates, QStringLiteral("M")},
            {QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("S1"), 5.0, 0.0, run, QStringLiteral("M")},
            {QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("S1"), 0.0, 3.0, d("2023-02-01"), QStringLiteral("M")},
            {QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("S1"), 100.0, 0.0, d("2023-04-17"), QStringLiteral("M")},
            {QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("S1"), 7.0, 0.0, rates, QStringLiteral("B")},
            {QStringLiteral("K2"), QStringLiteral("K2"), QStringLiteral("S2"), 1.0, 0.0, d("2023-01-02"), QStringLiteral("M")},
            {QStringLiteral("K2"), QStringLiteral("K2"), QStringLiteral("S2"), 50.0, 0.0, none, QStringLiteral("M")},
            {QStringLiteral("K3"), QStringLiteral("K3"), QStringLiteral("S1"), 4.0, 4.0, rates, QStringLiteral("M")}});
    EXPECT_EQ(balances("PLG"), (QStringList{"K1 240 240", "K2 6.94 6.94"}));
}

// Pledged warehouse receipts over the commodity link at the rate date's rates; the repledge
// file of the run date instead when the compliance setting says so; neither without a link.
TEST_P(MarginBalancesTest, CommodityPledgesFromTheLinkOrTheRepledgeFile)
{
    insert(QStringLiteral("COMM.STOCKPLEDGE"), {"CLIENTCODE", "SYMBOL", "EXCHANGE", "QTY", "TRD_DATE"},
           {{QStringLiteral("K1"), QStringLiteral("GOLD"), QStringLiteral("MCX"), 3.0, d("2023-04-01")},
            {QStringLiteral("K1"), QStringLiteral("GOLD"), QStringLiteral("MCX"), 5.0, d("2023-04-17")},  // after the run date
            {QStringLiteral("K1"), QStringLiteral("ZINC"), QStringLiteral("MCX"), 7.0, d("2023-04-01")},  // no rate on the rate date
            {QStringLiteral("K2"), QStringLiteral("GOLD"), QStringLiteral("NCDEX"), 1.0, d("2023-04-01")}});
    insert(QStringLiteral("COMM.STOCKPLEDGERATE"), {"SYMBOL", "EXCHANGE", "WDATE", "RATE", "RATE_VAR"},
           {{QStringLiteral("GOLD"), QStringLiteral("MCX"), rates, 100.005, 10.0},
            {QStringLiteral("GOLD"), QStringLiteral("NCDEX"), rates, 50.0, 20.0},
            {QStringLiteral("ZINC"), QStringLiteral("MCX"), run, 10.0, 0.0}});
    insert(QStringLiteral("COMM.REPLEDGEMCX"), {"TDATE", "CLIENTCD", "VALUE_AFTER_HAIRCUT"},
           {{run, QStringLiteral("K3"), 123.45}, {run, QStringLiteral("K3"), 10.0}, {rates, QStringLiteral("K1"), 99.0}});
    s().gComDbUser = QStringLiteral("COMM");

    s().gComLink.clear();
    EXPECT_EQ(balances("COMM_PLG"), QStringList{});
    s().gComLink = QStringLiteral("COMM");
    // 3 x 100.005 x 90 % = 270.0135, stored 270.01; 1 x 50 x 80 % = 40.
    EXPECT_EQ(balances("COMM_PLG"), (QStringList{"K1 270.01 270.01", "K2 40 40"}));
    s().gComplianceLogFile = QStringLiteral("Y");
    EXPECT_EQ(balances("COMM_PLG"), (QStringList{"K3 133.45 133.45"}));
}

// Pool credits of settlements not paid out, at the MG02 margin per share of the run date:
// long and short positions both carry a margin here; the supervision rule takes short ones.
TEST_P(MarginBalancesTest, PoolMarginOfLongAndShortPositions)
{
    insert(QStringLiteral("SYSADM.SHAREMST"), {"SH_CODE", "SH_SYMBOL"}, {{QStringLiteral("S1"), QStringLiteral("ACME")}});
    insert(QStringLiteral("SYSADM.SETTFILE"), {"SETTNO", "PAYOUTDATE", "NSESETTNO"},
           {{QStringLiteral("NG2023070"), d("2023-04-17"), QStringLiteral("2023070")},
            {QStringLiteral("NG2023069"), run, QStringLiteral("2023069")}});  // paid out on the run date
    const QVariant none(QMetaType(QMetaType::QString));
    insert(QStringLiteral("SYSADM.DEMATLGR"), {"CLIENTCD", "CLIENTTO", "SCRIPCD", "SETTNO", "CREDIT", "DDATE", "SCROLLNO", "TRXTYPE"},
           {{QStringLiteral("CMKT"), QStringLiteral("K1"), QStringLiteral("S1"), QStringLiteral("NG2023070"), 10.0, run, QStringLiteral("1"), QStringLiteral("C")},
            {QStringLiteral("CMKT"), QStringLiteral("K2"), QStringLiteral("S1"), QStringLiteral("NG2023070"), 4.0, run, QStringLiteral("2"), QStringLiteral("C")},
            {QStringLiteral("CMKT"), QStringLiteral("K3"), QStringLiteral("S1"), QStringLiteral("NG2023069"), 4.0, run, QStringLiteral("3"), QStringLiteral("C")},
            {QStringLiteral("CMKT"), QStringLiteral("K3"), QStringLiteral("S1"), QStringLiteral("NG2023070"), 4.0, run, none, QStringLiteral("C")}});
    // K1 long 20: (30 + 5 + 5 loss) / 20 = 2 a share; K2 short -8: (6 + 2) / 8 = 1 a share.
    insert(QStringLiteral("SYSADM.MARGIN_CLMG02"),
           {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "SYMBOL", "SETTNO", "NET_QTY", "MINIMRG", "ADLMRG", "MTM_PL"},
           {{run, QStringLiteral("10"), QStringLiteral("K1"), QStringLiteral("ACME"), QStringLiteral("2023070"), 20.0, QStringLiteral("30"),
             QStringLiteral("5"), -5.0},
            {run, QStringLiteral("10"), QStringLiteral("K2"), QStringLiteral("ACME"), QStringLiteral("2023070"), -8.0, QStringLiteral("6"),
             none, -2.0},
            {run, QStringLiteral("10"), QStringLiteral("K3"), QStringLiteral("ACME"), QStringLiteral("2023069"), -8.0, QStringLiteral("6"),
             none, 0.0}});
    EXPECT_EQ(balances("POOL"), (QStringList{"K1 20 20", "K2 4 4"}));

    const QString supervision =
        poolMarginByClient({QStringLiteral("SYSADM.DEMATLGR"), QStringLiteral("SYSADM.SHAREMST"), QStringLiteral("SYSADM.SETTFILE"),
                            QStringLiteral("SYSADM.MARGIN_CLMG02")},
                           QStringLiteral(":D"), PoolNetQty::Short);
    QStringList shortOnly;
    for (const Row& r : db().rows(supervision + QStringLiteral(" ORDER BY 1"), {{QStringLiteral("D"), run}}))
        shortOnly << r.text(0) + QLatin1Char(' ') + r.text(1);
    EXPECT_EQ(shortOnly, QStringList{"K2 4"});

    // After 01-05-2023 the pool is stored as 0 and its client keeps a row.
    db().exec(QStringLiteral("UPDATE SYSADM.MARGIN_CLMG02 SET MARGIN_DATE = :N"), {{QStringLiteral("N"), d("2023-05-02")}});
    db().exec(QStringLiteral("UPDATE SYSADM.SETTFILE SET PAYOUTDATE = :N WHERE SETTNO = 'NG2023070'"), {{QStringLiteral("N"), d("2023-05-03")}});
    db().exec(QStringLiteral("DELETE FROM SYSADM.MARGIN_BAL"));
    DailyMarginOptions later = options();
    later.runDate = d("2023-05-02");
    dmargin::SHOW_BLOCK(s(), later.runDate, QString());
    dmargin::showdata_bal(s(), later);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_BAL WHERE POOL = 0")).toInt(), 2);
}

// The day's bank payments of the commodity database add to PEAK over the link, bounced
// cheques included; the local ones leave bounced cheques and reversals out.
TEST_P(MarginBalancesTest, BankPaymentsOfBothDatabases)
{
    const QStringList cols{"VOUTYPE", "VOUDATE", "CLIENTCODE", "DEBIT", "CREDIT", "NARR1", "BOUNCE_CHQ"};
    const QVariant none(QMetaType(QMetaType::QString));
    insert(QStringLiteral("SYSADM.VOUFILE"), cols,
           {{QStringLiteral("BPV"), run, QStringLiteral("K1"), 100.0, 0.0, none, none},
            {QStringLiteral("BPV"), run, QStringLiteral("K1"), 50.0, 0.0, none, QStringLiteral("Y")},
            {QStringLiteral("BPV"), run, QStringLiteral("K1"), 25.0, 0.0, QStringLiteral("CHQ REVERSAL"), none},
            {QStringLiteral("BPV"), run, QStringLiteral("K2"), 60.0, 60.0, none, none}});  // nets to 0: row kept
    insert(QStringLiteral("COMM.VOUFILE"), {"VOUTYPE", "VOUDATE", "CLIENTCODE", "DEBIT", "CREDIT"},
           {{QStringLiteral("BPV"), run, QStringLiteral("K1"), 30.0, 0.0}, {QStringLiteral("BPV"), run, QStringLiteral("K3"), 0.0, 40.0},
            {QStringLiteral("BRV"), run, QStringLiteral("K3"), 0.0, 5.0}});
    ensureColumns(db(), QStringLiteral("COMM"), dmargin::kVouFileBounce);
    db().exec(QStringLiteral("UPDATE COMM.VOUFILE SET BOUNCE_CHQ = 'Y' WHERE CLIENTCODE = 'K1'"));
    EXPECT_EQ(balances("PEAK"), (QStringList{"K1 100 0", "K2 0 0"}));
    s().gComDbUser = QStringLiteral("COMM");
    s().gComLink = QStringLiteral("COMM");
    EXPECT_EQ(balances("PEAK"), (QStringList{"K1 130 0", "K2 0 0", "K3 40 0"}));
}

TAMVEX_ON_ENGINES(MarginBalancesTest);

}  // namespace
}  // namespace tamvex::test
