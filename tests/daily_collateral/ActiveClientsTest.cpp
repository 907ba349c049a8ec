// The active-client lists of the report period and of the last twelve months, in this
// connection's work tables, on both engines.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class DailyActiveClients : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        // Report period 2024-06-03 .. 2024-06-07.
        insert("SYSADM.SETTFILE", {"SETTNO", "PERIODFROM"},
               {{"NG1", d("2024-06-03")}, {"NG2", d("2024-06-04")}, {"NG0", d("2024-05-31")}, {"NGOLD", d("2023-09-01")}});
        insert("SYSADM.DELV100", {"CLIENTCD", "SETTNO"},
               {{"C_TWO_SETT", "NG1"}, {"C_TWO_SETT", "NG2"}, {"C_BEFORE", "NG0"}, {"C_OLD", "NGOLD"}});
        insert("SYSADM.FOBILL", {"CLIENTID", "BDATE"}, {{"C_FO", d("2024-06-05")}, {"C_FO", d("2024-06-06")}});
        insert("SYSADM.FOMARGIN", {"CLIENTCD", "EXCHANGE", "WDATE"},
               {{"C_MRG", "NSE", d("2024-06-03")},
                {"C_MRG", "NFO", d("2024-06-03")},
                {"C_MRG", "BFO", d("2024-06-04")},
                {"C_MCX", "MCX", d("2024-06-03")},
                {"C_MRG", "NSE", d("2024-06-10")}});
        insert("CURR.CUBILL", {"CLIENTID", "BDATE"}, {{"C_CUR", d("2024-06-03")}, {"C_CUR", d("2024-06-04")}});
        insert("CURR.CUMARGIN", {"CLIENTCD", "WDATE"},
               {{"C_CUR", d("2024-06-03")}, {"C_CUR", d("2024-06-04")}, {"C_CUR", d("2024-06-05")}});
        insert("COMM.COBILL", {"CLIENTID", "BDATE", "EXCHANGE"},
               {{"C_COM", d("2024-06-03"), "MCX"}, {"C_COM", d("2024-06-04"), "MCX"}, {"C_COM", d("2024-06-04"), "NCDEX"}});
    }
    // "CODE EXCH BAL" of MAXTRDATE, sorted.
    QStringList periodList()
    {
        QStringList out;
        for (const Row& r : db2().rows("SELECT CODE, EXCH, BAL FROM MAXTRDATE ORDER BY CODE, EXCH"))
            out << QStringLiteral("%1 %2 %3").arg(r.text(0), r.text(1), r.text(2));
        return out;
    }
    QStringList yearList()
    {
        QStringList out;
        for (const Row& r : db2().rows("SELECT CODE FROM MAXTRDATE_LY ORDER BY CODE")) out << r.text(0);
        return out;
    }
    // The lists are the session connection's own work tables.
    Db& db2() { return s().db(); }
};

TEST_P(DailyActiveClients, PeriodListCountsActivityPerSegment)
{
    buildPeriodActiveClients(s(), d("2024-06-03"), d("2024-06-07"));
    EXPECT_EQ(periodList(), (QStringList{"C_FO FO 1", "C_MCX MCX 1", "C_MRG CM 1", "C_MRG FO 2", "C_TWO_SETT CM 1"}));

    s().gCurrLink = "CURR";
    s().gCurrDbUser = "CURR";
    s().gInclCom = "Y";
    s().gComDbUser = "COMM";
    buildPeriodActiveClients(s(), d("2024-06-03"), d("2024-06-07"));
    EXPECT_EQ(periodList(), (QStringList{"C_COM MCX 1", "C_COM NCDEX 1", "C_CUR CD 4", "C_FO FO 1", "C_MCX MCX 1",
                                         "C_MRG CM 1", "C_MRG FO 2", "C_TWO_SETT CM 1"}));
    s().gInclCom = "y";  // only "Y" switches it on
    buildPeriodActiveClients(s(), d("2024-06-03"), d("2024-06-07"));
    EXPECT_FALSE(periodList().contains("C_COM MCX 1"));

    buildPeriodActiveClients(s(), d("2024-07-01"), d("2024-07-05"));
    EXPECT_TRUE(periodList().isEmpty());
}

TEST_P(DailyActiveClients, TwelveMonthLists)
{
    insert("SYSADM.DEMATLGR", {"CLIENTTO", "TRXTYPE", "SCROLLNO", "DDATE"},
           {{"C_DEMAT", "B", QVariant(), d("2024-01-10")}, {"C_SCROLL", "B", "S9", d("2024-01-10")}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "GROUPCODE", "GROUPLEVEL1", "INTRODATE"},
           {{"C_NEW", "Sundry Debtors/Creditors", "Sundry Debtors/Creditors", d("2024-02-01")},
            {"C_NEW_LATE", "Sundry Debtors/Creditors", "Sundry Debtors/Creditors", d("2024-06-06")},
            {"C_OTHER_GROUP", "Sundry Debtors/Creditors", "Sundry Debtors", d("2024-02-01")}});
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "BILLNO"},
           {{"C_BRV", d("2024-03-01"), "BRV/001"}, {"C_JV", d("2024-03-01"), "JV/001"}});
    // A commodity back office's own bills.
    ddl::createTable(db(), "SYSADM", "COBILL", "CLIENTID VARCHAR2(20), BDATE DATE, EXCHANGE VARCHAR2(10)");
    insert("SYSADM.COBILL", {"CLIENTID", "BDATE"}, {{"C_OWNCOM", d("2024-03-01")}});

    // Report date 2024-06-03, to-date moved to 2024-06-07, look-back 2023-06-03.
    buildLastYearActiveClients(s(), d("2023-06-03"), d("2024-06-03"), d("2024-06-07"));
    EXPECT_EQ(yearList(), (QStringList{"C_BEFORE", "C_DEMAT", "C_FO", "C_NEW", "C_OLD", "C_TWO_SETT"}));
    buildCommodityActiveClients(s(), d("2023-06-03"), d("2024-06-07"));
    EXPECT_EQ(yearList(), (QStringList{"C_NEW", "C_NEW_LATE", "C_OWNCOM"}));

    s().gEnhVoucher = "Y";
    buildLastYearActiveClients(s(), d("2023-06-03"), d("2024-06-03"), d("2024-06-07"));
    EXPECT_TRUE(yearList().contains("C_BRV"));
    EXPECT_FALSE(yearList().contains("C_JV"));
    buildCommodityActiveClients(s(), d("2023-06-03"), d("2024-06-07"));
    EXPECT_TRUE(yearList().contains("C_BRV"));
}

TEST_P(DailyActiveClients, EachWorkstationHasItsOwnList)
{
    auto other = extraSession();
    other->session.gUserRights = s().gUserRights;
    buildPeriodActiveClients(s(), d("2024-06-03"), d("2024-06-07"));
    buildPeriodActiveClients(other->session, d("2024-07-01"), d("2024-07-05"));
    EXPECT_EQ(periodList().size(), 5);
    EXPECT_EQ(other->session.db().scalar("SELECT COUNT(*) FROM MAXTRDATE").toLongLong(), 0);
}

TAMVEX_ON_ENGINES(DailyActiveClients);
