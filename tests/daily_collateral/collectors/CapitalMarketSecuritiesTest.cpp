// The capital-market collector's securities side: the rate date, the valuation fallbacks,
// pledges against repledges, MTF accounts, the pool, commodity pledges, unpaid securities and
// the allocated deposits; on both engines.
#include "CollectorFixture.h"

#include "core/session/Settings.h"
#include "daily_collateral/collectors/StagingRun.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

const QDate kMon(2024, 6, 10);   // the current "NG" settlement starts
const QDate kRates(2024, 6, 3);  // the previous one: the rate date of kReportDay

class CmSecurities : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        settlement(QStringLiteral("NG24099"), kRates, kRates.addDays(3));
        settlement(QStringLiteral("NG24100"), kMon, kMon.addDays(3));
        client(QStringLiteral("C1"), {{"SHORTNM", "TC1"}});
        scrip(QStringLiteral("S1"), QStringLiteral("ALPHA LTD"), QStringLiteral("INE000A01011"), {{"SH_SYMBOL", "ALPHA"}});
        closing(QStringLiteral("S1"), kRates, 100, 80);
    }
};

TEST_P(CmSecurities, RateDateIsTheStartOfTheSettlementBeforeTheCurrentOne)
{
    // "NG" settlements start on 03-06 (kRates), 10-06 (kMon) and 14-06 (kReportDay); the
    // 51-field screen's "NN" ones on 05-06 only.
    settlement(QStringLiteral("NG24101"), kReportDay, kReportDay.addDays(3));
    settlement(QStringLiteral("NN24050"), QDate(2024, 6, 5), QDate(2024, 6, 8));
    struct Case {
        QDate day;
        const char* company;
        ReportScreen screen;
        QDate sett, rate;
    };
    for (const Case& c : {
             Case{kReportDay, "MERIDIAN", ReportScreen::Daily65, kReportDay, kMon},          // a settlement starts on the date
             Case{QDate(2024, 6, 12), "MERIDIAN", ReportScreen::Daily65, kMon, kRates},      // inside one (or a holiday)
             // No settlement starts before the current one: the report date, not that start.
             Case{kRates, "MERIDIAN", ReportScreen::Daily65, kRates, kRates},
             Case{QDate(2024, 6, 5), "MERIDIAN", ReportScreen::Daily65, kRates, QDate(2024, 6, 5)},
             Case{QDate(2024, 5, 31), "MERIDIAN", ReportScreen::Daily65, QDate(2024, 5, 31), QDate(2024, 5, 31)},  // none at all
             // Yorr: the report date is the settlement date; the rate date the latest start before it.
             Case{QDate(2024, 6, 12), "YORR CAPITAL", ReportScreen::Daily65, QDate(2024, 6, 12), kMon},
             Case{QDate(2024, 6, 5), "YORR CAPITAL", ReportScreen::Daily65, QDate(2024, 6, 5), kRates},
             Case{kRates, "YORR CAPITAL", ReportScreen::Daily65, kRates, kRates},
             // The 51-field screen reads "NN" settlements by the same rule.
             Case{QDate(2024, 6, 12), "MERIDIAN", ReportScreen::Daily51, QDate(2024, 6, 5), QDate(2024, 6, 12)},
         }) {
        s().gCompanyName = QString::fromLatin1(c.company);
        const CalcDone done = collectCm(c.screen, c.day);
        EXPECT_EQ(done.settDate, c.sett) << c.day.toString().toStdString() << " " << c.company;
        EXPECT_EQ(done.rateDate, c.rate) << c.day.toString().toStdString() << " " << c.company;
    }
}

TEST_P(CmSecurities, PledgesValuedAtClosingElseClearingRate)
{
    scrip(QStringLiteral("S2"), QStringLiteral("BETA LTD"), QStringLiteral("INE000B01011"));
    scrip(QStringLiteral("S3"), QStringLiteral("GAMMA LTD"), QStringLiteral("INE000C01011"));
    clearing(QStringLiteral("S1"), kRates, 999, 10);  // the closing rate wins
    clearing(QStringLiteral("S2"), kRates, 50.5, 90);
    closing(QStringLiteral("S3"), kMon, 70, 100);  // not the rate date: no price
    client(QStringLiteral("OWN1"), {{"GROUPCODE", "Own Accounts"}});
    for (const char* s : {"S1", "S2", "S3", "S9"}) demat("M", QStringLiteral("C1"), QString::fromLatin1(s), 10, kMon);
    demat("M", QStringLiteral("C1"), QStringLiteral("S1"), -3, kReportDay);
    demat("M", QStringLiteral("C1"), QStringLiteral("S1"), 50, kReportDay.addDays(1));  // after the date
    demat("M", QStringLiteral("OWN1"), QStringLiteral("S1"), 10, kMon);                // not a client
    collectCm();
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("EXCH, CODE, SCRIPCD, SH_TYPE, ISIN, STOCK, RATE, VAR, VALUE, ACTYPE")),
              QStringList({"CM C1 S1 ALPHA LTD INE000A01011 7.00 100.00 80.00 560.00 C",
                           "CM C1 S2 BETA LTD INE000B01011 10.00 50.50 90.00 454.50 C"}));

    // EN_VARNEW: RATE_VAR_NEW of the closing rate, else its RATE_VAR_NOELM, else the clearing rate's.
    db().exec("UPDATE SYSADM.RATEFILE SET RATE_VAR_NEW = 0, RATE_VAR_NOELM = 60");
    db().exec("UPDATE SYSADM.CLGRATE SET RATE_VAR_NOELM = 40");
    s().gEnVarNew = QStringLiteral("Y");
    collectCm();
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("SCRIPCD, VAR, VALUE")), QStringList({"S1 60.00 420.00", "S2 40.00 202.00"}));
}

TEST_P(CmSecurities, PledgedLessRepledgedAndRepledgedBySegment)
{
    put(QStringLiteral("REPLEDGE_ACCOUNT"), {{"CM_NSDL", "RPCM"}, {"CM_CDSL", "RPCM"}, {"FO_CDSL", "RPFO"}, {"NSLB_NSDL", "RPFO"}});
    demat("M", QStringLiteral("C1"), QStringLiteral("S1"), 100, kMon, {{"CLIENTCD", "PLG"}});
    demat("R", {}, QStringLiteral("S1"), 40, kMon, {{"CLIENTCD", "RPCM"}, {"TRADING_CODE", "TC1"}});
    demat("R", {}, QStringLiteral("S1"), 5, kMon, {{"CLIENTCD", "ELSE"}, {"QZE_CODE", "RPFO"}, {"TRADING_CODE", "TC1"}});
    demat("R", {}, QStringLiteral("S1"), 10, kMon, {{"CLIENTCD", "OTHER"}, {"TRADING_CODE", "TC1"}});  // no repledge account
    collectCm();
    // 100 pledged less 55 repledged; 40 through the CM account (named twice, counted once),
    // 5 through the account that FO and SLB share.
    EXPECT_EQ(staged(kEnPRZrv, QStringLiteral("EXCH, CODE, SCRIPCD, SH_TYPE, VALUE, ACTYPE")), QStringList({"CM C1 S1 - 3600.00 C"}));
    EXPECT_EQ(staged(kEnRZrv, QStringLiteral("EXCH, CODE, SCRIPCD, VALUE")),
              QStringList({"CM C1 S1 3200.00", "FO C1 S1 400.00", "SLB C1 S1 400.00"}));

    // Hesko leaves its own depository accounts out of the pledges and both halves.
    s().settings().setValue(QLatin1String(staging::kHeskoOwnAccountsKey), QStringLiteral("PLG, XYZ"));
    s().gCompanyName = QStringLiteral("HESKO BROKING");
    collectCm();
    EXPECT_EQ(staged(kEnStkZrv, QStringLiteral("CODE")), QStringList());
    EXPECT_EQ(staged(kEnPRZrv, QStringLiteral("VALUE")), QStringList({"-4400.00"}));
}

TEST_P(CmSecurities, MtfHoldingsOfTheMtfAccountsByTradingCode)
{
    put(QStringLiteral("SUBCLIENT"), {{"CLIENTCD", "MTF1"}, {"BENTYPE", "MTF NSE"}});
    put(QStringLiteral("SUBCLIENT"), {{"CLIENTCD", "COLL1"}, {"BENTYPE", "COLL NSE"}});
    demat("M", QStringLiteral("X"), QStringLiteral("S1"), 20, kMon, {{"CLIENTCD", "MTF1"}, {"TRADING_CODE", "TC1"}});
    demat("V", QStringLiteral("X"), QStringLiteral("S1"), 5, kMon, {{"CLIENTCD", "MTF1"}, {"TRADING_CODE", "TC1"}});
    demat("R", QStringLiteral("X"), QStringLiteral("S1"), 8, kMon, {{"CLIENTCD", "MTF1"}, {"TRADING_CODE", "TC1"}});
    demat("V", QStringLiteral("X"), QStringLiteral("S1"), 2, kMon, {{"CLIENTCD", "COLL1"}, {"TRADING_CODE", "TC1"}});
    collectCm();
    EXPECT_EQ(staged(kEnStkMtf, QStringLiteral("CODE, STOCK, VALUE")), QStringList({"C1 25.00 2000.00"}));
    EXPECT_EQ(staged(kEnPRMtf, QStringLiteral("CODE, VALUE")), QStringList({"C1 1360.00"}));
    s().gCompanyName = QStringLiteral("KAVRA STOCKS");  // the collateral accounts instead
    collectCm();
    EXPECT_EQ(staged(kEnStkMtf, QStringLiteral("CODE, STOCK")), QStringList({"C1 2.00"}));
}

TEST_P(CmSecurities, PoolAtTheClearingMembersMarginPerShare)
{
    put(QStringLiteral("SETTFILE"), {{"SETTNO", "N24111"}, {"PERIODFROM", kReportDay}, {"PAYOUTDATE", kReportDay.addDays(2)},
                                     {"NSESETTNO", "2024111"}});
    put(QStringLiteral("SETTFILE"), {{"SETTNO", "N24110"}, {"PERIODFROM", kMon}, {"PAYOUTDATE", kReportDay}, {"NSESETTNO", "2024110"}});
    const auto credit = [&](const char* sett, double qty, std::map<QString, QVariant> more = {}) {
        more.insert({{"SETTNO", sett}, {"SCROLLNO", "PP1"}});
        demat("B", QStringLiteral("C1"), QStringLiteral("S1"), -qty, kMon, more);
    };
    credit("N24111", 100);
    credit("N24111", 30, {{"EARLY_PAYIN", "Y"}});  // early pay-in: not in the pool
    credit("N24110", 50);                          // paid out on the date
    const auto margin = [&](const char* sett, double netQty, const char* minimum, QVariant additional, double mtm) {
        put(QStringLiteral("MARGIN_CLMG02"), {{"MARGIN_DATE", kReportDay}, {"RECORD_TYPE", "10"}, {"CLIENTCD", "C1"}, {"SYMBOL", "ALPHA"},
                                              {"SETTNO", sett}, {"NET_QTY", netQty}, {"MINIMRG", minimum}, {"ADLMRG", additional},
                                              {"MTM_PL", mtm}});
    };
    collectCm();  // no margin row: nothing
    EXPECT_EQ(values(kEnPZrv), QStringList());
    margin("2024111", -100, "500", QVariant(), -300);  // (500 + 0 + 300) / 100 a share
    margin("2024110", -50, "900", "100", 0);
    collectCm();
    EXPECT_EQ(staged(kEnPZrv, QStringLiteral("EXCH, CODE, SCRIPCD, SH_TYPE, VALUE, ACTYPE")), QStringList({"CM C1 ALPHA POOL 800.00 C"}));

    // Yorr values the pending settlements' stock at price and percentage; its settlement
    // starts on the report date, so its rates are those of the Monday.
    s().gCompanyName = QStringLiteral("YORR CAPITAL");
    closing(QStringLiteral("S1"), kMon, 100, 80);
    collectCm();
    EXPECT_EQ(staged(kEnPZrv, QStringLiteral("SCRIPCD, VALUE")), QStringList({"S1 10400.00"}));  // (100 + 30) x 100 x 80 %
}

TEST_P(CmSecurities, UnpaidSecuritiesAtMostEightyPercent)
{
    put(QStringLiteral("SUBCLIENT"), {{"CLIENTCD", "UNPAID1"}, {"TYPE", "CLNT UNPAID"}});
    scrip(QStringLiteral("S3"), QStringLiteral("GAMMA LTD"), QStringLiteral("INE000C01011"));
    db().exec("UPDATE SYSADM.RATEFILE SET RATE_VAR = 90");
    demat("B", QStringLiteral("C1"), QStringLiteral("S1"), 10, kMon, {{"CLIENTCD", "UNPAID1"}});
    demat("B", QStringLiteral("C1"), QStringLiteral("S3"), 4, kMon, {{"CLIENTCD", "UNPAID1"}});  // no rate
    demat("B", QStringLiteral("C1"), QStringLiteral("S1"), 99, kMon, {{"CLIENTCD", "POOL1"}});   // not an unpaid account
    collectCm();
    EXPECT_EQ(values(kEnTZrv), QStringList({"CM C1 800.00"}));
    EXPECT_EQ(staged(kEnTZrvDt, QStringLiteral("CODE, SCRIPCD, SH_NAME, ISIN, RATE, VAR, STOCK, VALUE")),
              QStringList({"C1 S1 ALPHA LTD INE000A01011 100.00 80.00 10.00 800.00", "C1 S3 GAMMA LTD INE000C01011 0.00 0.00 4.00 0.00"}));
    s().gCompanyName = QStringLiteral("YORR CAPITAL");  // rates of the Monday
    closing(QStringLiteral("S1"), kMon, 100, 90);
    collectCm();
    EXPECT_EQ(values(kEnTZrv), QStringList({"CM C1 900.00"}));
    EXPECT_EQ(staged(kEnTZrvDt, QStringLiteral("SCRIPCD, VAR, VALUE")), QStringList({"S1 80.00 800.00", "S3 0.00 0.00"}));
}

TEST_P(CmSecurities, CommodityPledgesAfterTheirHaircut)
{
    put(QStringLiteral("COMM.STOCKPLEDGE"), {{"CLIENTCODE", "K1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"QTY", 10.0}, {"TRD_DATE", kMon}});
    put(QStringLiteral("COMM.STOCKPLEDGE"), {{"CLIENTCODE", "K1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"QTY", 5.0}, {"TRD_DATE", kReportDay.addDays(1)}});
    put(QStringLiteral("COMM.STOCKPLEDGE"), {{"CLIENTCODE", "K1"}, {"SYMBOL", "ZINC"}, {"EXCHANGE", "MCX"}, {"QTY", 3.0}, {"TRD_DATE", kMon}});
    put(QStringLiteral("COMM.STOCKPLEDGERATE"), {{"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"WDATE", kRates}, {"RATE", 100.0}, {"RATE_VAR", 20.0}});
    put(QStringLiteral("COMM.STOCKPLEDGERATE"), {{"SYMBOL", "ZINC"}, {"EXCHANGE", "MCX"}, {"WDATE", kMon}, {"RATE", 10.0}, {"RATE_VAR", 0.0}});
    put(QStringLiteral("COMM.REPLEDGEMCX"), {{"TDATE", kReportDay}, {"CLIENTCD", "K2"}, {"VALUE_AFTER_HAIRCUT", 123.45}});
    collectCm();  // no commodity link
    EXPECT_EQ(values(kEnCommZrv), QStringList());
    s().gComLink = QStringLiteral("COMM");
    collectCm();
    EXPECT_EQ(staged(kEnCommZrv, QStringLiteral("EXCH, CODE, SH_TYPE, VALUE, ACTYPE")), QStringList({"MCX K1 WH 800.00 C"}));
    EXPECT_EQ(staged(kEnCommZrvDt, QStringLiteral("EXCH, CODE, SCRIPCD, SH_NAME, ISIN, RATE, VAR, STOCK, VALUE")),
              QStringList({"MCX K1 GOLD GOLD - 100.00 80.00 10.00 800.00"}));
    s().gComplianceLogFile = QStringLiteral("Y");  // the repledge file of the date instead; the detail stays
    collectCm();
    EXPECT_EQ(values(kEnCommZrv), QStringList({"MCX K2 123.45"}));
    EXPECT_EQ(staged(kEnCommZrvDt, QStringLiteral("CODE")), QStringList({"K1"}));
}

TEST_P(CmSecurities, AllocatedDepositsAndTheBankSegment)
{
    put(QStringLiteral("ALLOCATION_MRG_2"), {{"WDATE", kReportDay}, {"CLIENTCD", "A1"}, {"CM_A", 1000.0}, {"CM_FD_A", 300.0},
                                             {"CM_BG_A", 200.0}, {"FO_A", 50.0}, {"SLB_BG_A", 7.0}});
    struct Bank {
        const char* client;
        std::map<QString, QVariant> requirement;
        const char* segment;
    };
    for (const Bank& b : {Bank{"A1", {{"CM", 10.0}, {"NFO", 10.0}}, "CM"},  // a tie goes to CM
                          Bank{"A2", {{"ICEX", 40.0}, {"NFO", 5.0}}, "ICEX"},
                          Bank{"A3", {}, "CM"},                            // no requirement row
                          Bank{"A4", {{"SLB", 9.0}}, "SLB"}}) {
        if (!b.requirement.empty()) {
            auto row = b.requirement;
            row.insert({{"WDATE", kReportDay}, {"CLIENTCD", b.client}});
            put(QStringLiteral("ALLOCATION_MRG"), row);
        }
        put(QStringLiteral("ALLOCATION_MRG_1"), {{"WDATE", kReportDay}, {"CLIENTCD", b.client}, {"BANK_A", 100.0}});
    }
    collectCm();
    const QStringList rows = staged(kEnAlloZrv, QStringLiteral("CODE, EXCH, CASH, FD, BG, CLEAR, BANK"));
    EXPECT_TRUE(rows.contains("A1 CM 500.00 300.00 200.00 1000.00 100.00")) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("A1 FO 50.00 0.00 0.00 50.00 0.00"));
    EXPECT_TRUE(rows.contains("A1 SLB 0.00 0.00 7.00 0.00 0.00"));  // an empty allocation: no cash
    EXPECT_TRUE(rows.contains("A1 CD 0.00 0.00 0.00 0.00 0.00"));   // every segment of the client
    EXPECT_TRUE(rows.contains("A2 ICEX 0.00 0.00 0.00 0.00 100.00"));
    EXPECT_TRUE(rows.contains("A3 CM 0.00 0.00 0.00 0.00 100.00"));
    EXPECT_TRUE(rows.contains("A4 SLB 0.00 0.00 0.00 0.00 100.00"));
    EXPECT_EQ(rows.size(), 9 + 3);
}

}  // namespace

TAMVEX_ON_ENGINES(CmSecurities);
