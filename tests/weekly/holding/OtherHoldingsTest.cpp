// The old-system holdings (client ledger spread over the member's accounts, the firm
// Helvo's exchange accounts) and the firm Hesko's holdings by demat account.
#include "HoldingFixture.h"
#include "core/schema/BackOfficeSchema.h"

namespace tamvex::test {
namespace {

using holding::Builder;

class OtherHoldings : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        add("SUBCLIENT", {{"CLIENTCD", "C001"}, {"ACCOUNT_TYPE", "A"}});
        add("SUBCLIENT", {{"CLIENTCD", "C002"}, {"ACCOUNT_TYPE", "BEN"}});
        add("SUBCLIENT", {{"CLIENTCD", "C003"}});
        add("SUBCLIENT", {{"CLIENTCD", "PRO1"}, {"ACCOUNT_TYPE", "A"}});
        // C001 holds 100, 30 of them in an NSE settlement at NSDL paid out on the 3rd.
        move(day(2024, 4, 1), "C", "C001", {}, "100001", 0, 70, {{"EXCHANGE", "BSE"}});
        move(day(2024, 4, 1), "C", "C001", {}, "100001", 0, 30, {{"SETTNO", "N2024060"}, {"SCROLLNO", "S1"}, {"DPCODE", "10001"}});
        move(day(2024, 4, 1), "C", "C002", {}, "100001", 0, 50);
        move(day(2024, 4, 1), "C", "PRO1", {}, "100001", 0, 40);
        move(day(2024, 4, 1), "C", "C003", {}, "100001", 0, 70, {{"EXCHANGE", "PR"}});
        move(day(2024, 4, 1), "C", "C003", {}, "100002", 5, 0, {{"EXCHANGE", "FO"}});
    }
};

TEST_P(OtherHoldings, OldSystemSpreadsTheLedgerOverTheMembersAccounts)
{
    deposit(day(2024, 4, 1), "C003", "100001", 20, "X");
    deposit(day(2024, 4, 1), "C003", "100001", 10, "CM");
    const QString c3 = "BENE-N|CLNTBENE|C003|INE001A01011|0|70|70", c3neg = "BENE-N|CLNTBENE|C003|INF002A01022|0|-5|-5",
                  cm = "CMCOLL-AC|CM COLL|C003|INE001A01011|10|0|10", tm = "COLL-AC|TM COLL|C003|INE001A01011|0|20|20",
                  u1 = "BENE-N|CLNTBENE|U001|INE001A01011|0|70|70", pool = "NPOOL-N|POOL|U001|INE001A01011|0|30|30",
                  own = "PRO-AC|OWN||INE001A01011|0|40|40";
    struct Case {
        const char* what;
        std::function<void(holding::HoldingRunOptions&)> set;
        QDate day;
        QStringList lines;
    };
    const Case cases[] = {
        {"plain", [](auto&) {}, day(2024, 4, 1), {c3, c3neg, cm, tm, u1, pool, own}},
        {"paid out", [](auto&) {}, day(2024, 4, 3), {c3, c3neg, cm, tm, "BENE-N|CLNTBENE|U001|INE001A01011|0|100|100", own}},
        {"deposits taken off", [](auto& o) { o.params.benMinusPlg = true; }, day(2024, 4, 1),
         {"BENE-N|CLNTBENE|C003|INE001A01011|0|40|40", c3neg, cm, tm, u1, pool, own}},
        {"negatives ignored", [](auto& o) { o.params.ignNegHold = true; }, day(2024, 4, 1), {c3, cm, tm, u1, pool, own}},
        {"code range", [](auto& o) { o.codeFrom = "C001", o.codeTo = "C002"; }, day(2024, 4, 1), {u1, pool}},
        {"ignore codes", [](auto& o) { o.params.ignCode = "C003,X"; }, day(2024, 4, 1), {u1, pool}},
    };
    for (const Case& c : cases) {
        auto o = options();
        o.newSystem = false;
        c.set(o);
        EXPECT_EQ(linesOn(o, Builder::Holding, c.day), c.lines) << c.what;
    }
}

TEST_P(OtherHoldings, OldSystemOwnHoldingsFromTheDepository)
{
    s().gDpLink = nsdlSchema();
    add("PARA", {{"MAINDPID", "IN300999"}}, nsdlSchema());
    add("HOLDINGMST", {{"CLIENTID", "11112222"}, {"ISINCODE", "INE001A01011"}, {"HOLDING", 15.0}}, nsdlSchema());
    add("HOLDINGMST", {{"CLIENTID", "99990000"}, {"ISINCODE", "INE001A01011"}, {"HOLDING", 99.0}}, nsdlSchema());
    auto o = options();
    o.newSystem = false;
    o.params.holdingMst = true;
    o.params.clientId = "11112222";
    const QStringList lines = linesOn(o, Builder::Holding, day(2024, 4, 1));
    EXPECT_TRUE(lines.contains("IN30099911112222|OWN||INE001A01011|0|15|15")) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains("PRO-AC|OWN||INE001A01011|0|40|40"));
    EXPECT_EQ(lines.filter("|OWN|").size(), 1);
}

TEST_P(OtherHoldings, HelvoReadsItsExchangeAccounts)
{
    s().gCompanyName = "HELVO BROKING";
    client("M1001", "MEMBER OWN A/C");
    auto o = options();
    o.newSystem = false;
    EXPECT_EQ(linesOn(o, Builder::Holding, day(2024, 4, 1)),
              (QStringList{"BENE-B|CLNTBENE|U001|INE001A01011|0|70|70", "BENE-N|CLNTBENE|U001|INE001A01011|0|30|30",
                           "CMCOLL-AC|CM COLL|C003|INF002A01022|-5|0|-5", "COLL-AC|TM COLL|C003|INE001A01011|0|70|70",
                           "PRO-AC|OWN|M1001|INE001A01011|0|40|40", "BENE-N|CLNTBENE|C002|INE001A01011|0|50|50"}));
}

TEST_P(OtherHoldings, HeskoSpreadsHoldingsOverItsAccounts)
{
    const std::pair<const char*, const char*> settings[] = {
        {"OwnCode", "PRO1"},          {"ExcludedCode", "C002"},       {"BeneAccount", "HBENE"},
        {"CollateralAccount", "HCOLL"}, {"MarginAccount", "HMGN"},    {"OwnAccount", "HOWN"},
        {"DepositNSE", "HDEP-NSE"},   {"DepositMARGIN", "HDEP-MGN"}, {"NsePoolAccount", "HNPOOL"},
        {"BsePoolAccount", "HBPOOL"}, {"CdslBeneAccount", "HCDSL"},
    };
    for (const auto& [key, value] : settings) s().settings().setValue(QStringLiteral("Firms/Hesko") + key, value);
    client("F-C003", "KIRAN DAS COLLATERAL");
    client("F-X9", "ORPHAN COLLATERAL");
    db().exec("UPDATE SYSADM.PARTYMST SET COLLCODE = 'F-C003' WHERE PAR_CODE = 'C003'");
    move(day(2024, 4, 1), "C", "F-C003", {}, "100001", 0, 12);
    move(day(2024, 4, 1), "C", "F-X9", {}, "100001", 0, 8);
    add("TMP_JAN05", {{"CLIENTCD", "C001"}, {"SCRIPCD", "100001"}, {"QTY", -30.0}});
    add("CDSL_BENE", {{"CLIENTCD", "C003"}, {"SCRIPCD", "100001"}, {"QTY", -6.0}});
    deposit(day(2024, 4, 1), "C001", "100001", 20, "NSE");
    deposit(day(2024, 4, 1), "C003", "100001", 4, "MARGIN");
    deposit(day(2024, 4, 1), "C003", "100001", 9, "ZZZ");  // no account of the firm's
    const QStringList after = {
        "HBENE|CLNTBENE|C003|INE001A01011|0|60|60", "HCDSL|CLNTBENE|C003|INE001A01011|0|6|6",
        "HCOLL|CLNTBENE|C003|INE001A01011|0|12|12", "HDEP-MGN|TM COLL|C003|INE001A01011|0|4|4",
        "HCOLL|CLNTBENE|F-X9|INE001A01011|0|8|8",   "HOWN|OWN|OWN|INE001A01011|0|40|40",
    };
    // On the 3rd the pool is paid out: 100 less 30 taken off and 20 deposited leaves 50.
    const QStringList paidOut{"HBENE|CLNTBENE|U001|INE001A01011|0|50|50", "HDEP-NSE|CM COLL|U001|INE001A01011|20|0|20"};
    EXPECT_EQ(linesOn(options(), Builder::Hesko, day(2024, 4, 3)), after + paidOut);
    const QStringList inPool{"HBENE|CLNTBENE|U001|INE001A01011|0|20|20", "HDEP-NSE|CM COLL|U001|INE001A01011|20|0|20",
                             "HNPOOL|POOL|U001|INE001A01011|0|30|30"};
    EXPECT_EQ(linesOn(options(), Builder::Hesko, day(2024, 4, 1)), after + inPool);

    // A collateral code that two clients carry is refused before any date.
    db().exec("UPDATE SYSADM.PARTYMST SET COLLCODE = 'F-C003' WHERE PAR_CODE = 'C001'");
    auto o = options();
    auto source = holding::makeHoldingSource(s(), o, Builder::Hesko, holding::loadHoldingContext(s()));
    try {
        source->prepare(o.from, o.to);
        ADD_FAILURE() << "no refusal";
    } catch (const holding::HoldingRefusal& e) {
        EXPECT_EQ(e.text(), "The code F-C003 is the COLLCODE of several clients.");
    }
}

}  // namespace
TAMVEX_ON_ENGINES(OtherHoldings);
}  // namespace tamvex::test
