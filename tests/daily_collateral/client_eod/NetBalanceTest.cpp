// Each client's net balance and margin shortage of a date (EN_COLL_NETBAL): the sources, the
// valuation of pledged, repledged and unpaid securities, the derived amounts and the replace of
// the date's rows; on both engines.
#include <gtest/gtest.h>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/calc/NetBalance.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class ClientNetBalance : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        tamvex::test::calcPrerequisites(s(), db(), prev);
        for (const OwnTable* t : {&kEnCollNetbal, &kLatestMargin}) ensureTable(s(), *t);
        insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"},
               {{"A1", "UA1", "Sundry Debtors/Creditors"}, {"B2", QVariant(), "Sundry Debtors/Creditors"},
                {"OWN", QVariant(), "Own Accounts"}});
    }
    struct Net {
        double margin, rplg, bal, epi, plg, cusa, total, clr, req, depo, shortage;
    };
    std::optional<Net> row(const char* code, const QDate& date)
    {
        const auto r = db().first("SELECT MARGIN, RPLG, BAL, EPI, PLG_RPLG, CUSA, TOTAL, CLR_BAL, MARGIN_REQ, NET_DEPO, MARGIN_SHORTAGE"
                                  " FROM SYSADM.EN_COLL_NETBAL WHERE WDATE = :D AND CODE = :C",
                                  {{"D", date}, {"C", code}});
        if (!r) return std::nullopt;
        auto v = [&](int i) { return r->value(i).toDouble(); };
        return Net{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10)};
    }
    qint64 run(bool clearWithEpi = false)
    {
        return calcNetBalance(s(), {day, rateDay, BalanceTable::DrcrcodeReal, valuation::Haircut::RateVar, clearWithEpi});
    }
    void balance(const char* table, const char* code, double bal)
    {
        insert(QStringLiteral("SYSADM.") + table, {"WDATE", "CODE", "BAL"}, {{day, code, bal}});
    }
    const QDate day = d("2024-06-14");
    const QDate prev = d("2024-06-13");
    const QDate rateDay = d("2024-06-12");
};

TEST_P(ClientNetBalance, BalanceMarginEarlyPayInAndShortage)
{
    balance("DRCRCODE", "A1", 50000);
    balance("DRCRCODE_REAL", "A1", 40000);
    balance("DRCRCODE", "OWN", 999);  // not a client
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN", "MARGIN_P"},
           {{day, "A1", "CM", 60000.0, 60000.0}, {day, "A1", "FO", 20000.0, 20000.0}, {prev, "A1", "CM", 1.0, 1.0}});
    // Early pay-in: "E-" + the whole client code, however long; a zero sum gives no row.
    insert("SYSADM.PARTYTRN", {"WDATE", "PARTY_CD", "CREDIT", "DEBIT"},
           {{prev, "E-A1", 10000.0, 0.0}, {d("2024-06-15"), "E-A1", 5.0, 0.0}, {day, "E-CLIENTCODE123456", 70.0, 20.0},
            {day, "E-B2", 30.0, 30.0}});

    EXPECT_EQ(run(), 2);
    const std::optional<Net> a = row("A1", day);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->margin, 80000);
    EXPECT_DOUBLE_EQ(a->bal, 50000);      // posting-date balances
    EXPECT_DOUBLE_EQ(a->clr, 40000);      // the screen's balance table
    EXPECT_DOUBLE_EQ(a->epi, 10000);
    EXPECT_DOUBLE_EQ(a->total, 60000);
    EXPECT_DOUBLE_EQ(a->req, 80000);
    EXPECT_DOUBLE_EQ(a->depo, 60000);     // max(CLR_BAL, min(MARGIN_REQ, TOTAL))
    EXPECT_DOUBLE_EQ(a->shortage, -20000);
    const std::optional<Net> e = row("CLIENTCODE123456", day);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->epi, 50);
    EXPECT_DOUBLE_EQ(e->margin, 0);
    EXPECT_DOUBLE_EQ(e->bal, 0);
    EXPECT_FALSE(row("B2", day));
    EXPECT_FALSE(row("OWN", day));

    // "Clear Bal with EPI": the clearing balance plus the early pay-in.
    run(true);
    EXPECT_DOUBLE_EQ(row("A1", day)->depo, 50000);
    // A second run replaces the date's rows; other dates keep theirs.
    insert("SYSADM.EN_COLL_NETBAL", {"WDATE", "CODE", "MARGIN"}, {{prev, "A1", 5.0}});
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_COLL_NETBAL WHERE WDATE = :D", {{"D", day}}), 2);
    EXPECT_TRUE(row("A1", prev));
}

TEST_P(ClientNetBalance, PledgedRepledgedAndUnpaidSecurities)
{
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}, {"S3"}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"},
           {{"S1", rateDay, 100.0, 50.0}, {"S2", rateDay, 100.0, 50.0}, {"S1", day, 999.0, 0.0}});
    insert("SYSADM.CLGRATE", {"CLG_SCRIPCD", "CDATE", "CLG_RATE", "RATE_VAR"}, {{"S3", rateDay, 10.0, 90.0}});
    insert("SYSADM.SUBCLIENT", {"CLIENTCD", "TYPE"}, {{"UNPAID1", "CLNT UNPAID"}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRXTYPE", "CLIENTCD", "CLIENTTO", "TRADING_CODE", "SCRIPCD", "CREDIT", "DEBIT"},
           {// Pledged by A1: 10 of S1; S2 is not in the scrip master.
            {prev, "M", "POOL1", "A1", QVariant(), "S1", 0.0, 10.0},
            {prev, "M", "POOL1", "A1", QVariant(), "S2", 0.0, 10.0},
            // Repledged for A1 (its short name): 4 of S1.
            {prev, "R", "RPLG1", QVariant(), "UA1", "S1", 0.0, 4.0},
            // After the date: not counted.
            {d("2024-06-15"), "M", "POOL1", "A1", QVariant(), "S1", 0.0, 100.0},
            // Unpaid securities held for B2: 10 of S3 at clearing rate 10, haircut 90 capped at 80.
            {prev, "B", "UNPAID1", "B2", QVariant(), "S3", 0.0, 10.0},
            {prev, "B", "OTHER", "B2", QVariant(), "S3", 0.0, 10.0}});
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN", "MARGIN_P"}, {{day, "A1", "CM", 100.0, 100.0}});

    run();
    const std::optional<Net> a = row("A1", day);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->plg, 300);   // (10 - 4) x 100 x 50%
    EXPECT_DOUBLE_EQ(a->rplg, 200);  // 4 x 100 x 50%
    EXPECT_DOUBLE_EQ(a->total, 300);
    EXPECT_DOUBLE_EQ(a->req, 0);     // repledged above the margin
    EXPECT_DOUBLE_EQ(a->shortage, 400);
    const std::optional<Net> b = row("B2", day);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->cusa, 80);   // 10 x 10 x 80%
    EXPECT_DOUBLE_EQ(b->total, 80);

    // No rates at the rate date: pledges left out, unpaid valued at 0.
    calcNetBalance(s(), {day, d("2020-01-01"), BalanceTable::Drcrcode, valuation::Haircut::RateVar, false});
    EXPECT_DOUBLE_EQ(row("A1", day)->plg, 0);
    EXPECT_DOUBLE_EQ(row("A1", day)->rplg, 0);
    EXPECT_DOUBLE_EQ(row("B2", day)->cusa, 0);
}

TAMVEX_ON_ENGINES(ClientNetBalance);
