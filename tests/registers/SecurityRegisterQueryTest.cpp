// The register of securities statement over a small ledger: its branches and openings, the
// status texts, the filters, the activity window, the valuation and the order.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "registers/security_register/SecurityRegisterQuery.h"
#include "support/InsertRow.h"

using namespace tamvex;
using namespace tamvex::registers;

namespace {

QDate d(int m, int day) { return QDate(2024, m, day); }

// "client|scrip name|slno|date|status|settlement|debit|credit|dp-acno"
QStringList lines(const std::vector<SecurityRegisterRow>& rows)
{
    QStringList out;
    for (const SecurityRegisterRow& r : rows)
        out << QStringList{r.clientcd, r.SH_NAME, r.slno, r.DDATE.toString("dd-MM"), r.status, r.SETTNO, QString::number(r.Debit),
                           QString::number(r.Credit), r.clientdp + '-' + r.ACNO}
                   .join('|');
    return out;
}

}  // namespace

class SecurityRegisterQuery : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        Db& db = s().db();
        auto add = [&](const char* table, const std::map<QString, QVariant>& v) {
            test::insertRow(db, QStringLiteral("SYSADM.") + table, v);
        };
        add("PARTYMST", {{"PAR_CODE", "A1"}, {"PAR_NAME", "ALPHA CLIENT"}, {"ACSTATUS", "Enabled"}, {"BRANCHIND", "BR1"}});
        add("PARTYMST", {{"PAR_CODE", "B2"}, {"PAR_NAME", "BETA CLIENT"}, {"ACSTATUS", "Disabled"}});
        add("PARTYMST", {{"PAR_CODE", "C3"}, {"PAR_NAME", "GAMMA CLIENT"}});  // no status: enabled
        add("PARTYMST", {{"PAR_CODE", "MKT"}, {"PAR_NAME", "MARKET POOL"}});
        add("SHAREMST", {{"SH_CODE", "S1"}, {"SH_NAME", "ALPHA LTD"}, {"ISINCODE", "INE001"}});
        add("SHAREMST", {{"SH_CODE", "S2"}, {"SH_NAME", "BETA LTD"}, {"ISINCODE", "INE002"}});
        struct Sett {
            const char* no;
            QDate from, payin;
        } setts[] = {{"NG000", d(5, 27), d(5, 28)}, {"NG001", d(6, 3), d(6, 4)},   {"BG001", d(6, 3), d(6, 4)},
                     {"NG002", d(6, 10), d(6, 11)}, {"NG099", d(6, 28), d(7, 1)}};
        for (const Sett& st : setts) add("SETTFILE", {{"SETTNO", st.no}, {"PERIODFROM", st.from}, {"PAYINDATE", st.payin}});

        struct Lgr {
            const char* table;
            const char* type;
            const char* client;
            const char* to;
            const char* scrip;
            QDate date;
            QVariant debit, credit;
            const char* sett;
            bool scrolled;
        } lgr[] = {
            {"DEMATLGR", "C", "A1", "", "S1", d(5, 10), 0, 100, "NG000", false},  // opening 100
            {"DEMATLGR", "C", "A1", "", "S1", d(6, 5), 30, 0, "NG001", true},
            {"DEMATLGR", "C", "A1", "", "S1", d(7, 1), 2, 0, "NG099", false},  // posted after, traded in the period
            {"DEMATLGR", "C", "A1", "", "S2", d(5, 11), 0, 50, "NG000", false},  // nets to 0 before
            {"DEMATLGR", "C", "A1", "", "S2", d(5, 12), 50, 0, "NG000", false},
            {"DEMATLGR", "C", "A1", "", "S2", d(6, 12), 0, 10, "BG001", false},
            {"DEMATLGR", "C", "A1", "", "S2", d(6, 14), 5, QVariant(), "NG002", false},  // empty credit: "Purchase"
            {"DEMATLGR", "C", "C3", "", "S1", d(5, 1), 20, 0, "NG000", false},  // opening -20
            {"DEMATLGR", "C", "C3", "", "S1", d(6, 20), 0, 20, "NG002", true},
            {"DEMATLGR", "C", "B2", "", "S1", d(6, 6), 0, 7, "NG001", false},    // disabled client
            {"DEMATLGR", "C", "MKT", "", "S1", d(6, 6), 0, 999, "NG001", false}, // pool account
            {"DEMATLGR", "B", "POOL", "C3", "S2", d(6, 15), 0, 4, "NG002", false},  // new demat system
            {"DEMATLGR_FO", "B", "POOL", "C3", "S2", d(5, 20), 0, 15, "NG000", false},  // reversed: opening 15
            {"DEMATLGR_FO", "B", "POOL", "C3", "S2", d(6, 18), 0, 6, "NG002", false},
            {"DEMATLGR_FO", "B", "POOL", "C3", "S2", d(6, 19), 6, 0, "NG002", true},
        };
        int scroll = 0;
        for (const Lgr& l : lgr) {
            std::map<QString, QVariant> v{{"TRXTYPE", l.type}, {"CLIENTCD", l.client}, {"CLIENTTO", l.to}, {"SCRIPCD", l.scrip},
                                          {"DDATE", l.date},   {"CREDIT", l.debit},   {"DEBIT", l.credit}, {"SETTNO", l.sett},
                                          {"SCROLLNO", QString::number(++scroll)}};
            // The rows above give (debit, credit) as the client sees them; the F&O ledger
            // books them the other way round.
            if (QLatin1String(l.table) != QLatin1String("DEMATLGR_FO")) std::swap(v["CREDIT"], v["DEBIT"]);
            if (l.scrolled) {
                v["SCROLLDATE"] = l.date;
                v["CLIENTDP"] = "IN300";
                v["ACNO"] = "1001";
            }
            add(l.table, v);
        }
        struct Dep {
            const char* client;
            const char* scrip;
            QDate date;
            double debit, credit;
        } deps[] = {{"A1", "S1", d(5, 15), 0, 40}, {"A1", "S1", d(5, 16), 10, 0}, {"A1", "S1", d(6, 7), 0, 5},
                    {"A1", "S1", d(6, 8), 3, 0},   {"C3", "S2", d(5, 15), 10, 10}};
        for (const Dep& dp : deps)
            add("SECURITYDEPOSIT", {{"CLIENTCD", dp.client}, {"SCRIPCD", dp.scrip}, {"TRXDATE", dp.date}, {"DQTYDEBIT", dp.debit},
                                    {"DQTYCREDIT", dp.credit}, {"REFNO", "R1"}, {"SEC_DPID", "IN301"}, {"SEC_DPCLIENTID", "2002"}});
        add("DELV100", {{"CLIENTCD", "A1"}, {"SETTNO", "NG001"}, {"DELVDATE", d(6, 4)}});
        add("DELV100", {{"CLIENTCD", "B2"}, {"SETTNO", "NG001"}, {"DELVDATE", d(6, 5)}});
        add("DELV100", {{"CLIENTCD", "C3"}, {"SETTNO", "BG001"}, {"DELVDATE", d(6, 30)}});
        add("FOBILL", {{"CLIENTID", "C3"}, {"BDATE", d(6, 25)}});
    }

    static SecurityRegisterOptions june()
    {
        SecurityRegisterOptions o;
        o.from = d(6, 1);
        o.to = d(6, 30);
        return o;
    }
    QStringList run(const SecurityRegisterOptions& o) { return lines(securityRegisterRows(s(), o)); }
    QStringList clientsOf(const SecurityRegisterOptions& o)
    {
        QStringList out;
        for (const SecurityRegisterRow& r : securityRegisterRows(s(), o))
            if (!out.contains(r.clientcd)) out << r.clientcd;
        return out;
    }
};

TEST_P(SecurityRegisterQuery, CapitalLedgerWithOpeningsInRegisterOrder)
{
    const QStringList capital{
        "A1|ALPHA LTD|0|01-06|Opening Bal.||0|100|-",
        "A1|ALPHA LTD|1|05-06|Delivered|NG001|30|0|IN300-1001",
        "A1|BETA LTD|1|12-06|Purchase|BG001|0|10|-",
        "A1|BETA LTD|1|14-06|Purchase|NG002|5|0|-",
        "C3|ALPHA LTD|0|01-06|Opening Bal.||20|0|-",
        "C3|ALPHA LTD|1|20-06|Received|NG002|0|20|IN300-1001",
    };
    EXPECT_EQ(run(june()), capital);

    const auto rows = securityRegisterRows(s(), june());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].FDate, d(6, 1));
    EXPECT_EQ(rows[0].TDate, d(6, 30));
    EXPECT_EQ(rows[0].ISINCODE, "INE001");
    EXPECT_EQ(rows[0].par_name, "ALPHA CLIENT");
    EXPECT_EQ(rows[0].INCLVAL, "N");
    EXPECT_TRUE(rows[0].isOpening());

    SecurityRegisterOptions o = june();
    o.diffNarration = true;  // only the scroll-dated texts change
    EXPECT_EQ(run(o)[1], "A1|ALPHA LTD|1|05-06|Margin Released|NG001|30|0|IN300-1001");
    EXPECT_EQ(run(o)[2], "A1|BETA LTD|1|12-06|Purchase|BG001|0|10|-");
    EXPECT_EQ(run(o)[5], "C3|ALPHA LTD|1|20-06|Margin Received|NG002|0|20|IN300-1001");

    o = june();
    o.ignoreOpening = true;
    EXPECT_EQ(run(o), (QStringList{capital[1], capital[2], capital[3], capital[5]}));

    o = june();
    o.dates = RegisterDates::Trade;  // settlements starting in June; no openings
    EXPECT_EQ(run(o), (QStringList{capital[1], "A1|ALPHA LTD|1|01-07|Sale|NG099|2|0|-", capital[2], capital[3], capital[5]}));
}

TEST_P(SecurityRegisterQuery, NewDematAndFoLedgerBranches)
{
    SecurityRegisterOptions o = june();
    o.newDematSystem = true;  // without the parameter flag: nothing more
    EXPECT_EQ(run(o).size(), 6);
    o.dematNew = true;
    o.scrip = "S2";
    EXPECT_EQ(run(o), (QStringList{"A1|BETA LTD|1|12-06|Purchase|BG001|0|10|-", "A1|BETA LTD|1|14-06|Purchase|NG002|5|0|-",
                                   "C3|BETA LTD|1|15-06|Purchase|NG002|0|4|-"}));

    o.newDematSystem = false;
    o.foLedger = true;  // the F&O ledger reads its columns reversed
    const QStringList fo{"C3|BETA LTD|0|01-06|Opening Bal.||0|15|-", "C3|BETA LTD|1|18-06|Purchase|NG002|0|6|-",
                         "C3|BETA LTD|1|19-06|Delivered|NG002|6|0|IN300-1001"};
    EXPECT_EQ(run(o).mid(2), fo);
    o.diffNarration = true;
    EXPECT_EQ(run(o).last(), "C3|BETA LTD|1|19-06|Margin Released|NG002|6|0|IN300-1001");
    o.dates = RegisterDates::Trade;
    EXPECT_EQ(run(o).mid(2).size(), 2);  // no opening under Trade Date
}

TEST_P(SecurityRegisterQuery, EmptySettlementAndScrollSortLastWithinADate)
{
    Db& db = s().db();
    test::insertRow(db, "SYSADM.PARTYMST", {{"PAR_CODE", "D4"}, {"PAR_NAME", "DELTA CLIENT"}});
    struct Lgr {
        QVariant sett, scroll;
    } lgr[] = {{"NG001", QVariant()}, {QVariant(), "S8"}, {"NG001", "S9"}, {"BG001", "S7"}, {QVariant(), QVariant()}};
    for (const Lgr& l : lgr)
        test::insertRow(db, "SYSADM.DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "D4"}, {"SCRIPCD", "S1"}, {"DDATE", d(6, 9)},
                                                {"CREDIT", 1}, {"DEBIT", 0}, {"SETTNO", l.sett}, {"SCROLLNO", l.scroll}});
    const QStringList order{"BG001:S7", "NG001:S9", "NG001:", ":S8", ":"};
    // One movement branch (the union ordered by its own columns) and several (ordered whole).
    for (const bool fo : {false, true}) {
        SecurityRegisterOptions o = june();
        o.foLedger = fo;
        QStringList got;
        for (const SecurityRegisterRow& r : securityRegisterRows(s(), o))
            if (r.clientcd == "D4") got << r.SETTNO + ':' + r.SCROLLNO;
        EXPECT_EQ(got, order) << (fo ? "with the F&O ledger" : "capital ledger only");
    }
}

TEST_P(SecurityRegisterQuery, DepositsUnderFnOWithBothGrossSumsAsOpening)
{
    SecurityRegisterOptions o = june();
    o.selection = RegisterSelection::FnO;
    o.foLedger = o.newDematSystem = o.dematNew = true;  // no effect here
    o.dates = RegisterDates::Trade;                     // the deposit opening stays
    EXPECT_EQ(run(o), (QStringList{"A1|ALPHA LTD|0|01-06|Opening Bal.||10|40|-", "A1|ALPHA LTD|1|07-06|Purchase||0|5|IN301-2002",
                                   "A1|ALPHA LTD|1|08-06|Sale||3|0|IN301-2002"}));
    EXPECT_EQ(securityRegisterRows(s(), o)[1].SCROLLNO, "R1");
}

TEST_P(SecurityRegisterQuery, ClientScripAndBranchFilters)
{
    SecurityRegisterOptions o = june();
    struct Case {
        const char* name;
        std::function<void(SecurityRegisterOptions&)> set;
        QStringList clients;
        int rows;
    } cases[] = {
        {"all, pool and disabled left out", [](auto&) {}, {"A1", "C3"}, 6},
        {"disabled kept", [](auto& x) { x.includeDisabled = true; }, {"A1", "B2", "C3"}, 7},
        {"list as typed", [](auto& x) { x.clients = registerCodes("A1, C3"); }, {"A1"}, 4},
        {"list", [](auto& x) { x.clients = registerCodes("C3,A1"); }, {"A1", "C3"}, 6},
        {"bound, not pasted", [](auto& x) { x.clients = registerCodes("A1' OR '1'='1"); }, {}, 0},
        {"pool asked for", [](auto& x) { x.clients = {"MKT"}; x.includeDisabled = true; }, {}, 0},
        {"ignored", [](auto& x) { x.ignoreClients = registerCodes("A1,,X"); }, {"C3"}, 2},
        {"scrip", [](auto& x) { x.scrip = "S2"; }, {"A1"}, 2},
        {"scrips", [](auto& x) { x.scrips = registerCodes("S9,S1"); }, {"A1", "C3"}, 4},
        {"branch", [](auto& x) { x.branch = "BR1"; }, {"A1"}, 4},
    };
    for (const Case& c : cases) {
        SecurityRegisterOptions x = o;
        c.set(x);
        EXPECT_EQ(clientsOf(x), c.clients) << c.name;
        EXPECT_EQ(run(x).size(), c.rows) << c.name;
    }

    // A list too long to bind goes through a work table, with the same rows.
    SecurityRegisterOptions many = o;
    for (int i = 0; i < 700; ++i) many.clients << QStringLiteral("Z%1").arg(i);
    many.clients << "C3";
    EXPECT_EQ(run(many), run([&] { auto x = o; x.clients = {"C3"}; return x; }()));
    many.clients << "A1";
    EXPECT_EQ(run(many), run(o));
}

TEST_P(SecurityRegisterQuery, ExchangeAndActivityFilters)
{
    // The activity window: NG settlements paid in during June start on 3rd and 10th.
    EXPECT_EQ(registerActivityWindow(s(), d(6, 1), d(6, 30)).from, d(6, 3));
    EXPECT_EQ(registerActivityWindow(s(), d(6, 1), d(6, 30)).to, d(6, 10));
    EXPECT_EQ(registerActivityWindow(s(), d(1, 1), d(1, 31)).from, d(1, 1));  // none: the period
    s().gCompanyName = "TORVAN SECURITIES";
    EXPECT_EQ(registerActivityWindow(s(), d(6, 1), d(6, 30)).to, d(6, 30));
    s().gCompanyName.clear();

    SecurityRegisterOptions o = june();
    o.exchange = RegisterExchange::Nse;  // N settlements, clients with an NSE bill in the window
    EXPECT_EQ(run(o), (QStringList{"A1|ALPHA LTD|0|01-06|Opening Bal.||0|100|-", "A1|ALPHA LTD|1|05-06|Delivered|NG001|30|0|IN300-1001",
                                   "A1|BETA LTD|1|14-06|Purchase|NG002|5|0|-"}));
    s().gCompanyName = "KAVRO BROKING";  // every settlement, still NSE bills only
    EXPECT_EQ(run(o).size(), 4);
    EXPECT_EQ(clientsOf(o), QStringList{"A1"});
    s().gCompanyName.clear();

    o = june();
    o.activeOnly = true;  // a bill in the window (B2, disabled, kept) or an F&O bill in the period (C3)
    EXPECT_EQ(clientsOf(o), (QStringList{"A1", "B2", "C3"}));
    o = june();
    o.toDateOnly = true;  // a bill on the to date
    EXPECT_EQ(clientsOf(o), QStringList{"C3"});
    o.exchange = RegisterExchange::Nse;
    EXPECT_TRUE(clientsOf(o).isEmpty());
    o.exchange = RegisterExchange::Bse;
    o.includeDisabled = true;
    EXPECT_EQ(clientsOf(o), QStringList{});  // C3's ledger rows are NSE settlements
}

TEST_P(SecurityRegisterQuery, ValuationBySettlementOneRateRowPerScrip)
{
    Db& db = s().db();
    for (int i = 0; i < 2; ++i)  // the same rate entered twice
        test::insertRow(db, "SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NG002"}, {"CLOS", 12.5}, {"RATE_VAR", 20}});
    test::insertRow(db, "SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S1"}, {"CLG_SETTNO", "BG001"}, {"CLG_RATE", 99}, {"RATE_VAR", 50}});
    test::insertRow(db, "SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S2"}, {"CLG_SETTNO", "BG001"}, {"CLG_RATE", 7}, {"RATE_VAR", 15}});

    SecurityRegisterOptions o = june();
    o.valuation = true;
    o.nseSettlement = "NG002";
    o.bseSettlement = "BG001";
    const auto rows = securityRegisterRows(s(), o);
    EXPECT_EQ(lines(rows), run(june()));  // same rows, same order
    QStringList rates;
    for (const auto& r : rows) rates << QStringLiteral("%1:%2:%3:%4").arg(r.SCRIPCD).arg(r.Rate).arg(r.VAR).arg(r.INCLVAL);
    EXPECT_EQ(rates, (QStringList{"S1:12.5:20:Y", "S1:12.5:20:Y", "S2:7:15:Y", "S2:7:15:Y", "S1:12.5:20:Y", "S1:12.5:20:Y"}));

    // Empty settlement boxes: those starting on the to date (NG002 on 10th; no BG then).
    o.nseSettlement.clear();
    o.bseSettlement.clear();
    o.to = d(6, 10);
    rates.clear();
    for (const auto& r : securityRegisterRows(s(), o)) rates << QStringLiteral("%1:%2").arg(r.SCRIPCD).arg(r.Rate);
    EXPECT_EQ(rates, (QStringList{"S1:12.5", "S1:12.5", "S1:12.5"}));
}

TEST_P(SecurityRegisterQuery, InvalidDatesAreRefused)
{
    SecurityRegisterOptions o = june();
    o.to = QDate();
    EXPECT_ANY_THROW(securityRegisterRows(s(), o));
    EXPECT_EQ(registerCodes("A, B,,C"), (QStringList{"A", " B", "C"}));
}

TAMVEX_ON_ENGINES(SecurityRegisterQuery);
