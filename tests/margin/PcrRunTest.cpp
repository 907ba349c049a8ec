// The PCR calculation: every figure of a small back office on one date, each box's effect as
// one table of cases, a one-client run replacing only its rows, the valuation fallbacks, and
// a second workstation's run of the date waiting for the first one's rows.
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "core/SessionFixture.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "margin/pcr/PcrRun.h"
#include "margin/pcr/PcrTables.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;

namespace {

const QDate kDay(2024, 6, 14);
const QString kRows = "SELECT CODE, NAME, HOLDINGVAL, MARGIN, MTMVALUE, NSEBAL, SEC_VALUE, MG02_MARGIN, FOBAL, INITMARGIN,"
                      " SECURITYBAL, CURBAL FROM SYSADM.%1 WHERE TDATE = :D ORDER BY CODE";

}  // namespace

class PcrRun : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensurePcrTables(s());
        for (const OwnTable* t : {&kMarginMg02, &kMarginBse}) ensureTable(s(), *t);
        const QDate early(2024, 6, 10);
        exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, BRANCHIND, MARGINACCOUNT) VALUES"
             " ('C1', 'A VERY LONG CLIENT NAME THAT IS CUT', 'Sundry Debtors', NULL, 'M1'),"
             " ('C2', 'SECOND', 'Sundry Debtors', 'BR2', NULL), ('C3', 'NOTHING', 'Sundry Debtors', NULL, NULL),"
             " ('M1', 'MARGIN ACCOUNT', 'Margin Accounts', NULL, NULL)");
        exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NG2024110', :E), ('BG2024110', :E), ('NG2024111', :D)");
        exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, VARIANCE, ISINCODE) VALUES ('S1', 80, 'INE1'), ('S2', NULL, 'INE2'), ('S3', NULL, 'INE3')");
        exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, CLOS, RATE_VAR) VALUES"
             " ('S1', 'NG2024110', 100, 50), ('S3', 'NG2024110', 10, 100)");
        exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE) VALUES ('S2', 'BG2024110', 20)");
        // Old ledger layout: the client in CLIENTCD of TRXTYPE C rows, credit less debit.
        exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, SCRIPCD, DDATE, CREDIT, DEBIT, TRXTYPE) VALUES"
             " ('C1', 'S1', :E, 10, 0, 'C'), ('C1', 'S2', :E, 5, 0, 'C'), ('C1', 'S3', :E, 0, 2, 'C'),"
             " ('C1', 'S1', '2024-06-20', 99, 0, 'C'), ('M1', 'S2', :E, 3, 0, 'C')");
        exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, FILETYPE, MARGIN, MTMVALUE, INITMARGIN, NETPRM_MGN) VALUES"
             " (:D, 'C1', 'MG13', 300, -20, 250, 10), (:D, 'C1', 'MG17', 999, 999, 999, 999)");
        exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, SCRIPCD, SETTNO) VALUES"
             " ('C1', '2024-06-01', 1000, 0, NULL, NULL), ('C1', '2024-06-12', 0, 200, 'F&OMAR', NULL),"
             " ('C1', '2024-06-20', 0, 50, NULL, NULL), ('M1', :E, 75, 0, NULL, NULL), ('C1', :E, 40, 0, NULL, 'B2024110')");
        exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES"
             " (:D, '30', 'C1', 450), (:D, '30', 'C2', 70), (:D, '10', 'C1', 5)");
        exec("INSERT INTO SYSADM.MARGIN_BSE (MARGIN_DATE, CLIENTCD, MARGIN_AMT) VALUES (:D, 'C1', 30)");
        exec("INSERT INTO SYSADM.SECURITYDEPOSIT (CLIENTCD, SCRIPCD, TRXDATE, DQTYCREDIT, DQTYDEBIT) VALUES"
             " ('C1', 'S1', :E, 4, NULL), ('C1', 'S2', :E, 9, 0)");
        (void)early;
    }
    void exec(const QString& sql) { db().exec(sql, {{"D", kDay}, {"E", QDate(2024, 6, 10)}}); }
    PcrOptions day() const
    {
        PcrOptions o;
        o.from = o.to = kDay;
        return o;
    }
    QStringList rows(const QString& table = "DORVAPCR") { return test::tableRows(db(), kRows.arg(table), {{"D", kDay}}); }
};

TEST_P(PcrRun, EveryFigureOfTheDate)
{
    EXPECT_EQ(runPcr(s(), day()), 1);
    // C1: holding 10 x 100 + 5 x 20 (clearing rate) - 2 x 10; nsebal 1000 + 40 without the F&O
    // margin entry and the later row; deposit 4 x 100 x 50% (S2 has no closing rate: not valued);
    // margin account 75. C2 has only its clearing margin; C3 is in no list.
    EXPECT_EQ(rows(), (QStringList{"C1|A VERY LONG CLIENT NAME T|1080|300|-20|1040|200|450|0|250|75|0",
                                   "C2|SECOND|0|0|0|0|0|70|0|0|0|0"}));
    // The same run again gives the same rows.
    runPcr(s(), day());
    EXPECT_EQ(rows().size(), 2);
}

TEST_P(PcrRun, EachBoxChangesItsFigures)
{
    struct Case {
        const char* box;
        std::function<void(PcrOptions&)> set;
        QString c1;
    };
    const Case cases[] = {
        {"With Haircut", [](PcrOptions& o) { o.withHaircut = true; }, "C1|580|300|-20|1040|200|450|250|75"},
        {"Ignore Negative Holding", [](PcrOptions& o) { o.ignoreNegativeHolding = true; }, "C1|1100|300|-20|1040|200|450|250|75"},
        {"Include Margin in Financial", [](PcrOptions& o) { o.marginInFinancial = true; }, "C1|1080|300|-20|840|200|450|250|75"},
        {"Include Net Premium", [](PcrOptions& o) { o.netPremium = true; }, "C1|1080|300|-20|1040|200|450|260|75"},
        {"Ignore Sec Val", [](PcrOptions& o) { o.ignoreSecVal = true; }, "C1|1080|300|-20|1040|0|450|250|75"},
        {"Include BSE MG02", [](PcrOptions& o) { o.includeBseMg02 = true; }, "C1|1080|300|-20|1040|200|480|250|75"},
        {"Consider Margin A/c", [](PcrOptions& o) { o.considerMarginAccount = true; }, "C1|1080|300|-20|1040|260|450|250|75"},
        {"no Include MG02", [](PcrOptions& o) { o.includeMg02 = false; }, "C1|1080|300|-20|1040|200|0|250|75"},
        {"new ledger layout", [](PcrOptions& o) { o.dematNew = true; }, "C1|0|300|-20|1040|200|450|250|75"},
        // A BSE run: the BSE client list, BSE settlements only, no F&O figures.
        {"BSE run", [](PcrOptions& o) { o.bse = true; }, "C1|1080|0|0|40|200|30|0|75"},
    };
    for (const Case& c : cases) {
        PcrOptions o = day();
        c.set(o);
        db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(pcrTable(o)));
        runPcr(s(), o);
        const QStringList got = test::tableRows(
            db(), QStringLiteral("SELECT CODE, HOLDINGVAL, MARGIN, MTMVALUE, NSEBAL, SEC_VALUE, MG02_MARGIN, INITMARGIN, SECURITYBAL"
                                 " FROM SYSADM.%1 WHERE CODE = 'C1'").arg(pcrTable(o)));
        EXPECT_EQ(got, QStringList{c.c1}) << c.box;
        if (!o.includeMg02) {
            EXPECT_EQ(rows().size(), 1) << c.box;  // C2 had only its MG02 margin
        }
    }
}

TEST_P(PcrRun, OneClientOrABranchLeftOutReplacesOnlyItsRows)
{
    runPcr(s(), day());
    exec("UPDATE SYSADM.MARGIN_MG02 SET MARGIN_TOTAL = MARGIN_TOTAL + 1000 WHERE RECORD_TYPE = '30'");
    // One client: the dates are the settlement starts of the range.
    PcrOptions one = day();
    one.client = "C2";
    EXPECT_EQ(runPcr(s(), one), 1);
    EXPECT_EQ(test::tableRows(db(), "SELECT CODE, MG02_MARGIN FROM SYSADM.DORVAPCR ORDER BY CODE"), (QStringList{"C1|450", "C2|1070"}));
    // Branch BR2 left out: C2's row stays as it was.
    exec("UPDATE SYSADM.MARGIN_MG02 SET MARGIN_TOTAL = MARGIN_TOTAL + 1 WHERE RECORD_TYPE = '30'");
    PcrOptions branch = day();
    branch.excludeBranch = "BR2";
    runPcr(s(), branch);
    EXPECT_EQ(test::tableRows(db(), "SELECT CODE, MG02_MARGIN FROM SYSADM.DORVAPCR ORDER BY CODE"), (QStringList{"C1|1451", "C2|1070"}));
    // A client with nothing anywhere gets no row.
    one.client = "C3";
    runPcr(s(), one);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DORVAPCR WHERE CODE = 'C3'").toLongLong(), 0);
}

TEST_P(PcrRun, ASecondWorkstationWaitsForTheDateAndOneSetOfRowsStays)
{
    runPcr(s(), day(), {});
    const QStringList once = rows();
    ASSERT_FALSE(once.isEmpty());
    auto other = workstation();
    {
        // This workstation is in the middle of the date's run.
        Transaction tx(s().db());
        RowReplace(s(), {QStringLiteral("the PCR calculation"), runDateText(kDay)}).lock(s().table(pcrTable(day())), dateKey(kDay));
        int done = 0;
        std::thread b([&] { done = runPcr(other->session, day(), {}); });
        QThread::msleep(1500);
        EXPECT_EQ(done, 0);
        tx.commit();
        b.join();
        EXPECT_EQ(done, 1);
    }
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the PCR calculation", "14-06-2024"));
    EXPECT_EQ(rows(), once);
}

TEST_P(PcrRun, WithoutAClosingRateSettlementHoldingsTakeClearingRates)
{
    exec("DELETE FROM SYSADM.SETTFILE WHERE SETTNO LIKE 'NG%'");
    exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE) VALUES ('S1', 'BG2024110', 90)");
    EXPECT_EQ(settlementBefore(s(), "NG", kDay), "");
    EXPECT_EQ(settlementBefore(s(), "BG", kDay), "BG2024110");
    runPcr(s(), day());
    // S1 at its clearing rate, S2 as before, S3 without any rate worth nothing; no deposit valued.
    EXPECT_EQ(test::tableRows(db(), "SELECT HOLDINGVAL, SEC_VALUE FROM SYSADM.DORVAPCR WHERE CODE = 'C1'"), QStringList{"1000|0"});
    // An empty range of dates still ends well.
    PcrOptions none = day();
    none.from = none.to = QDate(2024, 1, 1);
    EXPECT_EQ(runPcr(s(), none), 0);
}

TEST_P(PcrRun, AFoSeparateDatabaseOverItsLink)
{
    createBackOfficeSchema(db(), "FODATA");
    s().db().ensureOwner("FODATA");  // a link is an attached file on SQLite: the workstation sees it
    const Binds d{{"D", kDay}, {"E", QDate(2024, 6, 10)}, {"L", QDate(2024, 6, 1)}};
    db().exec("INSERT INTO FODATA.FOMARGIN (WDATE, CLIENTCD, FILETYPE, MARGIN, MTMVALUE, INITMARGIN) VALUES (:D, 'C1', 'MG13', 7, 1, 6)", d);
    db().exec("INSERT INTO FODATA.PARTYMST (PAR_CODE, GROUPCODE, FOLINKCODE, FODAILYMARGINCODE) VALUES"
              " ('C1', 'Sundry Debtors', 'F1', 'DM1')", d);
    db().exec("INSERT INTO FODATA.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, SCRIPCD) VALUES ('C1', :E, 11, 0, NULL),"
              " ('C1', :E, 0, 3, 'F&OMAR'), ('DM1', :E, 5, 0, NULL)", d);
    db().exec("INSERT INTO FODATA.BALANCEFILE (PARTY_CODE, BDATE, CREDIT, DEBIT) VALUES ('C1', :E, 100, 0)", d);
    db().exec("INSERT INTO FODATA.SHAREMST (SH_CODE, VARIANCE) VALUES ('S1', 80)", d);
    db().exec("INSERT INTO FODATA.SECURITYDEPOSIT (CLIENTCD, SCRIPCD, TRXDATE, DQTYCREDIT, DQTYDEBIT) VALUES ('F1', 'S1', :E, 2, 0)", d);
    // One price a day: the deposit is valued at the date's price, not once per stored day.
    db().exec("INSERT INTO FODATA.SECURITYVALUEPRICE (SCRIPCD, VALUEDATE, CLOSPRICE) VALUES ('S1', :D, 50), ('S1', :L, 999)", d);
    PcrOptions o = day();
    o.foSeparate = true;
    o.foLink = "FODATA";
    runPcr(s(), o);
    const QString c1 = "SELECT MARGIN, MTMVALUE, INITMARGIN, NSEBAL, FOBAL, SEC_VALUE FROM SYSADM.DORVAPCR WHERE CODE = 'C1'";
    EXPECT_EQ(test::tableRows(db(), c1), QStringList{"7|1|6|1040|16|280"});
    o.marginInFinancial = true;
    runPcr(s(), o);
    EXPECT_EQ(test::tableRows(db(), c1), QStringList{"7|1|6|840|105|280"});
}

TAMVEX_ON_ENGINES(PcrRun);
