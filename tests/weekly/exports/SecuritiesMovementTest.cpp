// The securities movement table: which set takes a ledger row, with which accounts,
// quantities and purpose (a table of cases), the running balance and its order, the
// client scope, the F&O sets and the options of the client statements.
#include "ExportFixture.h"
#include "platform/db/Db.h"
#include "weekly/exports/ExportText.h"
#include "weekly/exports/MovementStatement.h"
#include "weekly/shared/SecuritiesMovement.h"

namespace tamvex::test {
namespace {

using weekly::MovementOptions;

class SecuritiesMovement : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        add("PARTYMST", {{"PAR_CODE", "C001"}, {"PAR_NAME", "ASHA MEHTA"}, {"SHORTNM", "UC001"}, {"ITAXNO", "AAAPM1234A"},
                         {"DPCODE", "12081600"}, {"DPACCOUNTNO", "00001111"}, {"POAFLAG", "Y"}});
        add("PARTYMST", {{"PAR_CODE", "C002"}, {"PAR_NAME", "KIRAN JOSHI"}, {"DPCODE_PHY", "IN301111"},
                         {"DPACCOUNTNO_PHY", "22220000"}});
        add("SHAREMST", {{"SH_CODE", "S1"}, {"ISINCODE", "INE001A01011"}});
        add("SHAREMST", {{"SH_CODE", "S2"}, {"ISINCODE", "INE002B01022"}, {"SH_SYMBOL", "BETA"}});
        add("NODFILE", {{"SCRIPCD", "S1"}, {"SYMBOL", "ALPHA"}});
        add("NODFILE", {{"SCRIPCD", "S1"}, {"SYMBOL", "ALPHA2"}});
        settlement("NN2024001", day(2024, 3, 28), day(2024, 4, 2), "2024001");
        settlement("BR2024002", day(2024, 4, 5), day(2024, 4, 8), "24002");
        settlement("NA2024003", day(2024, 4, 6), day(2024, 4, 9), "2024003");
        settlement("NN2024009", day(2024, 4, 29), day(2024, 5, 3), "2024009");
        add("SUBCLIENT", {{"CLIENTCD", "C001"}, {"DPCODE", "IN300999"}, {"DPACNO", "10001111"}, {"BENTYPE", "CLIENT"}});
        add("SUBCLIENT", {{"CLIENTCD", "C002"}, {"DPCODE", "IN300999"}, {"DPACNO", "PLG001"}, {"BENTYPE", "PLEDGE"}});
        add("STNMAST", {{"STN_CODE", "N"}});
        add("STNMAST", {{"STN_CODE", "B"}});
    }
    void settlement(const QString& no, const QDate& from, const QDate& payout, const QString& nse)
    {
        add("SETTFILE", {{"SETTNO", no}, {"PERIODFROM", from}, {"PAYINDATE", payout}, {"PAYOUTDATE", payout}, {"NSESETTNO", nse}});
    }
    MovementOptions april()
    {
        MovementOptions o;
        o.from = day(2024, 4, 1);
        o.to = day(2024, 4, 30);
        o.earlyPayin = true;
        o.epiAccount = "EPIACC";
        o.nNpool = "NNPOOL";
        o.nCpool = "NCPOOL";
        o.bNpool = "BNPOOL";
        o.bCpool = "BCPOOL";
        o.mNpool = "MNPOOL";
        o.mCpool = "MCPOOL";
        o.altDpCode = "ALTDP";
        o.altMemberAccount = "ALTACC";
        return o;
    }
    // A ledger row: client C001, scrip S1, dated 10-04-2024 unless the values say otherwise.
    void ledger(const Columns& values)
    {
        Columns all = {
            {"CLIENTCD", "C001"}, {"SCRIPCD", "S1"}, {"DDATE", day(2024, 4, 10)}, {"CLIENTDP", "CDP"}, {"ACNO", "ACN"}};
        for (const auto& v : values) {
            bool replaced = false;
            for (auto& a : all)
                if (qstrcmp(a.first, v.first) == 0) a.second = v.second, replaced = true;
            if (!replaced) all.push_back(v);
        }
        insertRow(db(), "DEMATLGR", all);
    }
    // The table's rows in their order, on the session's connection.
    std::vector<Row> table()
    {
        return s().db().rows(
            QStringLiteral("SELECT * FROM DEMATLGR_ROS ORDER BY BACKOFFICECLIENTCODE, ISINCODE NULLS LAST, SEQNO"));
    }
    // A row in short: client, purpose, exchange, the four accounts, settlement number,
    // delivered, received, pledged, transaction type.
    static QString brief(const Row& r)
    {
        QStringList parts = {r.text("BACKOFFICECLIENTCODE"),
                             r.text("PURPOSE"),
                             r.text("EXCHANGE"),
                             r.text("MEMBERDEMATACCOUNTA"),
                             r.text("MEMBERDEMATACCOUNTB"),
                             r.text("COUNTERPARTYDEMATACCOUNTA"),
                             r.text("COUNTERPARTYDEMATACCOUNTB"),
                             r.text("SETTLEMENTNO"),
                             exports::plainNumber(r.value("QUANTITYDELIVERED"), 3),
                             exports::plainNumber(r.value("QUANTITYRECEIVED"), 3),
                             exports::plainNumber(r.value("PLEDGEUNPLEDGEQUANTITY"), 3),
                             r.text("TRANSACTIONTYPE")};
        return parts.join(QLatin1Char('|'));
    }
    QStringList briefs(const MovementOptions& o)
    {
        weekly::buildSecuritiesMovement(s(), o);
        QStringList out;
        for (const Row& r : table()) out << brief(r);
        return out;
    }
};

// Each case is one ledger row (or an MTF pair) and the rows it gives.
TEST_P(SecuritiesMovement, WhichSetTakesARowAndItsAccountsAndPurpose)
{
    struct Case {
        const char* what;
        std::vector<Columns> rows;
        QStringList expected;
        bool auction = false;
    };
    const std::vector<Case> cases = {
        {"opening debit", {{{"TRXTYPE", "C"}, {"DDATE", day(2024, 3, 15)}, {"DEBIT", 100.0}}},
         {"C001|Opening-Balance|NCL||||1208160000001111|NNOPEN|100|0|0|"}},
        {"opening that nets to zero", {{{"TRXTYPE", "C"}, {"DDATE", day(2024, 3, 15)}, {"DEBIT", 5.0}, {"CREDIT", 5.0}}}, {}},
        {"unmoved pay-in", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 50.0}}},
         {"C001|PAYIN|NCL|||||2024001|50||0|MKT"}},
        {"unmoved pay-out", {{{"TRXTYPE", "C"}, {"SETTNO", "BR2024002"}, {"CREDIT", 20.0}}},
         {"C001|PAYOUT|ICL|||||24002||20|0|MKT"}},
        {"unmoved corporate action left out", {{{"TRXTYPE", "C"}, {"SETTNO", "NNBONUS"}, {"CREDIT", 20.0}}}, {}},
        {"unmoved without settlement left out", {{{"TRXTYPE", "C"}, {"DEBIT", 5.0}}}, {}},
        {"unmoved CORP settlement", {{{"TRXTYPE", "C"}, {"SETTNO", "CORP77"}, {"CREDIT", 2.0}}},
         {"C001|CORPACTION||||||||2|0|MKT"}},
        {"unmoved auction, box clear", {{{"TRXTYPE", "C"}, {"SETTNO", "NA2024003"}, {"DEBIT", 5.0}}},
         {"C001|PAYIN|NCL|||||2024003|5||0|MKT"}},
        {"unmoved auction, box ticked", {{{"TRXTYPE", "C"}, {"SETTNO", "NA2024003"}, {"DEBIT", 5.0}}},
         {"C001|AUCTION|NCL|||||2024003|5||0|MKT"}, true},
        {"unmoved margin receipt, box ticked", {{{"TRXTYPE", "C"}, {"DEBIT", 5.0}}},
         {"C001|Margin-Receipt|||||||5||0|OFF_MKT"}, true},
        {"unmoved margin release, box ticked", {{{"TRXTYPE", "C"}, {"CREDIT", 5.0}}},
         {"C001|Margin-Release||||||||5|0|OFF_MKT"}, true},
        {"unmoved bonus, box ticked", {{{"TRXTYPE", "C"}, {"SETTNO", "NNBONUS"}, {"DEBIT", 5.0}}},
         {"C001|PAYIN|NCL||||||5||0|MKT"}, true},
        {"pool delivery, CDSL", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}, {"DPCODE", "0123"}}},
         {"C001|PAYOUT|NCL|NCPOOL|||CDPACN|2024001|30||0|MKT"}},
        {"pool delivery, NSDL", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}, {"DPCODE", "IN300999"}}},
         {"C001|PAYOUT|NCL|NNPOOL|||CDPACN|2024001|30||0|MKT"}},
        {"pool delivery, BSE", {{{"TRXTYPE", "C"}, {"SETTNO", "BR2024002"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}, {"DPCODE", "0123"}}},
         {"C001|PAYOUT|ICL|BCPOOL|||CDPACN|24002|30||0|MKT"}},
        {"pool delivery, unknown settlement", {{{"TRXTYPE", "C"}, {"SETTNO", "SZ1"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}}},
         {"C001|PAYOUT|NCL|MNPOOL|||CDPACN||30||0|MKT"}},
        {"pool delivery, auto delivery", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}, {"TRX_FLAG", "ADT"}}},
         {"C001|PAYOUT|NCL|NSECL01|||CDPACN|2024001|30||0|MKT"}},
        {"pool receipt", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"CREDIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}}},
         {"C001|PAYIN|NCL||NNPOOL|CDPACN||2024001||30|0|MKT"}},
        {"pool receipt, early pay-in", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"CREDIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}, {"EARLY_PAYIN", "E"}}},
         {"C001|EARLY PAYIN|NCL||EPIACC|CDPACN||2024001||30|0|MKT"}},
        {"pool receipt paid out later is a pool position",
         {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024009"}, {"CREDIT", 8.0}, {"SCROLLDATE", day(2024, 4, 20)}, {"SCROLLNO", "P2"}}},
         {"C001|POOL|NCL||NNPOOL|||2024009|0|8|0|MKT"}},
        {"margin release", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SCROLLNO", "X1"}, {"SCROLLDATE", day(2024, 4, 10)}, {"CREDIT", 10.0}}},
         {"C002|Margin-Release||IN30099910001111|||CDPACN||10||0|OFF_MKT"}},
        {"margin receipt", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SCROLLNO", "X2"}, {"DEBIT", 10.0}}},
         {"C002|Margin-Receipt|||IN30099910001111|CDPACN||||10|0|OFF_MKT"}},
        {"margin receipt, auto delivery", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SCROLLNO", "X2"}, {"DEBIT", 10.0}, {"TRX_FLAG", "ADT"}}},
         {"C002|Margin-Receipt|||NSECL01|CDPACN||||10|0|OFF_MKT"}},
        {"clearing corporation", {{{"TRXTYPE", "C"}, {"SCROLLNO", "CC1"}, {"MKTTO", "CC"}, {"CREDIT", 3.0}, {"SCROLLDATE", day(2024, 4, 10)}}},
         {"C001|SETTLEMENT||||||||3|0|OFF_MKT"}},
        {"holding delivery with settlement", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "X3"}, {"DEBIT", 15.0}}},
         {"C002|PAYOUT|NCL|NCPOOL|IN30099910001111|||2024001|15|15|0|MKT"}},
        {"holding delivery, designated depository", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "X3"}, {"DEBIT", 15.0}, {"DPCODE", "ALTDP"}}},
         {"C002|PAYOUT|NCL|ALTACC|IN30099910001111|||2024001|15|15|0|MKT"}},
        {"holding receipt with settlement", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "X4"}, {"CREDIT", 15.0}}},
         {"C002|PAYIN|NCL|IN30099910001111|NCPOOL|||2024001|15|15|0|MKT"}},
        {"MTF transfer",
         {{{"TRXTYPE", "B"}, {"CLIENTTO", "M-C002"}, {"SCROLLNO", "MTF-TRF"}, {"DEBIT", 7.0}, {"CONTROLNO", 99}, {"ACNO", "AC7"}},
          {{"TRXTYPE", "B"}, {"CLIENTCD", "MTF01"}, {"SCROLLNO", "MTF-TRF"}, {"CREDIT", 7.0}, {"CONTROLNO", 99}, {"DPCODE", "DP2"}}},
         {"C002|Margin-Receipt||IN300999DP2|IN300999AC7||||7|7|0|OFF_MKT"}},
        {"MTF transfer, credit row booked before the period",
         {{{"TRXTYPE", "B"}, {"CLIENTTO", "M-C002"}, {"SCROLLNO", "MTF-TRF"}, {"DEBIT", 7.0}, {"CONTROLNO", 98}, {"ACNO", "AC7"}},
          {{"TRXTYPE", "B"}, {"CLIENTCD", "MTF01"}, {"SCROLLNO", "X9"}, {"CREDIT", 7.0}, {"CONTROLNO", 98}, {"DPCODE", "DP2"},
           {"DDATE", day(2024, 2, 1)}}},
         {"C002|Margin-Receipt||IN300999DP2|IN300999AC7||||7|7|0|OFF_MKT"}},
        {"MTF transfer, debit row after the period",
         {{{"TRXTYPE", "B"}, {"CLIENTTO", "M-C002"}, {"SCROLLNO", "MTF-TRF"}, {"DEBIT", 7.0}, {"CONTROLNO", 97}, {"ACNO", "AC7"},
           {"DDATE", day(2024, 5, 2)}},
          {{"TRXTYPE", "B"}, {"CLIENTCD", "MTF01"}, {"SCROLLNO", "MTF-TRF"}, {"CREDIT", 7.0}, {"CONTROLNO", 97}, {"DPCODE", "DP2"}}},
         {}},
        {"off-market out", {{{"TRXTYPE", "B"}, {"CLIENTTO", "M-C002"}, {"SCROLLNO", "OFF-B"}, {"DEBIT", 9.0}, {"DPCODE", "DPX"}}},
         {"C002|Margin-Receipt||IN300999DPX|IN300999ACN||||9|9|0|OFF_MKT"}},
        {"off-market in", {{{"TRXTYPE", "B"}, {"CLIENTTO", "M-C002"}, {"SCROLLNO", "OFF-B"}, {"CREDIT", 9.0}, {"DPCODE", "DPX"}, {"SETTNO", "NN2024001"}}},
         {"C002|OFFMARKET|NCL|IN300999DPX|IN300999ACN|||2024001|9|9|0|MKT"}},
        {"corporate action", {{{"TRXTYPE", "B"}, {"CLIENTTO", "C002"}, {"SETTNO", "NNBONUS"}, {"DEBIT", 4.0}}},
         {"C002|CORPACTION|NCL|||||||4|0|MKT"}},
        {"pool, booked after the period", {{{"TRXTYPE", "B"}, {"CLIENTTO", "M-C002"}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "P1"}, {"DEBIT", 6.0}, {"DDATE", day(2024, 5, 5)}}},
         {"C002|POOL|NCL||NNPOOL|||2024001|0|6|0|MKT"}},
        {"pledge", {{{"TRXTYPE", "L"}, {"CLIENTCD", "C002"}, {"CLIENTTO", "C001"}, {"DPCODE", "PLG001"}, {"DEBIT", 11.0}}},
         {"C001|Pledge||IN300999PLG001|CDPACN||||0|0|11|OFF_MKT"}},
        {"unpledge", {{{"TRXTYPE", "L"}, {"CLIENTCD", "C002"}, {"CLIENTTO", "C001"}, {"DPCODE", "PLG001"}, {"CREDIT", 11.0}, {"SETTNO", "NN2024001"}}},
         {"C001|Unpledge|NCL|CDPACN|IN300999PLG001|||2024001|0|0|11|MKT"}},
        {"after the period", {{{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 1.0}, {"DDATE", day(2024, 5, 1)}}}, {}},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.DEMATLGR");
        for (const Columns& r : c.rows) ledger(r);
        MovementOptions o = april();
        o.auctionPurpose = c.auction;
        EXPECT_EQ(briefs(o), c.expected) << c.what;
    }
}

// Opening nets of scrips that share an ISIN and a scrip name are one row; a scrip the share
// master lacks gives none.
TEST_P(SecuritiesMovement, OpeningPerIsinAndScripName)
{
    add("SHAREMST", {{"SH_CODE", "S3"}, {"ISINCODE", "INE001A01011"}, {"SH_SYMBOL", "ALPHA"}});
    add("SHAREMST", {{"SH_CODE", "S4"}, {"ISINCODE", "INE001A01011"}, {"SH_SYMBOL", "OTHER"}});
    db().exec("DELETE FROM SYSADM.DEMATLGR");
    const QDate before = day(2024, 3, 15);
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"CREDIT", 10.5}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"SCRIPCD", "S3"}, {"CREDIT", 4.25}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"SCRIPCD", "S3"}, {"DEBIT", 20.0}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"SCRIPCD", "S4"}, {"CREDIT", 3.0}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"SCRIPCD", "S9"}, {"CREDIT", 8.0}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"CLIENTCD", "C002"}, {"SCRIPCD", "S2"}, {"CREDIT", 6.0}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", before}, {"CLIENTCD", "C002"}, {"SCRIPCD", "S2"}, {"DEBIT", 6.0}});
    weekly::buildSecuritiesMovement(s(), april());
    QStringList got;
    for (const Row& r : table())
        got << QStringList{r.text("BACKOFFICECLIENTCODE"), r.text("ISINCODE"), r.text("SCRIPNAME"), r.text("PURPOSE"),
                           exports::plainNumber(r.value("QUANTITYDELIVERED"), 3),
                           exports::plainNumber(r.value("QUANTITYRECEIVED"), 3), exports::plainNumber(r.value("BALANCEQTY"), 3)}
                       .join(QLatin1Char('|'));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, QStringList({"C001|INE001A01011|ALPHA|Opening-Balance|5.25|0|-5.25",
                                "C001|INE001A01011|OTHER|Opening-Balance|0|3|-2.25"}));
}

TEST_P(SecuritiesMovement, RunningBalanceInItsOrder)
{
    ledger({{"TRXTYPE", "C"}, {"DDATE", day(2024, 3, 15)}, {"CREDIT", 100.0}});
    // Traded before the period (its settlement began 28-03), moved inside it.
    ledger({{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 1)}, {"DDATE", day(2024, 4, 1)}});
    ledger({{"TRXTYPE", "C"}, {"SETTNO", "BR2024002"}, {"CREDIT", 12.0}, {"DDATE", day(2024, 4, 8)}});
    // An empty credit counts as 0: the row shows an empty received quantity.
    ledger({{"TRXTYPE", "C"}, {"SETTNO", "BR2024002"}, {"DEBIT", 2.0}, {"SCROLLDATE", day(2024, 4, 9)}, {"DDATE", day(2024, 4, 9)}});
    // A pledge leaves the balance alone; S2 has a balance of its own.
    ledger({{"TRXTYPE", "L"}, {"CLIENTCD", "C002"}, {"DPCODE", "PLG001"}, {"CLIENTTO", "C001"}, {"DEBIT", 40.0}, {"DDATE", day(2024, 4, 9)}});
    ledger({{"TRXTYPE", "C"}, {"SCRIPCD", "S2"}, {"SETTNO", "NN2024001"}, {"CREDIT", 5.0}, {"DDATE", day(2024, 4, 2)}});

    weekly::buildSecuritiesMovement(s(), april());
    const auto rows = table();
    QStringList seen;
    for (const Row& r : rows)
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.text("ISINCODE"), exports::dateField(r.value("TRANSACTIONDATE")), r.text("PURPOSE"),
                         exports::plainNumber(r.value("BALANCEQTY"), 3), r.text("SCRIPNAME"));
    EXPECT_EQ(seen, (QStringList{"INE001A01011 28-03-2024 PAYOUT -30 ALPHA",
                                 "INE001A01011 01-04-2024 Opening-Balance 70 ALPHA",
                                 "INE001A01011 05-04-2024 PAYOUT 82 ALPHA",
                                 "INE001A01011 05-04-2024 PAYOUT 80 ALPHA",
                                 "INE001A01011 09-04-2024 Pledge 80 ALPHA",
                                 "INE002B01022 28-03-2024 PAYOUT 5 BETA"}));
    EXPECT_TRUE(rows[3].isNull("QUANTITYRECEIVED"));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rows[i].i64("SEQNO"), qint64(i + 1));
    EXPECT_EQ(rows[5].i64("SEQNO"), 1);  // counted per client and ISIN
    EXPECT_EQ(rows[0].text("TRANSACTIONTYPE"), "MKT");
    EXPECT_EQ(rows[1].text("TRFREFNO"), "OPEN");
    EXPECT_EQ(rows[1].text("UNIQUECLIENTCODE"), "UC001");
    EXPECT_EQ(rows[1].text("POAFLAG"), "Y");
    EXPECT_EQ(exports::dateField(rows[0].value("EXECUTIONDATE")), "01-04-2024");

    // The client statements' order: by ledger date, settlement number descending (empty first).
    MovementOptions byDate = april();
    byDate.order = weekly::MovementOrder::ExecutionDate;
    weekly::buildSecuritiesMovement(s(), byDate);
    QStringList order;
    for (const Row& r : table()) order << r.text("PURPOSE") + " " + exports::plainNumber(r.value("BALANCEQTY"), 3);
    EXPECT_EQ(order, (QStringList{"Opening-Balance 100", "PAYOUT 70", "PAYOUT 82", "Pledge 82", "PAYOUT 80", "PAYOUT 5"}));
}

TEST_P(SecuritiesMovement, ClientScopeAndDemataccountsPerRow)
{
    add("SUBCLIENT", {{"CLIENTCD", "C001"}, {"DPCODE", "12081600"}, {"DPACNO", "20002222"}, {"BENTYPE", "CLIENT"}});
    add("PARTYMST", {{"PAR_CODE", "C003"}, {"PAR_NAME", "MOHAN RAO"}});
    for (const char* to : {"C001", "C002", "C003"})
        ledger({{"TRXTYPE", "B"}, {"CLIENTTO", to}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "X5"}, {"DEBIT", 1.0}});
    auto clients = [&](const MovementOptions& o) {
        weekly::buildSecuritiesMovement(s(), o);
        QStringList out;
        for (const Row& r : table()) out << r.text("BACKOFFICECLIENTCODE") + ":" + r.text("MEMBERDEMATACCOUNTB");
        return out;
    };
    // Every row of the ledger's client's demat accounts: two accounts, two rows each.
    EXPECT_EQ(clients(april()), (QStringList{"C001:1208160020002222", "C001:IN30099910001111", "C002:1208160020002222",
                                             "C002:IN30099910001111", "C003:1208160020002222", "C003:IN30099910001111"}));
    MovementOptions o = april();
    o.codeFrom = "C002";
    o.codeTo = "C003";
    EXPECT_EQ(clients(o).size(), 4);
    o.codeTo.clear();
    EXPECT_TRUE(clients(o).isEmpty());
    o = april();
    o.codes = {"C001", " C003"};
    EXPECT_EQ(clients(o), (QStringList{"C001:1208160020002222", "C001:IN30099910001111"}));
    o.codeFrom = o.codeTo = "C003";
    EXPECT_TRUE(clients(o).isEmpty());
}

TEST_P(SecuritiesMovement, FoSetsForVandu)
{
    add("SUBCLIENT_FO", {{"CLIENTCD", "PLGFO"}, {"DPCODE", "IN300999"}, {"DPACNO", "30003333"}});
    auto fo = [&](const Columns& values) { insertRow(db(), "DEMATLGR_FO", values); };
    // Openings: one per earlier day with a net.
    fo({{"TRXTYPE", "B"}, {"CLIENTCD", "PLGFO"}, {"CLIENTTO", "C002"}, {"SCRIPCD", "S2"}, {"DDATE", day(2024, 3, 1)}, {"DEBIT", 10.0}});
    fo({{"TRXTYPE", "B"}, {"CLIENTCD", "PLGFO"}, {"CLIENTTO", "C002"}, {"SCRIPCD", "S2"}, {"DDATE", day(2024, 3, 2)}, {"CREDIT", 4.0}});
    fo({{"TRXTYPE", "B"}, {"CLIENTCD", "PLGFO"}, {"CLIENTTO", "C002"}, {"SCRIPCD", "S2"}, {"DDATE", day(2024, 3, 3)}, {"DEBIT", 1.0}, {"CREDIT", 1.0}});
    // A margin move and an off-market transfer in.
    fo({{"TRXTYPE", "B"}, {"CLIENTCD", "PLGFO"}, {"CLIENTTO", "C002"}, {"SCRIPCD", "S2"}, {"DDATE", day(2024, 4, 3)}, {"DEBIT", 3.0},
        {"SCROLLNO", "MPLG1"}, {"EXCHANGE", "NFO"}});
    fo({{"TRXTYPE", "B"}, {"CLIENTCD", "PLGFO"}, {"CLIENTTO", "M-C002"}, {"SCRIPCD", "S2"}, {"DDATE", day(2024, 4, 4)}, {"CREDIT", 2.0},
        {"SCROLLNO", "OFF-B"}, {"SETTNO", "NN2024001"}, {"DPCODE", "DPF"}, {"ACNO", "ACF"}});
    EXPECT_TRUE(briefs(april()).isEmpty());

    s().gCompanyName = "VANDU SECURITIES";
    MovementOptions o = april();
    o.foSets = weekly::movementFoSets(s());
    ASSERT_TRUE(o.foSets);
    weekly::buildSecuritiesMovement(s(), o);
    QStringList seen;
    for (const Row& r : table())
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(exports::dateField(r.value("EXECUTIONDATE")), r.text("CM"), brief(r),
                         exports::plainNumber(r.value("BALANCEQTY"), 3), r.text("COUNTERPARTYDEMATACCOUNTB"));
    // The openings show the client's own demat account; the off-market transfer in keeps
    // the balance and comes first by its settlement's trade date; the margin move shows the
    // physical account where the demat one is empty.
    EXPECT_EQ(seen, (QStringList{"01-03-2024 FO C002|Opening-Balance|NCL|||||NNOPEN|0|10|0| 10 ",
                                 "02-03-2024 FO C002|Opening-Balance|NCL|||||NNOPEN|4|0|0| 6 ",
                                 "04-04-2024 FO C002|PAYIN|NSE|IN300999DPF|IN300999ACF|||2024001|2|2|0|MKT 6 ",
                                 "03-04-2024 FO C002|MARGIN-RECEIPT|NFO|IN30099930003333|||IN30111122220000|||3|0|OFF_MKT 9 "
                                 "IN30111122220000"}));
}

TEST_P(SecuritiesMovement, StatementFileInBothLayouts)
{
    add("PARTYMST", {{"PAR_CODE", "C,9"}, {"PAR_NAME", "RAO, MOHAN"}, {"SHORTNM", "UC9"}});
    add("SHAREMST", {{"SH_CODE", "S3"}, {"ISINCODE", "INE003C01033"}, {"SH_SYMBOL", "GAMMA,LTD"}});
    add("SUBCLIENT", {{"CLIENTCD", "C,9"}, {"DPCODE", "IN300999"}, {"DPACNO", "90009999"}, {"BENTYPE", "CLIENT"}});
    ledger({{"TRXTYPE", "C"}, {"DDATE", day(2024, 3, 15)}, {"CREDIT", 100.0}});
    ledger({{"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"DEBIT", 30.0}, {"SCROLLDATE", day(2024, 4, 10)}, {"DPCODE", "0123"},
            {"SCROLLNO", "S0001"}});
    ledger({{"TRXTYPE", "C"}, {"SETTNO", "NN2024009"}, {"DEBIT", 5.0}, {"DDATE", day(2024, 4, 30)}});
    ledger({{"TRXTYPE", "B"}, {"CLIENTTO", "C001"}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "P1"}, {"DEBIT", 6.0}, {"DDATE", day(2024, 5, 5)}});
    ledger({{"TRXTYPE", "B"}, {"CLIENTCD", "C,9"}, {"CLIENTTO", "C,9"}, {"SCRIPCD", "S3"}, {"SCROLLNO", "X1"}, {"SCROLLDATE", day(2024, 4, 11)},
            {"CREDIT", 10.0}});
    ledger({{"TRXTYPE", "B"}, {"CLIENTCD", "C,9"}, {"CLIENTTO", "C,9"}, {"SCRIPCD", "S3"}, {"SCROLLNO", "X2"}, {"DEBIT", 10.0},
            {"DDATE", day(2024, 4, 12)}});
    ledger({{"TRXTYPE", "L"}, {"CLIENTCD", "C002"}, {"CLIENTTO", "C002"}, {"SCRIPCD", "S2"}, {"DPCODE", "PLG001"}, {"DEBIT", 11.0}});

    exports::MovementStatementOptions o;
    o.from = day(2024, 4, 1);
    o.to = day(2024, 4, 30);
    o.accounts.nNpool = "NNPOOL";
    o.accounts.nCpool = "NCPOOL";
    const QString all = exports::writeMovementStatement(s(), o, folder());
    EXPECT_EQ(all, path("ROS.csv"));
    expectGolden(all, "ROS.csv");
    o.client = "C001";
    o.newFormat = false;
    const QString one = exports::writeMovementStatement(s(), o, folder());
    EXPECT_EQ(one, path("ROS_C001_30042024.csv"));
    expectGolden(one, "ROS_C001_30042024.csv");

    const QStringList lines = utf16Lines(fileBytes(one));
    ASSERT_EQ(lines.size(), 2 + 5);
    EXPECT_EQ(lines[0], "MERIDIAN STOCK BROKING PVT LTD,01042024 to 30042024");
    for (qsizetype i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].count(QLatin1Char(',')), 22) << lines[i].toStdString();
    // The closing row counts the pool row booked after the period; that row follows it.
    EXPECT_EQ(lines[5], "30-04-2024,30-04-2024,,,UC001,C001,ASHA MEHTA,AAAPM1234A,,,,,,INE001A01011,ALPHA,0,0,71,0,,,,Closing-Balance");
    EXPECT_TRUE(lines[6].endsWith(",POOL"));

    // Only listed clients, a blank after a comma kept; no row writes no file.
    o.client.clear();
    o.codes = "C002, C001";
    const QStringList listed = utf16Lines(fileBytes(exports::writeMovementStatement(s(), o, folder())));
    ASSERT_EQ(listed.size(), 2 + 2);
    EXPECT_TRUE(listed[2].contains(",C002,")) << listed[2].toStdString();
    o.codes = "C777";
    const QString written = exports::movementStatementFileName(o);
    QFile::remove(QDir(folder()).filePath(written));
    EXPECT_EQ(exports::writeMovementStatement(s(), o, folder()), QString());
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(written)));
}

TAMVEX_ON_ENGINES(SecuritiesMovement);

}  // namespace
}  // namespace tamvex::test
