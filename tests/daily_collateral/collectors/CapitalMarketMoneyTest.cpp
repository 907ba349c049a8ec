// The capital-market collector's money side: debit balances with their zero rows, ledger
// balances, the day's bills, MTF accounts, deposits and early pay-in; on both engines.
#include "CollectorFixture.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

class CmMoney : public CollectorTest {};

TEST_P(CmMoney, DebitBalancesAndTheirZeroRows)
{
    for (const auto& [code, bal] : {std::pair{"DR1", -500.25}, std::pair{"CR1", 300.0}, std::pair{"NIL", 0.0}})
        balance("DRCRCODE", code, bal);
    balance("DRCRCODE", "DR1", -100);                  // a second row of the client adds up
    balance("DRCRCODE", "OLD", -50, kReportDay.addDays(-1));  // another date
    balance("DRCRCODE_REAL", "REAL", -70);
    collectCm();
    EXPECT_EQ(values(kEnZrv), QStringList({"CD CR1 0.00", "CD DR1 0.00", "CD NIL 0.00", "CM DR1 -600.25", "FO CR1 0.00",
                                           "FO DR1 0.00", "FO NIL 0.00"}));
    EXPECT_EQ(values(kEnMrgZrv), QStringList({"CM CR1 300.00", "CM DR1 -600.25", "CM NIL 0.00"}));

    // Realisation-date balances feed EN_ZRV only; a commodity link adds MCX and NCDEX zero rows.
    balanceTable = BalanceTable::DrcrcodeReal;
    s().gComLink = QStringLiteral("COMM");
    collectCm();
    EXPECT_EQ(values(kEnZrv), QStringList({"CD REAL 0.00", "CM REAL -70.00", "FO REAL 0.00", "MCX REAL 0.00", "NCDEX REAL 0.00"}));
    EXPECT_EQ(values(kEnMrgZrv), QStringList({"CM CR1 300.00", "CM DR1 -600.25", "CM NIL 0.00"}));
}

TEST_P(CmMoney, ZemboLedgerBalancesOnTheOldScreenIncludeTheMarginAccounts)
{
    balance("DRCRCODE", "C1", 100);
    balance("DRCRCODE_MARGIN", "C1", 250);
    s().gCompanyName = QStringLiteral("ZEMBO SECURITIES");
    collectCm(ReportScreen::Daily51);
    EXPECT_EQ(values(kEnMrgZrv), QStringList({"CM C1 250.00"}));
    collectCm(ReportScreen::Daily65);  // the new screen reads DRCRCODE whatever the firm
    EXPECT_EQ(values(kEnMrgZrv), QStringList({"CM C1 100.00"}));
}

TEST_P(CmMoney, DayBillsByValueDate)
{
    struct Bill {
        const char* party;
        const char* billNo;
        double amount;
        QDate valueDate;
    };
    const QDate d = kReportDay;
    for (const Bill& b : {Bill{"A", "DLV", -100, d}, Bill{"A", "DLV123", -40, d}, Bill{"A", "FDLY01", 30, d},
                          Bill{"B", "OPTD9", 5, d}, Bill{"B", "OPEX9", 7, d}, Bill{"B", "FEXP1", 11, d},
                          Bill{"B", "BPV0001", 1000, d}, Bill{"C", "FDLY02", 99, d.addDays(1)}, Bill{"C", "DLYM01", 3, d}})
        ledger(b.party, d.addDays(-1), b.amount, {{"BILLNO", b.billNo}, {"VALUE_DATE", b.valueDate}});
    collectCm(ReportScreen::Daily65);  // "DLV" only as the whole first four characters
    EXPECT_EQ(values(kEnMtmZrv), QStringList({"CM A -70.00", "CM B 23.00"}));
    collectCm(ReportScreen::Daily51);  // every bill that begins "DLV"
    EXPECT_EQ(values(kEnMtmZrv), QStringList({"CM A -110.00", "CM B 23.00"}));

    // The currency ledger's bills join the same "CM" row; commodity bills go to their exchange.
    s().gCurrLink = QStringLiteral("CURR");
    s().gComLink = QStringLiteral("COMM");
    ledger("A", d, 15, {{"BILLNO", "DLYE7"}, {"VALUE_DATE", d}}, "CURR.PARTYTRN");
    ledger("A", d, 4, {{"BILLNO", "DLV"}, {"VALUE_DATE", d}}, "CURR.PARTYTRN");  // not a currency bill
    ledger("C", d, 8, {{"BILLNO", "OPTE1"}, {"VALUE_DATE", d}, {"EXCHANGE", "NCDEX"}}, "COMM.PARTYTRN");
    ledger("C", d, 9, {{"BILLNO", "OPEX1"}, {"VALUE_DATE", d}, {"EXCHANGE", "MCX"}}, "COMM.PARTYTRN");  // not a commodity bill
    collectCm(ReportScreen::Daily65);
    EXPECT_EQ(values(kEnMtmZrv), QStringList({"CM A -55.00", "CM B 23.00", "NCDEX C 8.00"}));
}

TEST_P(CmMoney, MtfAccountBalances)
{
    client("C1", {{"MGNCODE", "MGN-C1"}, {"COLLCODE", "COL-C1"}});
    client("C2", {{"MGNCODE", "GHOST"}});  // not an account of the master
    for (const char* code : {"MGN-C1", "COL-C1", "F-C1", "F-IDLE"}) client(code, {{"GROUPCODE", "MTF Accounts"}});
    const QDate d = kReportDay;
    ledger("MGN-C1", d, -1000);
    ledger("MGN-C1", d.addDays(1), -5000);  // after the date
    ledger("COL-C1", d.addDays(-3), 250);
    ledger("F-C1", d, 40);
    ledger("GHOST", d, 60);
    collectCm(ReportScreen::Daily65);
    EXPECT_EQ(staged(kEnMtfZrv, QStringLiteral("EXCH, CODE, VALUE, FBAL, CBAL")),
              QStringList({"CM COL-C1 0.00 0.00 250.00", "CM F-C1 0.00 40.00 0.00", "CM MGN-C1 -1000.00 0.00 0.00"}));
    collectCm(ReportScreen::Daily51);  // no MTF tables on the old screen: the date's rows stay
    EXPECT_EQ(staged(kEnMtfZrv, QStringLiteral("CODE")).size(), 3);
}

TEST_P(CmMoney, DepositsLiveOnTheDateNetOfReleases)
{
    const QDate d = kReportDay;
    struct Deposit {
        const char* head;
        const char* segment;
        const char* entryType;
        const char* type;
        double amount;
        QDate entered, matures;
    };
    for (const Deposit& x : {
             Deposit{"FC1", "NSE", "FDR", nullptr, 1000, d.addMonths(-6), d},           // matures on the date: counts
             Deposit{"FC1", "BSE", "FDR", nullptr, 200, d.addMonths(-6), d.addYears(1)},  // a second CM row
             Deposit{"FC2", "NFO", "FDR", nullptr, 500, d.addDays(1), d.addYears(1)},     // entered after the date
             Deposit{"FC3", "NFO", "FDR", nullptr, 700, d.addYears(-1), d.addDays(-1)},   // matured before it
             Deposit{"FC4", "NFO", "FDR", nullptr, 300, d.addYears(-1), d.addYears(1)},
             Deposit{"FC4", "NFO", "FDR", "RELEASE", 300, d.addDays(-5), d.addYears(1)},  // released whole
             Deposit{"FC5", "NSE-SX", "FDR", nullptr, 150, d.addYears(-1), d.addYears(1)},
             Deposit{"FC6", "MCX", "FDR", nullptr, 120, d.addYears(-1), d.addYears(1)},    // any other segment: FO
             Deposit{"FC7", nullptr, "FDR", nullptr, 110, d.addYears(-1), d.addYears(1)},
             Deposit{"FC8 ", "NFO", "BG", nullptr, 900, d.addYears(-1), d.addYears(1)},
             Deposit{"FC8", "NFO", "BG", "RELEASE", 100, d.addYears(-1), d.addYears(1)},
         })
        put(QStringLiteral("FDR"), {{"HEAD", x.head}, {"SEGMENT", x.segment ? QVariant(x.segment) : QVariant()},
                                    {"ENTRY_TYPE", x.entryType}, {"TYPE", x.type ? QVariant(x.type) : QVariant()},
                                    {"FDRAMT", x.amount}, {"ENTRYDATE", x.entered}, {"MATUREDATE", x.matures}});
    put(QStringLiteral("COMM.FDR"), {{"HEAD", "FC1"}, {"SEGMENT", "MCX"}, {"ENTRY_TYPE", "FDR"}, {"FDRAMT", 55.0},
                                     {"ENTRYDATE", d.addYears(-1)}, {"MATUREDATE", d.addYears(1)}});
    collectCm();
    EXPECT_EQ(values(kEnFdrZrv), QStringList({"CD C5 150.00", "CM C1 1000.00", "CM C1 200.00", "FO C6 120.00", "FO C7 110.00"}));
    EXPECT_EQ(values(kEnBgZrv), QStringList({"FO C8 800.00"}));
    s().gComLink = QStringLiteral("COMM");  // the commodity register keeps its segment
    collectCm();
    EXPECT_EQ(values(kEnFdrZrv).filter(QStringLiteral("MCX")), QStringList({"MCX C1 55.00"}));
}

TEST_P(CmMoney, EarlyPayInByTheCodeAfterTheLeadingE)
{
    const QDate d = kReportDay;
    ledger("E-123", d.addDays(-2), 500, {{"CHQNO", "EPI"}});
    ledger("E-123", d, -200, {{"CHQNO", "EPI"}});
    ledger("E-E12", d, 75, {{"CHQNO", "EPI"}});
    ledger("E-9", d, 10, {{"CHQNO", "EPI"}});
    ledger("E-9", d, -10, {{"CHQNO", "EPI"}});        // nets to 0: no row
    ledger("E-7", d, 30, {{"CHQNO", "CHQ1"}});        // not early pay-in
    ledger("E-5", d.addDays(1), 60, {{"CHQNO", "EPI"}});  // after the date
    collectCm();
    EXPECT_EQ(values(kEnEarlyZrv), QStringList({"CM 12 75.00", "CM 123 300.00"}));
}

}  // namespace

TAMVEX_ON_ENGINES(CmMoney);
