// The active-client list of the weekly files: which sources make a client active under
// each set of rules, on both engines.
#include "../funds_securities/FundsFixture.h"
#include "weekly/shared/ActiveClients.h"

using namespace tamvex;
using namespace tamvex::test::funds;
using weekly::ActivityRules;

namespace {

class ActiveClients : public FundsTest {
protected:
    void SetUp() override
    {
        FundsTest::SetUp();
        const QDate in(2024, 5, 2);
        insert("SYSADM.SETTFILE", {{"SETTNO", "N001"}, {"PERIODFROM", QDate(2024, 5, 1)}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "B001"}, {"PERIODFROM", QDate(2024, 5, 1)}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "N000"}, {"PERIODFROM", QDate(2023, 8, 1)}});  // began before the period
        insert("SYSADM.DELV100", {{"CLIENTCD", "D1"}, {"SETTNO", "N001"}});
        insert("SYSADM.DELV100", {{"CLIENTCD", "D2"}, {"SETTNO", "B001"}});
        insert("SYSADM.DELV100", {{"CLIENTCD", "D3"}, {"SETTNO", "N000"}});
        insert("SYSADM.FOBILL", {{"CLIENTID", "F1"}, {"BDATE", in}});  // no exchange: NSE
        insert("SYSADM.FOBILL", {{"CLIENTID", "D1"}, {"BDATE", in}});
        insert("SYSADM.FOBILL", {{"CLIENTID", "F2"}, {"BDATE", in}, {"EXCHANGE", "BSE"}});
        insert("SYSADM.FOBILL", {{"CLIENTID", "F3"}, {"BDATE", QDate(2023, 1, 1)}});
        insert("CURR.CUBILL", {{"CLIENTID", "U1"}, {"BDATE", in}});  // no exchange: never one letter
        insert("CURR.CUBILL", {{"CLIENTID", "U2"}, {"BDATE", in}, {"EXCHANGE", "NSE"}});
        insert("SYSADM.DEMATLGR", {{"CLIENTCD", "K1"}, {"TRXTYPE", "C"}, {"DDATE", in}});
        insert("SYSADM.DEMATLGR", {{"CLIENTCD", "K2"}, {"TRXTYPE", "C"}, {"DDATE", in}, {"SCROLLNO", "S1"}});
        insert("SYSADM.DEMATLGR", {{"CLIENTCD", "X"}, {"CLIENTTO", "T1"}, {"TRXTYPE", "B"}, {"DDATE", in}});
        client("A1", {{"INTRODATE", QDate(2024, 6, 1)}});
        client("A0", {{"INTRODATE", QDate(2024, 6, 1)}, {"GROUPLEVEL1", "Other"}});
        insert("SYSADM.PARTYTRN", {{"PARTY_CD", "V1"}, {"WDATE", in}, {"BILLNO", "BPV0001"}});
        insert("SYSADM.PARTYTRN", {{"PARTY_CD", "V2"}, {"WDATE", in}, {"BILLNO", "JV0001"}});
        insert("COMM.COBILL", {{"CLIENTID", "O1"}, {"BDATE", in}, {"EXCHANGE", "NCDEX"}});
        insert("COMM.COBILL", {{"CLIENTID", "O2"}, {"BDATE", in}, {"EXCHANGE", "NMCE"}});
        insert("COMM.COBILL", {{"CLIENTID", "O3"}, {"BDATE", in}, {"EXCHANGE", "MCX"}});
        client("A2", {{"INTRODATE", QDate(2024, 6, 1)}}, "COMM");
        insert("COMM.PARTYTRN", {{"PARTY_CD", "V3"}, {"WDATE", in}, {"BILLNO", "BRV0001"}});
    }
    QStringList active()
    {
        QStringList out;
        for (const Row& r : s().db().rows("SELECT CODE FROM MAXTRDATE")) out << r.text(0);
        out.sort();
        return out;
    }
};

struct ActivityCase {
    const char* name;
    ActivityRules rules;
    const char* letter;
    bool tvn, bank;
    const char* company;
    const char* currLink;
    const char* owner;
    QStringList expected;
};

}  // namespace

TEST_P(ActiveClients, SourcesByRules)
{
    const std::vector<ActivityCase> cases = {
        {"one exchange, N", ActivityRules::CashExchange, "N", false, false, "", "", "SYSADM", {"A1", "D1", "F1", "K1"}},
        {"one exchange, B", ActivityRules::CashExchange, "B", false, false, "", "", "SYSADM", {"A1", "D2", "F2", "K1"}},
        {"every exchange", ActivityRules::CashAll, "", false, false, "", "", "SYSADM", {"A1", "D1", "D2", "F1", "F2", "K1"}},
        {"currency bills through the link", ActivityRules::CashExchange, "N", false, false, "", "CURR", "SYSADM",
         {"A1", "D1", "F1", "K1", "U2"}},
        {"currency bills of any exchange", ActivityRules::CashAll, "", false, false, "", "CURR", "SYSADM",
         {"A1", "D1", "D2", "F1", "F2", "K1", "U1", "U2"}},
        {"TVN: receiving clients of B rows", ActivityRules::CashExchange, "N", true, false, "", "", "SYSADM", {"A1", "D1", "F1", "T1"}},
        {"bank vouchers", ActivityRules::CashExchange, "N", false, true, "", "", "SYSADM", {"A1", "D1", "F1", "K1", "V1"}},
        {"no new clients for a company Like KAVR*", ActivityRules::CashAll, "", false, false, "KAVRO SECURITIES", "", "SYSADM",
         {"D1", "D2", "F1", "F2", "K1"}},
        {"commodity owner from the capital market, N", ActivityRules::CommodityLink, "N", false, true, "", "", "SYSADM",
         {"A2", "O1", "O2", "V1"}},
        {"commodity owner from the capital market, M", ActivityRules::CommodityLink, "M", false, false, "", "", "SYSADM", {"A2", "O3"}},
        {"commodity back office, N", ActivityRules::Commodity, "N", false, true, "", "", "COMM", {"A2", "O1", "O2", "V3"}},
    };
    for (const ActivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        s().USER = c.owner;
        s().gComDbUser = "COMM";
        s().gCurrLink = c.currLink;
        s().gCurrDbUser = "CURR";
        s().gCompanyName = *c.company ? c.company : "MERIDIAN STOCK BROKING";
        weekly::ActivityPeriod p;
        p.rules = c.rules;
        p.from = kAsOn.addMonths(-12);
        p.to = kAsOn;
        p.exchangeLetter = c.letter;
        p.tvn = c.tvn;
        p.bankVouchers = c.bank;
        EXPECT_EQ(weekly::buildActiveClients(s(), p), c.expected.size());
        EXPECT_EQ(active(), c.expected);
    }
}

TEST_P(ActiveClients, APeriodThatEndsBeforeItStartsHasNoClient)
{
    weekly::ActivityPeriod p;
    p.from = kAsOn;
    p.to = kAsOn.addMonths(-12);
    EXPECT_EQ(weekly::buildActiveClients(s(), p), 0);
    p.from = QDate();
    EXPECT_THROW(weekly::buildActiveClients(s(), p), DbError);
}

TAMVEX_ON_ENGINES(ActiveClients);
