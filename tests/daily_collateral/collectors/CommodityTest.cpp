// The commodity-database collector: its money tables under "MCX", the securities valued at
// the NSE database's rates only when that database is linked, the warehouse receipts and the
// commodity bank segment; on both engines.
#include "CollectorFixture.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

const QDate kComMon(2024, 6, 10);  // an "NG" settlement starts: the rate date of kReportDay

class Commodity : public CollectorTest {
protected:
    daily::CalcDone collectCom(ReportScreen screen = ReportScreen::Daily65) { return collect(Builder::Com, inputs(screen)); }
};

TEST_P(Commodity, MoneyTablesUnderMcx)
{
    const QDate d = kReportDay;
    for (const auto& [code, bal] : {std::pair{"DR", -80.0}, std::pair{"CR", 30.0}}) balance("DRCRCODE", code, bal);
    balance("DRCRCODE_MARGIN", "CR", 45);
    balance("DRCRCODE_MARGIN", "DR", -90);
    // The day's bills of every exchange make one "MCX" row per party.
    ledger("DR", d.addDays(-1), -100, {{"BILLNO", "DLYM01"}, {"VALUE_DATE", d}, {"EXCHANGE", "MCX"}});
    ledger("DR", d.addDays(-1), 40, {{"BILLNO", "FEXP01"}, {"VALUE_DATE", d}, {"EXCHANGE", "NCDEX"}});
    ledger("DR", d.addDays(-1), 9, {{"BILLNO", "OPEX01"}, {"VALUE_DATE", d}, {"EXCHANGE", "MCX"}});    // not a commodity bill
    ledger("CR", d.addDays(-1), 7, {{"BILLNO", "OPTE01"}, {"VALUE_DATE", d.addDays(1)}, {"EXCHANGE", "MCX"}});  // another day
    put(QStringLiteral("FDR"), {{"HEAD", "FDR"}, {"SEGMENT", "NSE"}, {"ENTRY_TYPE", "FDR"}, {"FDRAMT", 500.0},
                                {"ENTRYDATE", d.addYears(-1)}, {"MATUREDATE", d}});
    put(QStringLiteral("FDR"), {{"HEAD", "FDR"}, {"SEGMENT", "NFO"}, {"ENTRY_TYPE", "FDR"}, {"FDRAMT", 70.0},
                                {"ENTRYDATE", d.addYears(-1)}, {"MATUREDATE", d.addYears(1)}});
    put(QStringLiteral("FDR"), {{"HEAD", "BCR"}, {"SEGMENT", "MCX"}, {"ENTRY_TYPE", "BG"}, {"FDRAMT", 60.0},
                                {"ENTRYDATE", d.addYears(-1)}, {"MATUREDATE", d.addYears(1)}});
    ensureTable(db(), QStringLiteral("SYSADM"), kEnEarlyZrv);
    put(QStringLiteral("EN_EARLY_ZRV"), {{"WDATE", d}, {"EXCH", "CM"}, {"CODE", "DR"}, {"VALUE", 5.0}});
    collectCom();
    EXPECT_EQ(values(kEnZrv), QStringList({"MCX DR -80.00"}));
    EXPECT_EQ(values(kEnMrgZrv), QStringList({"MCX CR 45.00", "MCX DR -90.00"}));
    EXPECT_EQ(values(kEnMtmZrv), QStringList({"MCX DR -60.00"}));
    EXPECT_EQ(values(kEnFdrZrv), QStringList({"FO DR 70.00", "MCX DR 500.00"}));
    EXPECT_EQ(values(kEnBgZrv), QStringList({"FO CR 60.00"}));
    EXPECT_EQ(values(kEnEarlyZrv), QStringList());  // cleared, never filled
}

TEST_P(Commodity, SecuritiesOnlyWithTheNseDatabase)
{
    const QDate d = kReportDay;
    client(QStringLiteral("C1"));
    client(QStringLiteral("TC1"));
    scrip(QStringLiteral("S1"), QStringLiteral("ONE"), QStringLiteral("INE1"), {{"SHARE_TYPE", "BE"}});
    scrip(QStringLiteral("S2"), QStringLiteral("TWO"), QStringLiteral("INE2"));
    settlement(QStringLiteral("NG24110"), kComMon, d);
    settlement(QStringLiteral("NN24111"), d.addDays(-1), d.addDays(2));  // the 51-field screen's kind
    settlement(QStringLiteral("NG24111"), d, d.addDays(2));              // starts on the date: not before it
    closing(QStringLiteral("S1"), kComMon, 100, 90);
    closing(QStringLiteral("S1"), d, 999, 100);
    clearing(QStringLiteral("S2"), kComMon, 10, 50);
    put(QStringLiteral("REPLEDGE_ACCOUNT"), {{"MCX_NSDL", "RPMCX"}, {"NCDEX_CDSL", "RPNC"}});
    put(QStringLiteral("SUBCLIENT"), {{"CLIENTCD", "UNPAID1"}, {"TYPE", "CLNT UNPAID"}});
    const char* ledger = "DEMATLGR_COMM";
    demat("M", QStringLiteral("C1"), QStringLiteral("S1"), 10, kComMon, {}, ledger);
    demat("M", QStringLiteral("C1"), QStringLiteral("S2"), 20, kComMon, {}, ledger);
    demat("M", QStringLiteral("TC1"), QStringLiteral("S1"), 2, kComMon, {}, ledger);
    demat("R", QStringLiteral("X"), QStringLiteral("S1"), 5, kComMon, {{"CLIENTCD", "RPMCX"}, {"TRADING_CODE", "TC1"}}, ledger);
    demat("R", QStringLiteral("X"), QStringLiteral("S1"), 1, kComMon, {{"CLIENTCD", "RPNC"}, {"TRADING_CODE", "TC1"}}, ledger);
    demat("R", QStringLiteral("X"), QStringLiteral("S1"), 3, kComMon, {{"CLIENTCD", "ELSE"}, {"TRADING_CODE", "TC1"}}, ledger);
    demat("B", QStringLiteral("C1"), QStringLiteral("S1"), 4, kComMon, {{"CLIENTCD", "UNPAID1"}}, ledger);
    // Pool: a purchase paid out after the date, of a scrip without rates too.
    for (const char* s : {"S1", "S3"})
        demat("B", QStringLiteral("C1"), QString::fromLatin1(s), 6, kComMon,
              {{"CLIENTCD", "POOL1"}, {"SETTNO", "NG24111"}, {"SCROLLNO", "P1"}}, ledger);
    // Warehouse receipts: at the rate date with the link, at the report date without one.
    put(QStringLiteral("STOCKPLEDGE"), {{"CLIENTCODE", "C1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"QTY", 2.0}, {"TRD_DATE", kComMon}});
    put(QStringLiteral("STOCKPLEDGERATE"), {{"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"WDATE", kComMon}, {"RATE", 100.0}, {"RATE_VAR", 10.0}});
    put(QStringLiteral("STOCKPLEDGERATE"), {{"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"WDATE", d}, {"RATE", 50.0}, {"RATE_VAR", 10.0}});

    const CalcDone without = collectCom();
    EXPECT_EQ(without.rateDate, d);
    for (const OwnTable* t : {&kEnStkZrv, &kEnPRZrv, &kEnRZrv, &kEnPZrv, &kEnTZrv}) EXPECT_EQ(values(*t), QStringList()) << t->name;
    EXPECT_EQ(staged(kEnCommZrv, QStringLiteral("EXCH, CODE, SH_TYPE, VALUE")), QStringList({"MCX C1 WH 90.00"}));

    s().gNseLink = QStringLiteral("SYSADM");
    EXPECT_EQ(collectCom().rateDate, kComMon);
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("EXCH, CODE, SH_TYPE, SCRIPCD, VALUE, ACTYPE")),
              QStringList({"MCX C1 BE S1 900.00 C", "MCX C1 EQ S2 100.00 C", "MCX TC1 BE S1 180.00 C"}));
    // TC1 pledged 2 and repledged 9 under its trading code: a negative value.
    EXPECT_EQ(staged(kEnPRZrv, QStringLiteral("CODE, SCRIPCD, SH_TYPE, VALUE")),
              QStringList({"C1 S1 - 900.00", "C1 S2 - 100.00", "TC1 S1 - -630.00"}));
    EXPECT_EQ(staged(kEnRZrv, QStringLiteral("EXCH, CODE, SCRIPCD, VALUE")), QStringList({"MCX TC1 S1 450.00", "NCDEX TC1 S1 90.00"}));
    EXPECT_EQ(staged(kEnPZrv, QStringLiteral("EXCH, CODE, SH_TYPE, SCRIPCD, VALUE")),
              QStringList({"MCX C1 POOL S1 540.00", "MCX C1 POOL S3 -"}));
    EXPECT_EQ(values(kEnTZrv), QStringList({"MCX C1 360.00"}));  // the full percentage, no cap
    EXPECT_EQ(staged(kEnCommZrv, QStringLiteral("CODE, VALUE")), QStringList({"C1 180.00"}));

    // The 51-field screen takes its rate date from the "NN" settlements.
    EXPECT_EQ(collectCom(ReportScreen::Daily51).rateDate, d.addDays(-1));
}

TEST_P(Commodity, BankAllocationGoesToTheCommodityExchangeOfTheGreatestRequirement)
{
    struct Bank {
        const char* client;
        std::map<QString, QVariant> requirement;
        const char* segment;
    };
    for (const Bank& b : {Bank{"K1", {{"NCDEX", 30.0}, {"MCX", 10.0}}, "NCDEX"}, Bank{"K2", {{"NFO", 50.0}, {"ICEX", 5.0}}, "MCX"},
                          Bank{"K3", {{"ICEX", 8.0}}, "ICEX"}, Bank{"K4", {}, "MCX"}}) {
        if (!b.requirement.empty()) {
            auto row = b.requirement;
            row.insert({{"WDATE", kReportDay}, {"CLIENTCD", b.client}});
            put(QStringLiteral("ALLOCATION_MRG"), row);
        }
        put(QStringLiteral("ALLOCATION_MRG_1"), {{"WDATE", kReportDay}, {"CLIENTCD", b.client}, {"BANK_A", 10.0}});
    }
    put(QStringLiteral("ALLOCATION_MRG_2"), {{"WDATE", kReportDay}, {"CLIENTCD", "K1"}, {"MCX_A", 100.0}, {"MCX_FD_A", 25.0},
                                             {"CM_A", 99.0}});
    collectCom();
    EXPECT_EQ(staged(kEnAlloZrv, QStringLiteral("CODE, EXCH, CASH, FD, BG, CLEAR, BANK")),
              QStringList({"K1 ICEX 0.00 0.00 0.00 0.00 0.00", "K1 MCX 75.00 25.00 0.00 100.00 0.00",
                           "K1 NCDEX 0.00 0.00 0.00 0.00 10.00", "K2 MCX 0.00 0.00 0.00 0.00 10.00",
                           "K3 ICEX 0.00 0.00 0.00 0.00 10.00", "K4 MCX 0.00 0.00 0.00 0.00 10.00"}));
}

}  // namespace

TAMVEX_ON_ENGINES(Commodity);
