#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "LedgerFixture.h"
#include "platform/db/Catalog.h"
#include "supervision/balances/DrcrCom.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/balances/DrcrcodeReal.h"

using namespace tamvex;
using tamvex::test::DbTest;
using namespace tamvex::test::ledger;

namespace {

enum class Builder { Posting, Real, Margin, RealMargin, Com, ComReal };

const char* target(Builder b)
{
    switch (b) {
    case Builder::Posting: return "DRCRCODE";
    case Builder::Real: return "DRCRCODE_REAL";
    case Builder::Margin:
    case Builder::Com: return "DRCRCODE_MARGIN";
    case Builder::RealMargin:
    case Builder::ComReal: return "DRCRCODE_REAL_MARGIN";
    }
    return "";
}

using Setup = std::function<void(Session&, BalanceOptions&)>;

struct Case {
    const char* what;
    Builder builder;
    const char* code;
    std::optional<Amounts> expect;  // nullopt: the code has no row
    Setup setup = {};
};

class BalanceBuilders : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Transaction tx(db());
        fixture();
        tx.commit();
    }

    void run(Builder b, const BalanceOptions& o)
    {
        switch (b) {
        case Builder::Posting: DRCRCODE(s(), o); break;
        case Builder::Real: DRCRCODE_REAL(s(), o); break;
        case Builder::Margin: DRCRCODE_MARGIN(s(), o); break;
        case Builder::RealMargin: DRCRCODE_REAL_MARGIN(s(), o); break;
        case Builder::Com:
        case Builder::ComReal: DRCR_COM(s(), o); break;
        }
    }

    void fixture();
};

void BalanceBuilders::fixture()
{
    const QDate d(2024, 6, 10), after(2024, 7, 5);
    const QString nse = "NSE";
    // C01: the split rule.
    account("C01");
    trn("C01", d, 1000, {{"SETTNO", "N001"}, {"EXCHANGE", nse}, {"SEGMENT", "CM"}});
    trn("C01", d, -300, {{"SETTNO", "B001"}, {"EXCHANGE", "BSE"}, {"SEGMENT", "CM"}});
    trn("C01", d, 50, {{"SEGMENT", "MCX"}});  // no settlement, no exchange: NSE and MCX
    trn("C01", d, 20, {{"SETTNO", "M001"}, {"EXCHANGE", "MCX"}, {"SEGMENT", "MCXCOMM"}});
    trn("C01", d, 7, {{"SETTNO", "M002"}, {"EXCHANGE", "NMCE"}, {"SEGMENT", "NMCE"}});
    trn("C01", d, 3, {{"EXCHANGE", "MCX"}});  // no settlement, segment or NSE exchange: BAL alone
    trn("C01", d, -200, {{"SETTNO", "F001"}, {"EXCHANGE", "NFO"}, {"SCRIPCD", "F&OMAR"}});
    trn("C01", after, 999, {{"SETTNO", "N002"}, {"EXCHANGE", nse}});

    // C02: bank vouchers against the bank account BANK1.
    account("C02");
    account("BANK1", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}});
    auto voucher = [&](const char* bill, const QDate& day, QVariant control, double amount, QVariant clientReal,
                       QVariant bankReal) {
        trn("C02", day, amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", clientReal}});
        trn("BANK1", day, -amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", bankReal}});
    };
    voucher("BRV0001", QDate(2024, 6, 20), 11, 500, {}, QDate(2024, 7, 2));            // real after the date
    voucher("BRV0002", QDate(2024, 7, 3), 12, 400, {}, QDate(2024, 6, 29));            // posted after, real before
    voucher("BPV0003", QDate(2024, 6, 5), 13, -100, QDate(2024, 6, 6), QDate(2024, 6, 6));
    trn("C02", QDate(2024, 6, 21), 60, {{"BILLNO", "BRV0004"}, {"REALDATE", QDate(2024, 6, 22)}});  // no control number

    // C03 with its margin account M03.
    account("C03", {{"MARGINACCOUNT", "M03"}});
    account("M03");
    trn("C03", d, 5, {{"SETTNO", "N003"}, {"EXCHANGE", nse}});
    trn("M03", d, 70, {{"SETTNO", "N004"}, {"EXCHANGE", nse}});
    trn("M03", d, 30, {{"SETTNO", "N004"}, {"SCRIPCD", "SLBMAR"}});
    trn("M03", d, -10, {{"SETTNO", "N004"}, {"SCRIPCD", "F&OMAR"}});
    trn("M03", d, 4, {{"SETTNO", "N004"}, {"SEGMENT", "NCDEX"}});
    trn("M03", QDate(2024, 6, 25), 8, {{"BILLNO", "BRV0005"}, {"CONTROLNO", 15}});  // never realised

    // C04 with its F&O link account L04; C05 with MGN and collateral accounts.
    account("C04", {{"FOLINKCODE", "L04"}});
    account("L04", {{"BSEOPBAL", 100}, {"BSEFOOPBAL", 0}});
    trn("L04", d, 40, {{"SETTNO", "B005"}, {"EXCHANGE", "BSE"}});
    trn("L04", QDate(2024, 6, 22), 12, {{"BILLNO", "BRV0040"}, {"CONTROLNO", 40}, {"REALDATE", QDate(2024, 6, 23)}});
    trn("BANK1", QDate(2024, 6, 22), -12, {{"BILLNO", "BRV0040"}, {"CONTROLNO", 40}, {"REALDATE", QDate(2024, 6, 23)}});
    account("C05", {{"MGNCODE", "G05"}, {"COLLCODE", "K05"}});
    account("G05");
    account("K05");
    trn("G05", d, -60);
    trn("K05", d, 25);

    // Filters and exclusions, each client with one entry of 10.
    account("C06", {{"ACSTATUS", "Closed"}});                                        // closed since its intro date
    account("C07", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", QDate(2024, 7, 15)}});  // closed after the date
    account("C08");
    account("C09", {{"BRANCHIND", "TM01"}});
    account("C19", {{"PAR_NAME", "VANDU TRADERS"}});
    account("C10", {{"ITAXNO", QVariant()}});
    account("C11", {{"CPCODE", "CP0001"}});
    account("C12", {{"ACSTATUS", "Disabled"}});
    account("DM01", {{"PAR_NAME", "DM-CHARGES"}});
    account("C20", {{"GROUPLEVEL3", "CLIENT"}});
    account("C22", {{"GROUPLEVEL1", "Other"}});
    for (const char* c : {"C06", "C07", "C08", "C09", "C19", "C10", "C11", "C12", "DM01", "C20", "C22"})
        trn(c, d, 10, {{"SETTNO", "N010"}});

    // C13 with an F&O daily margin account; C21 is its own.
    account("C13", {{"FODAILYMARGINCODE", "D13"}});
    account("D13");
    trn("C13", d, 1);
    trn("D13", d, 15, {{"SETTNO", "F013"}, {"SCRIPCD", "F&OMAR"}});
    account("C21", {{"FODAILYMARGINCODE", "C21"}});
    trn("C21", d, 3);

    // BSE opening balances.
    account("C14", {{"BSEOPBAL", 500}, {"BSEFOOPBAL", 0}});
    account("C15", {{"BSEOPBAL", 500}});
    trn("C14", d, 10, {{"SETTNO", "N014"}});
    trn("C15", d, 10, {{"SETTNO", "N015"}});

    // C16: a RAZORPAY receipt on the date; C17: no entry at all.
    account("C16");
    account("C17");
    trn("C16", kAsOn, 100, {{"NARR", "RAZORPAY 88812"}, {"TR_DATE", kAsOn}});
    trn("C16", QDate(2024, 6, 29), 5);

    // An MTF account.
    account("MTF01", {{"GROUPLEVEL1", "MTF"}});
    trn("MTF01", d, 50, {{"SETTNO", "N050"}});

    // The currency database (schema CURR).
    account("C01", {}, "CURR");
    account("X01", {}, "CURR");
    account("C06", {}, "CURR");
    trn("C01", d, 80, {{"EXCHANGE", nse}}, "CURR");
    trn("C01", d, -20, {{"EXCHANGE", "MCX"}, {"SCRIPCD", "CDSMAR"}}, "CURR");
    trn("C01", QDate(2024, 6, 25), 100, {{"EXCHANGE", nse}, {"BILLNO", "BRV0009"}, {"CONTROLNO", 19}}, "CURR");
    trn("CURRBANK", QDate(2024, 6, 25), -100, {{"BILLNO", "BRV0009"}, {"CONTROLNO", 19}, {"REALDATE", QDate(2024, 7, 1)}},
        "CURR");
    trn("C01", QDate(2024, 6, 26), -30,
        {{"SETTNO", "M010"}, {"EXCHANGE", nse}, {"SEGMENT", "MCX"}, {"BILLNO", "BPV0010"}, {"CONTROLNO", 20}}, "CURR");
    trn("CURRBANK", QDate(2024, 6, 26), 30, {{"BILLNO", "BPV0010"}, {"CONTROLNO", 20}, {"REALDATE", QDate(2024, 6, 27)}},
        "CURR");
    trn("X01", d, 7, {{"EXCHANGE", "BSE"}}, "CURR");
    trn("C06", d, 4, {{"EXCHANGE", nse}}, "CURR");
    insert("CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "C01"}, {"EXCHANGE", nse}, {"DAILYMARGINACCOUNTCODE", "CD01"}});
    trn("CD01", d, 9, {{"EXCHANGE", nse}}, "CURR");
    trn("CD01", d, 1, {{"EXCHANGE", "BSE"}}, "CURR");

    // The commodity database (schema COMM), the F&O and the BSE databases.
    account("C01", {}, "COMM");
    trn("C01", d, 11, {{"EXCHANGE", "NCDEX"}}, "COMM");
    trn("C01", d, 2, {{"EXCHANGE", "MCX"}, {"SCRIPCD", "F&OMAR"}}, "COMM");
    account("C01", {}, "FODB");
    trn("C01", d, 3, {{"SETTNO", "F003"}, {"EXCHANGE", "NFO"}}, "FODB");
    account("C01", {}, "BSEDB");
    trn("C01", d, 4, {}, "BSEDB");

    // Commodity mode: clients with exchange registrations.
    account("K1", {{"FDRCODE", "KF1"}});
    account("KM1");
    account("KF1", {{"GROUPCODE", "Current Assets"}, {"GROUPLEVEL1", "Current Assets"}});
    account("K2");
    account("K3");
    account("K4");
    fixes("K1", "MCX", "Enable", "KM1", "KD1");
    fixes("K1", "NCDEX", "Closed", "KM1");
    fixes("KM1", "MCX", {});
    fixes("K2", "MCX", {});
    fixes("K4", "MCX", "Enable", {}, "K4");
    const QString mcx = "MCX";
    trn("K1", d, 100, {{"EXCHANGE", mcx}});
    trn("K1", d, 50, {{"EXCHANGE", "NCDEX"}});
    trn("K1", d, 7, {{"EXCHANGE", nse}});  // no registration for NSE
    trn("K1", d, 3);                       // no exchange
    trn("K1", d, 2, {{"EXCHANGE", mcx}, {"SCRIPCD", "F&OMAR"}});
    trn("KM1", d, 20, {{"EXCHANGE", mcx}});
    trn("KM1", d, 5, {{"EXCHANGE", "NCDEX"}});
    trn("KD1", d, 9, {{"EXCHANGE", mcx}});
    trn("KF1", d, 6, {{"EXCHANGE", mcx}});
    trn("K3", d, 10, {{"EXCHANGE", mcx}});
    trn("K4", d, 10, {{"EXCHANGE", mcx}});
    trn("K1", QDate(2024, 6, 28), 30, {{"EXCHANGE", mcx}, {"BILLNO", "BRV0031"}, {"CONTROLNO", 31}});
    trn("BANK1", QDate(2024, 6, 28), -30, {{"BILLNO", "BRV0031"}, {"CONTROLNO", 31}, {"REALDATE", QDate(2024, 7, 2)}});
    trn("K1", QDate(2024, 7, 2), 40, {{"EXCHANGE", mcx}, {"BILLNO", "BRV0032"}, {"CONTROLNO", 32}});
    trn("BANK1", QDate(2024, 7, 2), -40, {{"BILLNO", "BRV0032"}, {"CONTROLNO", 32}, {"REALDATE", QDate(2024, 6, 30)}});
}

// ---- settings of the cases ----

Setup links = [](Session& s, BalanceOptions&) {
    s.gCurrLink = "CURR";
    s.gComLink = "COMM";
    s.gInclCom = "Y";
    s.gFoLink = "FODB";
    s.gBseLink = "BSEDB";
};
Setup mgnFin = [](Session& s, BalanceOptions&) { s.gMgnFin = "Y"; };
Setup inclClosed = [](Session& s, BalanceOptions&) { s.gInclClosed = "Y"; };
Setup firm(const char* name)
{
    return [name](Session& s, BalanceOptions&) { s.gCompanyName = name; };
}
Setup options(std::function<void(BalanceOptions&)> f)
{
    return [f](Session&, BalanceOptions& o) { f(o); };
}

const Amounts kTen = bal(10).nse(10);

const std::vector<Case> kCases = {
    // The split rule and the margin scrip codes of the own ledger.
    {"split by settlement, exchange and segment", Builder::Posting, "C01",
     bal(780).nse(1050).bse(-300).mcx(50).mcxcom(20).nmce(7)},
    {"real-date table has no NMCE share of the own ledger", Builder::Real, "C01",
     bal(780).nse(1050).bse(-300).mcx(50).mcxcom(20)},
    {"margin table keeps the F&OMAR entry", Builder::Margin, "C01",
     bal(580).nse(850).bse(-300).mcx(50).mcxcom(20).nmce(7)},
    {"real margin table keeps it too, NMCE by the split", Builder::RealMargin, "C01",
     bal(580).nse(850).bse(-300).mcx(50).mcxcom(20).nmce(7)},

    // Posting date against realisation date.
    {"bank vouchers by posting date", Builder::Posting, "C02", bal(460).nse(460)},
    {"vouchers real by the date, also when posted after it", Builder::Real, "C02", bal(300).nse(300)},
    {"Kavro: each bank row by its own real date", Builder::Real, "C02", bal(-40).nse(-40), firm("KAVRO SEC")},
    {"Pelko: the same", Builder::RealMargin, "C02", bal(-40).nse(-40), firm("PELKO")},
    {"margin table by posting date", Builder::Margin, "C02", bal(460).nse(460)},
    {"real margin table by the voucher's real date", Builder::RealMargin, "C02", bal(300).nse(300)},

    // Linked accounts booked under the owning client.
    {"margin account folds in, margin scrip codes out", Builder::Posting, "C03", bal(87).cash(82).nse(87)},
    {"the margin account has no row of its own", Builder::Posting, "M03", std::nullopt},
    {"linked accounts keep bank vouchers by posting date", Builder::Real, "C03", bal(87).cash(82).nse(87)},
    {"margin account with SLBMAR", Builder::Margin, "C03", bal(117).cash(112).nse(117)},
    {"margin account with every scrip, all seven columns", Builder::RealMargin, "C03",
     bal(107).cash(102).nse(107).ncdex(4)},
    {"margin account never a client", Builder::RealMargin, "M03", std::nullopt},
    {"F&O link account", Builder::Posting, "C04", bal(52).cash(52).nse(12).bse(40)},
    {"F&O link account has no row", Builder::Real, "L04", std::nullopt},
    {"its bank voucher counts under the owner by posting date", Builder::RealMargin, "C04", bal(52).cash(52).nse(12).bse(40)},
    {"Kavro: the bank-voucher part does not leave F&O link accounts out", Builder::Real, "L04", bal(12).nse(12),
     firm("KAVRO")},
    {"real margin table: neither does it for other firms", Builder::RealMargin, "L04", bal(12).nse(12)},
    {"TVN still gives an F&O link account its row", Builder::Posting, "L04", bal(0).nse(-100).bse(100),
     options([](BalanceOptions& o) { o.tvn = true; })},
    {"but not in the margin table", Builder::Margin, "L04", std::nullopt, options([](BalanceOptions& o) { o.tvn = true; })},
    {"MGN and collateral off: owner gets zeros", Builder::Posting, "C05", bal(0)},
    {"MGN account stands alone when off", Builder::Posting, "G05", bal(-60).nse(-60)},
    {"MGN debit not folded, collateral is", Builder::Posting, "C05", bal(25).cash(25).nse(25), mgnFin},
    {"MGN account left out as a client", Builder::Posting, "G05", std::nullopt, mgnFin},
    {"collateral account is never left out", Builder::Posting, "K05", bal(25).nse(25), mgnFin},
    {"real table: MGN account keeps its row", Builder::Real, "G05", bal(-60).nse(-60), mgnFin},
    {"real table: MGN debit not folded", Builder::Real, "C05", bal(25).cash(25).nse(25), mgnFin},
    {"margin table folds an MGN debit", Builder::Margin, "C05", bal(-35).cash(-35).nse(-35), mgnFin},
    {"margin table leaves the MGN account out", Builder::Margin, "G05", std::nullopt, mgnFin},
    {"real margin table folds it too", Builder::RealMargin, "C05", bal(-35).cash(-35).nse(-35), mgnFin},
    {"F&O daily margin account: plain table no", Builder::Posting, "C13", bal(1).nse(1)},
    {"its margin-only ledger gives it no row there", Builder::Posting, "D13", std::nullopt},
    {"margin table books it under the client, not as cash", Builder::Margin, "C13", bal(16).nse(16)},
    {"and it keeps a row of its own", Builder::Margin, "D13", bal(15).nse(15)},
    {"own code as daily margin account counts once", Builder::RealMargin, "C21", bal(3).nse(3)},

    // Client filters.
    {"closed on or before the date", Builder::Posting, "C06", std::nullopt},
    {"closed accounts with INCL_CLOSED", Builder::Posting, "C06", kTen, inclClosed},
    {"closed after the date", Builder::Margin, "C07", kTen},
    {"PRO code", Builder::Posting, "C08", std::nullopt, options([](BalanceOptions& o) { o.proClient = "C99,C08"; })},
    {"PRO code after a blank", Builder::Posting, "C08", kTen, options([](BalanceOptions& o) { o.proClient = "C99, C08"; })},
    {"empty PRO entry names nobody", Builder::Posting, "C07", kTen, options([](BalanceOptions& o) { o.proClient = "C99,,"; })},
    {"trading-member branch", Builder::Real, "C09", std::nullopt},
    {"VANDU name", Builder::Posting, "C19", std::nullopt},
    {"Include TM Code", Builder::Posting, "C09", kTen, options([](BalanceOptions& o) { o.includeTmCode = true; })},
    {"PAN mandatory", Builder::Posting, "C10", std::nullopt, options([](BalanceOptions& o) { o.panMandatory = true; })},
    {"PAN not mandatory", Builder::Posting, "C10", kTen},
    {"custodial client", Builder::Margin, "C11", std::nullopt, [](Session& s, BalanceOptions&) { s.gIgnCustCode = "Y"; }},
    {"custodial client counts by default", Builder::Margin, "C11", kTen},
    {"disabled account", Builder::RealMargin, "C12", std::nullopt, options([](BalanceOptions& o) { o.ignDisCode = "Y"; })},
    {"disabled account counts by default", Builder::RealMargin, "C12", kTen},
    {"DM- names are no clients", Builder::Posting, "DM01", std::nullopt},
    {"grouped accounts are no clients", Builder::Posting, "C20", std::nullopt},
    {"first group level must be the group", Builder::Margin, "C22", std::nullopt},
    {"no ledger rows: zeros", Builder::Posting, "C17", bal(0)},

    // Firm switches.
    {"TVN moves the BSE opening balance", Builder::Posting, "C14", bal(10).nse(-490).bse(500),
     options([](BalanceOptions& o) { o.tvn = true; })},
    {"TVN with an empty F&O opening balance moves nothing", Builder::Real, "C15", kTen,
     options([](BalanceOptions& o) { o.tvn = true; })},
    {"RAZORPAY entry of the day counts elsewhere", Builder::Posting, "C16", bal(105).nse(105)},
    {"Jaxmor leaves it out", Builder::Posting, "C16", bal(5).nse(5), firm("JAXMOR")},
    {"Jaxmor: no ledger, no row", Builder::Real, "C17", std::nullopt, firm("JAXMOR")},
    {"Jaxmor switch is not in the margin table", Builder::Margin, "C17", bal(0), firm("JAXMOR")},
    {"MTF account is no client", Builder::Real, "MTF01", std::nullopt},
    {"Kavro: MTF account with its own row", Builder::Real, "MTF01", bal(50).cash(50).nse(50),
     firm("KAVRO")},

    // Separate databases through their links.
    {"currency, commodity, F&O and BSE ledgers", Builder::Posting, "C01",
     bal(780 + 150 + 11 + 3 + 4).nse(1050 + 150 + 3).bse(-300 + 4).mcx(50).mcxcom(20).ncdex(11).nmce(7),
     links},
    {"real date: currency bank voucher by SETTNO into MCX", Builder::Real, "C01",
     bal(780 + 80 - 30 + 11 + 3 + 4).nse(1050 + 80 + 3).bse(-300 + 4).mcx(50 - 30).mcxcom(20).ncdex(11),
     links},
    {"margin: every scrip, currency daily margin account", Builder::Margin, "C01",
     bal(580 + 130 + 9 + 13 + 3 + 4).nse(850 + 150 + 9 + 3).bse(-300 + 4).mcx(50 - 20).mcxcom(20 + 2).ncdex(11).nmce(7),
     links},
    {"real margin: currency voucher MCX by segment", Builder::RealMargin, "C01",
     bal(580 + 60 + 9 - 30 + 13 + 3 + 4).nse(850 + 80 + 9 + 3).bse(-300 + 4).mcx(50 - 20 - 30).mcxcom(20 + 2).ncdex(11).nmce(7),
     links},
    {"a code only in the currency database", Builder::Posting, "X01", bal(7).bse(7), links},
    {"closed client keeps its currency share", Builder::Posting, "C06", bal(4).nse(4), links},
    {"commodity only with INCL_COM", Builder::Posting, "C01",
     bal(780 + 150 + 3 + 4).nse(1050 + 150 + 3).bse(-300 + 4).mcx(50).mcxcom(20).nmce(7),
     [](Session& s, BalanceOptions& o) {
         links(s, o);
         s.gInclCom = "N";
     }},

    // Commodity mode.
    {"own ledger per registration with folded accounts", Builder::Com, "K1", com(167, 35, 167)},
    {"closed registration counted with INCL_CLOSED", Builder::Com, "K1", com(222, 40, 167, 55), inclClosed},
    {"clearing-date table", Builder::ComReal, "K1", com(177, 35, 177)},
    {"a cash-margin account is no client by posting date", Builder::Com, "KM1", std::nullopt},
    {"but has its own row by clearing date", Builder::ComReal, "KM1", com(20, 0, 20)},
    {"registration without entries", Builder::ComReal, "K2", com(0, 0, 0)},
    {"no registration, no row", Builder::Com, "K3", std::nullopt},
    {"own code as daily margin account", Builder::Com, "K4", com(10, 0, 10)},
};

TEST_P(BalanceBuilders, BranchesFiltersAndExclusions)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " (" + target(c.builder) + ", " + c.code + ")");
        BalanceOptions o = defaults();
        if (c.setup) c.setup(s(), o);
        run(c.builder, o);
        const auto got = row(target(c.builder), c.code);
        if (!c.expect) {
            EXPECT_FALSE(got) << show(*got);
        } else if (!got) {
            ADD_FAILURE() << "no row; expected " << show(*c.expect);
        } else {
            EXPECT_TRUE(same(*got, *c.expect)) << "got      " << show(*got) << "\nexpected " << show(*c.expect);
        }
    }
}

TEST_P(BalanceBuilders, RerunningADateGivesTheSameRowsAndKeepsOtherDates)
{
    BalanceOptions o = defaults();
    ::links(s(), o);
    s().gMgnFin = "Y";
    BalanceOptions earlier = o;
    earlier.asOnDate = QDate(2024, 6, 15);
    const std::vector<Builder> builders = {Builder::Posting, Builder::Real, Builder::Margin, Builder::RealMargin};
    for (Builder b : builders) run(b, earlier);
    std::map<Builder, QStringList> first, before;
    for (Builder b : builders) {
        before[b] = dump(target(b), earlier.asOnDate);
        run(b, o);
        first[b] = dump(target(b));
        ASSERT_FALSE(first[b].isEmpty());
    }
    for (Builder b : builders) {
        run(b, o);
        EXPECT_EQ(dump(target(b)), first[b]) << target(b);
        EXPECT_EQ(dump(target(b), earlier.asOnDate), before[b]) << target(b);
    }
    const QStringList com = [&] {
        run(Builder::Com, o);
        return dump("DRCRCODE_MARGIN") + dump("DRCRCODE_REAL_MARGIN");
    }();
    run(Builder::Com, o);
    EXPECT_EQ(dump("DRCRCODE_MARGIN") + dump("DRCRCODE_REAL_MARGIN"), com);
}

TEST_P(BalanceBuilders, AFailedRunKeepsTheDatesEarlierRows)
{
    BalanceOptions o = defaults();
    for (Builder b : {Builder::Posting, Builder::Real, Builder::Margin, Builder::RealMargin}) {
        SCOPED_TRACE(target(b));
        run(b, o);
        const QStringList earlier = dump(target(b));
        ASSERT_FALSE(earlier.isEmpty());
        s().gCurrLink = "NOSUCHDB";  // the collection fails
        EXPECT_THROW(run(b, o), DbError);
        EXPECT_EQ(dump(target(b)), earlier);
        s().gCurrLink.clear();
    }

    // The insert fails after the delete: the delete is undone.
    run(Builder::Posting, o);
    const QStringList earlier = dump("DRCRCODE");
    constrain("DRCRCODE", kBalanceColumnsSql, "BAL < 500");
    const QStringList kept = dump("DRCRCODE");
    ASSERT_LT(kept.size(), earlier.size());
    EXPECT_THROW(run(Builder::Posting, o), DbError);  // C01's 780 breaks the check
    EXPECT_EQ(dump("DRCRCODE"), kept);
}

TEST_P(BalanceBuilders, InvalidDateChangesNothing)
{
    BalanceOptions o = defaults();
    run(Builder::Posting, o);
    const QStringList earlier = dump("DRCRCODE");
    o.asOnDate = QDate();
    EXPECT_THROW(DRCRCODE(s(), o), DbError);
    EXPECT_THROW(DRCR_COM(s(), o), DbError);
    EXPECT_EQ(dump("DRCRCODE"), earlier);
}

TEST_P(BalanceBuilders, ScratchTablesBelongToTheirConnection)
{
    BalanceOptions o = defaults();
    DRCRCODE_MARGIN(s(), o);
    Catalog mine(s().db());
    EXPECT_TRUE(mine.tableExists("SYSADM", "DRCR_M_TEMP"));

    // A second workstation's commodity run fills its own scratch tables.
    ScriptedUi ui2;
    Session other(ui2, *settings_);
    other.con1 = source().connect();
    other.gInclClosed = "N";
    DRCR_COM(other, o);
    EXPECT_FALSE(Catalog(db()).tableExists("SYSADM", "DRCR_M_TEMP"));
    EXPECT_FALSE(Catalog(db()).tableExists("SYSADM", "DRCR_TEMP"));
    // The first connection's scratch table still holds its own eleven columns and rows.
    const auto scratch = s().db().rows("SELECT * FROM DRCR_M_TEMP WHERE CODE = 'C01'");
    ASSERT_EQ(scratch.size(), 1u);
    EXPECT_EQ(scratch[0].size(), 11);
    EXPECT_DOUBLE_EQ(scratch[0].num("BAL"), 580);
}

// ---- TABLECREATE ----

class TableCreate : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        ddl::createTable(db(), "SYSADM", "PARA", "COMPANY VARCHAR2(100)");
        ddl::createTable(db(), "SYSADM", "FOMARGIN", "WDATE DATE, CLIENTCD VARCHAR2(20)");
        db().exec("INSERT INTO SYSADM.PARA (COMPANY) VALUES ('A')");
        db().exec("INSERT INTO SYSADM.FOMARGIN (CLIENTCD) VALUES ('C1')");
        settings_ = std::make_unique<Settings>(dir_.filePath("tamvex.ini"));
        session_ = std::make_unique<Session>(ui_, *settings_);
        session_->con1 = source().connect();
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }
    QStringList columns(const QString& table)
    {
        QStringList out;
        // Asked on the connection that changed the schema (another one may still hold the old one).
        for (const QString& c : session_->db().query(QString("SELECT * FROM SYSADM.%1 WHERE 1 = 0").arg(table)).columns())
            out << c.toUpper();
        return out;
    }

    QTemporaryDir dir_;
    ScriptedUi ui_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Session> session_;
};

const QStringList kBalance = {"WDATE", "CODE", "BAL", "CASHBAL", "NSEBAL", "BSEBAL", "MCXBAL", "MCXCOMBAL",
                              "NCDEXBAL", "NMCEBAL", "ICEXBAL"};

TEST_P(TableCreate, CreatesEveryTableWithItsColumns)
{
    TABLECREATE(*session_);
    Catalog c(db());
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN", "DRCRCODE_PRO",
                          "DRCRCODE_MARGIN_PRO", "DRCRCODE_REAL_PRO", "DRCRCODE_HSK", "DRCRCODE_MARGIN_HSK"})
        EXPECT_EQ(columns(t), kBalance) << t;
    EXPECT_EQ(columns("TRIAL_LIST"), QStringList({"RWNM", "WDATE", "CODE", "DETAIL", "AMT", "ORD", "NAME"}));
    EXPECT_EQ(columns("ENH_SUPERVISION"),
              QStringList({"WDATE", "A", "B1", "B2", "C", "D", "E1", "E2", "F", "P", "MC", "MF1", "MF2"}));
    for (const char* t : {"SEC_CC", "SEC_CM"})
        EXPECT_EQ(columns(t), QStringList({"WDATE", "CODE", "SCRIPCD", "STOCK", "RATE", "VAR", "STOCKVAL"}));
    EXPECT_EQ(columns("E_CODE"), QStringList({"WDATE", "CODE", "BAL"}));
    EXPECT_EQ(columns("FDRBG"), QStringList({"WDATE", "CODE", "BAL", "EXCH", "TYPE"}));
    EXPECT_EQ(columns("EN_MTFCOLL"), QStringList({"WDATE", "CODE", "MTF", "COLL"}));
    EXPECT_TRUE(c.indexExists("SYSADM", "DRCRCODE_IX1"));

    // Every existing PARA row holds the defaults; FOMARGIN gains an empty DELVMGN.
    const Row p = *db().first(
        "SELECT INCL_COM, SEC_REFNO, SECCODE_CC, SECCODE_CM, SECURITY_VARELM, PROMARGIN_INITMTM, BANK_POSTINGDATE,"
        " CLIENT_POSTINGDATE, MARGIN_FILETYPE, MARGIN_TYPE, IGN_CUSTCODE, IGN_DISCODE, EN_7DAYS_CLIENT, BSE_INITELM,"
        " MGN_FIN, ENH_VOUCHER, ENH_MTMLOSS, BUSI_POSTINGDATE, PRO_CALC, INCL_DP FROM SYSADM.PARA");
    const QStringList expected = {"N", "N", "", "", "Y", "Y", "Y", "Y", "MG13", "MG13",
                                  "N", "N", "Y", "N", "N", "N", "N", "Y", "N", "N"};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(p.text(i), expected[i]) << p.columns()[i].toStdString();
    EXPECT_TRUE(p.isNull("SECCODE_CC"));
    EXPECT_TRUE(db().first("SELECT DELVMGN FROM SYSADM.FOMARGIN")->isNull(0));
}

TEST_P(TableCreate, WidensOldTablesAndLeavesCopiesAndOtherSchemasAlone)
{
    ddl::createTable(db(), "SYSADM", "DRCRCODE", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2)");
    db().exec("INSERT INTO SYSADM.DRCRCODE (WDATE, CODE, BAL) VALUES (:D, 'C1', 12.5)", {{"D", kAsOn}});
    ddl::createTable(db(), "SYSADM", "DRCRCODE_PRO", "WDATE DATE, CODE VARCHAR2(10), BAL NUMBER(14,2)");
    db().ensureOwner("OTHER");
    ddl::createTable(db(), "OTHER", "DRCRCODE_REAL", "WDATE DATE");

    TABLECREATE(*session_);
    EXPECT_EQ(columns("DRCRCODE"), kBalance);
    const Row r = *db().first("SELECT BAL, CASHBAL, ICEXBAL FROM SYSADM.DRCRCODE");
    EXPECT_DOUBLE_EQ(r.num(0), 12.5);
    EXPECT_TRUE(r.isNull(1));
    EXPECT_TRUE(r.isNull(2));
    EXPECT_EQ(columns("DRCRCODE_PRO"), QStringList({"WDATE", "CODE", "BAL"}));
    EXPECT_EQ(columns("DRCRCODE_REAL"), kBalance);

    // A second opening changes nothing.
    TABLECREATE(*session_);
    EXPECT_EQ(columns("DRCRCODE_PRO"), QStringList({"WDATE", "CODE", "BAL"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DRCRCODE").toLongLong(), 1);
}

}  // namespace

TAMVEX_ON_ENGINES(BalanceBuilders);
TAMVEX_ON_ENGINES(TableCreate);
