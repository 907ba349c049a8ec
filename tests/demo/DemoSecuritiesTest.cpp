// The demo's inputs of the pay-in, unpaid-securities and charge screens: trades of the last
// trading days in the trade book, its summary and the bills' scrip summary (with clients of
// a trading member), the unpaid
// purchases kept in the unpaid-securities account, early deliveries of sales, the stamp-duty
// rates; and the T5 debit computation finds clients on the demo's pay-in dates. On both engines.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "demo/DemoSession.h"
#include "securities/t5/T5Debits.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class DemoSecurities : public DbTest {
protected:
    qint64 count(const QString& sql, const Binds& binds = {}) { return db().scalar(sql, binds).toLongLong(); }
};

TEST_P(DemoSecurities, TradesUnpaidSecuritiesAndStampDutyRatesForTheScreens)
{
    createDemoData(db(), test::demoOptions(120, 6000));
    const QDate last = test::kDemoLastDay;
    // Trades on each of the last ten trading days, in NSE settlements of their day, at a rate.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT TRN_DATE) FROM SYSADM.TRNMAST_SUMM"), 10);
    EXPECT_EQ(db().scalar("SELECT MAX(TRN_DATE) FROM SYSADM.TRNMAST_SUMM").toDate(), last);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM T JOIN SYSADM.SETTFILE F ON F.SETTNO = T.TRN_SETTNO"
                    " AND F.PERIODFROM = T.TRN_DATE WHERE T.TRN_MKTRATE > 0 AND T.TRN_QTY <> 0"),
              count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM"));
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE FUND_FLAG = 'Y'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE TRN_QTY < 0"), 0);
    // Purchases of the trading member's clients in every settlement of those days.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM T JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.TRN_CLIENTCD"
                    " WHERE P.BRANCHIND = 'TM' AND T.TRN_QTY > 0"),
              3 * count("SELECT COUNT(DISTINCT TRN_SETTNO) FROM SYSADM.TRNMAST_SUMM"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TRNMAST"), count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM"));
    // The bills' summary of the trades not funded: purchases pay out, sales bring in.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.SCRIPSUM"),
              count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE FUND_FLAG IS NULL"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.SCRIPSUM S JOIN SYSADM.TRNMAST_SUMM T ON T.TRN_CLIENTCD = S.CLIENTCD"
                    " AND T.TRN_SETTNO = S.SETTNO AND T.TRN_SCRIP = S.SCRIPCD WHERE SIGN(S.NETVALUE) = SIGN(T.TRN_QTY)"),
              0);
    // Each trade's settlement obligation: the client owes a sale's shares and is owed a purchase's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR D JOIN SYSADM.TRNMAST_SUMM T ON T.TRN_CLIENTCD = D.CLIENTCD"
                    " AND T.TRN_SETTNO = D.SETTNO AND T.TRN_SCRIP = D.SCRIPCD AND T.TRN_DATE = D.DDATE"
                    " WHERE D.TRXTYPE = 'C' AND D.SCROLLNO IS NULL AND D.SCROLLDATE IS NULL"
                    " AND D.CREDIT - D.DEBIT = T.TRN_QTY"),
              count("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM"));
    // Unpaid purchases: pairs from the pool into CUSPA on the pay-in date of their settlement.
    const qint64 kept = count("SELECT COUNT(*) FROM SYSADM.DEMATLGR D JOIN SYSADM.SETTFILE F ON F.SETTNO = D.SETTNO"
                              " AND F.PAYINDATE = D.DDATE WHERE D.CLIENTCD = 'CUSPA' AND D.TRXTYPE = 'U' AND D.DEBIT > 0");
    EXPECT_GT(kept, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'CUSPA' GROUP BY CONTROLNO"
                    " HAVING COUNT(*) = 2 AND SUM(DEBIT) = SUM(CREDIT)) X"),
              kept);
    // Early deliveries of sales, on the trade day, from the pool to the clearing corporation.
    const qint64 early = count("SELECT COUNT(*) FROM SYSADM.DEMATLGR D JOIN SYSADM.TRNMAST_SUMM T ON T.TRN_CLIENTCD = D.CLIENTTO"
                               " AND T.TRN_SETTNO = D.SETTNO AND T.TRN_SCRIP = D.SCRIPCD AND T.TRN_DATE = D.DDATE"
                               " WHERE D.SCROLLNO = 'EARLY' AND D.CLIENTCD = 'POOL01' AND D.CREDIT = 0 - T.TRN_QTY");
    EXPECT_GT(early, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'EARLY' GROUP BY CONTROLNO"
                    " HAVING COUNT(*) = 2 AND SUM(DEBIT) = SUM(CREDIT)) X"),
              early);
    // LiquidBees units held through the beneficiary account BEN01 for some clients.
    EXPECT_GT(count("SELECT COUNT(*) FROM (SELECT CLIENTTO FROM SYSADM.DEMATLGR WHERE CLIENTCD = 'BEN01' AND SCRIPCD = '190001'"
                    " GROUP BY CLIENTTO HAVING SUM(DEBIT) - SUM(CREDIT) > 0) X"),
              0);
    // Depository holdings of the last trading day, of clients of the depository named.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.DPHOLDINGMST WHERE WDATE = :D AND BFACTYPE_NEW = '21'", {{"D", last}}), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.CDSL_HOLDINGMST WHERE HOLDINGDATE = :D AND BLOCKLOCKFLAG = 'F'", {{"D", last}}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CDSL_HOLDINGMST C JOIN SYSADM.PARTYMST P ON P.PAR_CODE = C.PARTY_CODE"
                    " WHERE P.DPCODE <> C.DPID OR C.HOLDING <= 0"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TAXMASTER WHERE TAXTYPE = 'STAMPDUTY' AND CLIENTCD = 'ZZZZZZ'"), 1);

    // The T5 debit screen's computation on the last NG pay-in date up to the last trading day.
    const QDate payin =
        db().scalar("SELECT MAX(PAYINDATE) FROM SYSADM.SETTFILE WHERE SETTNO LIKE 'NG%' AND PAYINDATE <= :D", {{"D", last}})
            .toDate();
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);
    const qint64 debits = t5::computeT5Debits(*s, t5::debitRangeProfile(*s, false), {payin, {}, {}, {}});
    EXPECT_GT(debits, 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.T5DEBIT_DETAIL_RANGE WHERE TDATE = :D AND SCRIP NOT IN ('Opening', 'Adjustment')",
                    {{"D", payin}}),
              0);
}

TAMVEX_ON_ENGINES(DemoSecurities);

}  // namespace
