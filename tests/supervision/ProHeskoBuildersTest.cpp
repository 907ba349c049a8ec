#include <gtest/gtest.h>

#include <functional>

#include "LedgerFixture.h"
#include "platform/db/Catalog.h"
#include "supervision/balances/HeskoBalances.h"
#include "supervision/balances/ProBalances.h"

using namespace tamvex;
using namespace tamvex::test::ledger;

namespace pro_hesko_builders_test {
namespace {

enum class Builder { Pro, ProMargin, ProReal, ComPro, ComProReal, ComProMargin, Hesko, HeskoMargin };

const char* target(Builder b)
{
    switch (b) {
    case Builder::Pro:
    case Builder::ComPro: return "DRCRCODE_PRO";
    case Builder::ProMargin:
    case Builder::ComProMargin: return "DRCRCODE_MARGIN_PRO";
    case Builder::ProReal:
    case Builder::ComProReal: return "DRCRCODE_REAL_PRO";
    case Builder::Hesko: return "DRCRCODE_HSK";
    case Builder::HeskoMargin: return "DRCRCODE_MARGIN_HSK";
    }
    return "";
}

// The PRO codes of the cases unless a case says otherwise.
const char* const kPro = "P1,P2,P3,P4,P5,P6,P7,PM,X1,K1,K2,K3,K4,KM1";

class ProHesko;
using Setup = std::function<void(ProHesko&, BalanceOptions&)>;

struct Case {
    const char* what;
    Builder builder;
    const char* code;
    std::optional<Amounts> expect;  // nullopt: the code has no row
    Setup setup = {};
};

class ProHesko : public LedgerTest {
public:
    void SetUp() override
    {
        LedgerTest::SetUp();
        fixture();
    }

    BalanceOptions options()
    {
        BalanceOptions o = defaults();
        o.proClient = kPro;
        return o;
    }

    void run(Builder b, const BalanceOptions& o)
    {
        switch (b) {
        case Builder::Pro: DRCRCODE_PRO(s(), o); break;
        case Builder::ProMargin: DRCRCODE_MARGIN_PRO(s(), o); break;
        case Builder::ProReal: DRCRCODE_REAL_PRO(s(), o); break;
        case Builder::ComPro:
        case Builder::ComProReal:
        case Builder::ComProMargin: DRCR_COM_PRO(s(), o); break;
        case Builder::Hesko: DRCRCODE_HESKO(s(), o); break;
        case Builder::HeskoMargin: DRCRCODE_MARGIN_HESKO(s(), o); break;
        }
    }

    using LedgerTest::links;
    using LedgerTest::row;
    using LedgerTest::s;

private:
    void fixture();
};

void ProHesko::fixture()
{
    const QDate d(2024, 6, 10), after(2024, 7, 5);
    const QString nse = "NSE", mcx = "MCX";

    // ---- proprietary codes ----
    // P1: the split rule.
    account("P1");
    trn("P1", d, 1000, {{"SETTNO", "N001"}, {"EXCHANGE", nse}, {"SEGMENT", "CM"}});
    trn("P1", d, -300, {{"SETTNO", "B001"}, {"EXCHANGE", "BSE"}, {"SEGMENT", "CM"}});
    trn("P1", d, 50, {{"SEGMENT", "MCX"}});  // no settlement, no exchange: NSE and MCX
    trn("P1", d, 20, {{"SETTNO", "M001"}, {"EXCHANGE", mcx}, {"SEGMENT", "MCXCOMM"}});
    trn("P1", d, 7, {{"SETTNO", "M002"}, {"EXCHANGE", "NMCE"}, {"SEGMENT", "NMCE"}});
    trn("P1", d, 5, {{"SETTNO", "M003"}, {"EXCHANGE", "ICEX"}, {"SEGMENT", "ICEX"}});
    trn("P1", d, 4, {{"SETTNO", "M004"}, {"EXCHANGE", "NCDEX"}, {"SEGMENT", "NCDEX"}});
    trn("P1", d, -200, {{"SETTNO", "F001"}, {"EXCHANGE", "NFO"}, {"SCRIPCD", "F&OMAR"}});
    trn("P1", after, 999, {{"SETTNO", "N002"}, {"EXCHANGE", nse}});

    // P2: bank vouchers against BANK1.
    account("P2");
    account("BANK1", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}});
    auto voucher = [&](const char* party, const char* bill, const QDate& day, QVariant control, double amount,
                       QVariant ownReal, QVariant bankReal) {
        trn(party, day, amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", ownReal}});
        trn("BANK1", day, -amount, {{"BILLNO", bill}, {"CONTROLNO", control}, {"REALDATE", bankReal}});
    };
    voucher("P2", "BRV0001", QDate(2024, 6, 20), 11, 500, {}, QDate(2024, 7, 2));  // real after the date
    voucher("P2", "BRV0002", QDate(2024, 7, 3), 12, 400, {}, QDate(2024, 6, 29));  // posted after, real before
    voucher("P2", "BPV0003", QDate(2024, 6, 5), 13, -100, QDate(2024, 6, 6), QDate(2024, 6, 6));
    trn("P2", QDate(2024, 6, 21), 60, {{"BILLNO", "BRV0004"}, {"REALDATE", QDate(2024, 6, 22)}});  // no voucher number

    account("P3");  // margin money only
    trn("P3", d, 40, {{"SCRIPCD", "SLBMAR"}});
    account("P4");  // no ledger rows
    account("P5", {{"GROUPLEVEL1", "Other"}});  // not in the group
    trn("P5", d, 10);
    account("C1", {{"MARGINACCOUNT", "PM"}});  // a client, not listed
    trn("C1", d, 10);
    account("P6", {{"BSEOPBAL", 500}, {"BSEFOOPBAL", 0}});
    trn("P6", d, 10, {{"SETTNO", "N006"}});
    account("P7", {{"BSEOPBAL", 500}});
    trn("P7", d, 10, {{"SETTNO", "N007"}});
    account("PM", {{"BSEOPBAL", 300}, {"BSEFOOPBAL", 0}});  // C1's margin account
    trn("PM", d, 10, {{"SETTNO", "N008"}});

    // The separate databases of P1, and X1 only in the currency database.
    account("P1", {}, "CURR");
    account("X1", {}, "CURR");
    trn("P1", d, 80, {{"EXCHANGE", nse}}, "CURR");
    trn("P1", d, -20, {{"EXCHANGE", mcx}, {"SCRIPCD", "CDSMAR"}}, "CURR");
    trn("P1", d, 15, {{"EXCHANGE", "BSE"}, {"SCRIPCD", "F&OMAR"}}, "CURR");
    trn("P1", QDate(2024, 6, 25), 100, {{"EXCHANGE", nse}, {"BILLNO", "BRV0009"}, {"CONTROLNO", 19}}, "CURR");
    trn("CURRBANK", QDate(2024, 6, 25), -100, {{"BILLNO", "BRV0009"}, {"CONTROLNO", 19}, {"REALDATE", QDate(2024, 7, 1)}},
        "CURR");
    trn("P1", QDate(2024, 6, 26), -30,
        {{"SETTNO", "M010"}, {"EXCHANGE", nse}, {"SEGMENT", "MCX"}, {"BILLNO", "BPV0010"}, {"CONTROLNO", 20}}, "CURR");
    trn("CURRBANK", QDate(2024, 6, 26), 30, {{"BILLNO", "BPV0010"}, {"CONTROLNO", 20}, {"REALDATE", QDate(2024, 6, 27)}},
        "CURR");
    trn("X1", d, 7, {{"EXCHANGE", "BSE"}}, "CURR");
    account("P1", {}, "COMM");
    trn("P1", d, 11, {{"EXCHANGE", "NCDEX"}}, "COMM");
    trn("P1", d, 2, {{"EXCHANGE", mcx}, {"SCRIPCD", "F&OMAR"}}, "COMM");
    trn("P1", d, 3, {{"EXCHANGE", mcx}, {"SCRIPCD", "CDSMAR"}}, "COMM");
    account("P1", {}, "FODB");
    trn("P1", d, 3, {{"SETTNO", "F003"}, {"EXCHANGE", "NFO"}}, "FODB");
    trn("P1", d, 6, {{"SETTNO", "B009"}, {"SEGMENT", "MCX"}}, "FODB");
    trn("P1", d, 9, {{"SETTNO", "F004"}, {"SCRIPCD", "F&OMT"}}, "FODB");
    account("P1", {}, "BSEDB");
    trn("P1", d, 4, {}, "BSEDB");
    trn("P1", d, 1, {{"SCRIPCD", "SLBMAR"}}, "BSEDB");

    // Commodity mode: registrations, cash-margin and fixed-deposit accounts.
    account("K1", {{"FDRCODE", "KF1"}});
    account("KM1");
    account("KF1", {{"GROUPCODE", "Current Assets"}, {"GROUPLEVEL1", "Current Assets"}});
    account("K2");
    account("K3");
    account("K4", {{"ITAXNO", QVariant()}});
    account("KM4");
    fixes("K1", "MCX", "Enable", "KM1");
    fixes("K1", "NCDEX", "Closed", "KM1");
    fixes("KM1", "MCX", {});
    fixes("K2", "MCX", {});
    fixes("K4", "MCX", {}, "KM4");
    trn("K1", d, 100, {{"EXCHANGE", mcx}});
    trn("K1", d, 50, {{"EXCHANGE", "NCDEX"}});
    trn("K1", d, 7, {{"EXCHANGE", nse}});  // no registration for NSE
    trn("K1", d, 3);                       // no exchange
    trn("K1", d, 2, {{"EXCHANGE", mcx}, {"SCRIPCD", "F&OMAR"}});
    trn("KM1", d, 20, {{"EXCHANGE", mcx}});
    trn("KM1", d, 1, {{"EXCHANGE", mcx}, {"SCRIPCD", "SLBMAR"}});
    trn("KM1", d, 5, {{"EXCHANGE", "NCDEX"}});
    trn("KF1", d, 6, {{"EXCHANGE", mcx}});
    trn("KF1", d, 4, {{"EXCHANGE", "NCDEX"}});
    trn("K3", d, 10, {{"EXCHANGE", mcx}});
    trn("K4", d, 1, {{"EXCHANGE", mcx}});
    trn("KM4", d, 10, {{"EXCHANGE", mcx}});
    trn("K1", QDate(2024, 6, 28), 30, {{"EXCHANGE", mcx}, {"BILLNO", "BRV0031"}, {"CONTROLNO", 31}});
    trn("BANK1", QDate(2024, 6, 28), -30, {{"BILLNO", "BRV0031"}, {"CONTROLNO", 31}, {"REALDATE", QDate(2024, 7, 2)}});
    trn("K1", QDate(2024, 7, 2), 40, {{"EXCHANGE", mcx}, {"BILLNO", "BRV0032"}, {"CONTROLNO", 32}});
    trn("BANK1", QDate(2024, 7, 2), -40, {{"BILLNO", "BRV0032"}, {"CONTROLNO", 32}, {"REALDATE", QDate(2024, 6, 30)}});

    // ---- the firm Hesko's clients ----
    account("H1");
    trn("H1", d, 1000, {{"SETTNO", "N001"}, {"EXCHANGE", nse}, {"SEGMENT", "CM"}});
    trn("H1", d, -300, {{"SETTNO", "B001"}, {"EXCHANGE", "BSE"}});
    trn("H1", d, 50, {{"SEGMENT", "MCX"}});
    trn("H1", d, 20, {{"SETTNO", "M001"}, {"EXCHANGE", mcx}, {"SEGMENT", "MCXCOMM"}});
    trn("H1", d, 7, {{"SETTNO", "M002"}, {"EXCHANGE", "NMCE"}, {"SEGMENT", "NMCE"}});
    trn("H1", d, 5, {{"SETTNO", "M003"}, {"EXCHANGE", "ICEX"}, {"SEGMENT", "ICEX"}});
    trn("H1", d, -200, {{"SETTNO", "F001"}, {"EXCHANGE", "NFO"}, {"SCRIPCD", "F&OMAR"}});
    trn("H1", d, 30, {{"SETTNO", "N005"}, {"EXCHANGE", nse}, {"BILLNO", "F&OSEC"}});
    trn("H1", after, 999, {{"SETTNO", "N002"}});

    account("H2", {{"MARGINACCOUNT", "HM2"}});
    account("HM2");
    trn("H2", d, 5, {{"SETTNO", "N003"}});
    trn("HM2", d, 70, {{"SETTNO", "N004"}, {"EXCHANGE", nse}});
    trn("HM2", d, 30, {{"SCRIPCD", "SLBMAR"}});
    trn("HM2", d, 4, {{"SEGMENT", "NCDEX"}});

    account("H3", {{"MGNCODE", "HG3"}, {"COLLCODE", "HK3"}});
    account("HG3");
    account("HK3");
    trn("HG3", d, -60);
    trn("HK3", d, 25);

    account("H4", {{"FODAILYMARGINCODE", "HD4"}});
    account("HD4");
    trn("H4", d, 1);
    trn("HD4", d, 15, {{"SETTNO", "F013"}, {"SCRIPCD", "F&OMAR"}});
    trn("HD4", d, 8, {{"BILLNO", "F&OSEC"}});
    account("H5", {{"FODAILYMARGINCODE", "H5"}});
    trn("H5", d, 3);

    account("H6", {{"ACSTATUS", "Closed"}});
    account("H7", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", QDate(2024, 7, 15)}});
    account("H8", {{"BRANCHIND", "TM01"}});
    account("H9", {{"PAR_NAME", "VANDU TRADERS"}});
    account("H10", {{"ITAXNO", QVariant()}});
    account("H11", {{"CPCODE", "CP0001"}});
    account("H12", {{"ACSTATUS", "Disabled"}});
    account("H13", {{"GROUPLEVEL3", "CLIENT"}});
    account("DM1", {{"PAR_NAME", "DM-CHARGES"}});
    account("H14");
    for (const char* c : {"H6", "H7", "H8", "H9", "H10", "H11", "H12", "H13", "DM1", "H14"}) trn(c, d, 10, {{"SETTNO", "N010"}});
    account("H15", {{"BSEOPBAL", 500}, {"BSEFOOPBAL", 0}});
    trn("H15", d, 10, {{"SETTNO", "N015"}});
    account("H16");
    trn("H16", d, 40, {{"SCRIPCD", "SLBMAR"}});
    account("H17");

    account("H1", {}, "CURR");
    account("H6", {}, "CURR");
    trn("H1", d, 80, {{"EXCHANGE", nse}}, "CURR");
    trn("H1", d, -20, {{"EXCHANGE", mcx}, {"SCRIPCD", "CDSMAR"}}, "CURR");
    trn("H6", d, 4, {{"EXCHANGE", nse}}, "CURR");
    insert("CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "H1"}, {"EXCHANGE", nse}, {"DAILYMARGINACCOUNTCODE", "HCD1"}});
    trn("HCD1", d, 9, {{"EXCHANGE", nse}}, "CURR");
    trn("HCD1", d, 1, {{"EXCHANGE", "BSE"}}, "CURR");
    account("H1", {}, "COMM");
    trn("H1", d, 11, {{"EXCHANGE", "NCDEX"}}, "COMM");
    trn("H1", d, 2, {{"EXCHANGE", mcx}, {"SCRIPCD", "F&OMAR"}}, "COMM");
    trn("H1", d, 3, {{"EXCHANGE", mcx}, {"SCRIPCD", "CDSMAR"}}, "COMM");
    account("H1", {}, "FODB");
    account("H6", {}, "FODB");
    trn("H1", d, 3, {{"SETTNO", "F003"}, {"EXCHANGE", "NFO"}}, "FODB");
    trn("H1", d, 9, {{"SETTNO", "F004"}, {"SCRIPCD", "F&OMT"}}, "FODB");
    trn("H6", d, 2, {{"SETTNO", "F004"}}, "FODB");
    account("H1", {}, "BSEDB");
    trn("H1", d, 4, {}, "BSEDB");
    trn("H1", d, 1, {{"SCRIPCD", "SLBMAR"}}, "BSEDB");
}

// ---- settings of the cases ----

Setup withLinks = [](ProHesko& t, BalanceOptions&) { t.links(); };
Setup firm(const char* name)
{
    return [name](ProHesko& t, BalanceOptions&) { t.s().gCompanyName = name; };
}
Setup session(std::function<void(Session&)> f)
{
    return [f](ProHesko& t, BalanceOptions&) { f(t.s()); };
}
Setup opts(std::function<void(BalanceOptions&)> f)
{
    return [f](ProHesko&, BalanceOptions& o) { f(o); };
}
Setup tvn = opts([](BalanceOptions& o) { o.tvn = true; });
Setup mgnFin = session([](Session& s) { s.gMgnFin = "Y"; });
Setup inclClosed = session([](Session& s) { s.gInclClosed = "Y"; });

const Amounts kTen = bal(10).nse(10);
// P1's own ledger: by posting date without margin money, and with it.
const Amounts kP1 = bal(786).nse(1050).bse(-300).mcx(50).mcxcom(20).ncdex(4).nmce(7).icex(5);
const Amounts kP1Margin = bal(586).nse(850).bse(-300).mcx(50).mcxcom(20).ncdex(4).nmce(7).icex(5);

const std::vector<Case> kProCases = {
    // The split rule and the margin scrip codes.
    {"split by settlement, exchange and segment", Builder::Pro, "P1", kP1},
    {"margin table counts the margin money", Builder::ProMargin, "P1", kP1Margin},
    {"real-date table has no NMCE and ICEX share", Builder::ProReal, "P1",
     bal(786).nse(1050).bse(-300).mcx(50).mcxcom(20).ncdex(4)},

    // The PRO list.
    {"a listed code without ledger rows gets zeros", Builder::Pro, "P4", bal(0)},
    {"and so in the margin table", Builder::ProMargin, "P4", bal(0)},
    {"and in the real-date table", Builder::ProReal, "P4", bal(0)},
    {"a listed code outside the group gets no row", Builder::Pro, "P5", std::nullopt},
    {"an unlisted client gets no row", Builder::Pro, "C1", std::nullopt},
    {"an empty box takes every account of the group", Builder::Pro, "C1", kTen, opts([](BalanceOptions& o) { o.proClient.clear(); })},
    {"an empty box still tests the group", Builder::ProMargin, "P5", std::nullopt,
     opts([](BalanceOptions& o) { o.proClient.clear(); })},
    {"a blank after the comma is part of the code", Builder::Pro, "P4", std::nullopt,
     opts([](BalanceOptions& o) { o.proClient = "P1, P4"; })},
    {"the code before it still counts", Builder::Pro, "P1", kP1, opts([](BalanceOptions& o) { o.proClient = "P1, P4"; })},
    {"a box of commas names no account", Builder::ProReal, "P4", std::nullopt, opts([](BalanceOptions& o) { o.proClient = ",,"; })},
    {"only margin money: no row by posting date", Builder::Pro, "P3", std::nullopt},
    {"only margin money: counted in the margin table", Builder::ProMargin, "P3", bal(40).nse(40)},
    {"only margin money: no row by real date", Builder::ProReal, "P3", std::nullopt},
    {"a margin account stands as itself", Builder::Pro, "PM", bal(10).nse(10)},

    // Bank vouchers by posting date and by real date.
    {"bank vouchers by posting date", Builder::Pro, "P2", bal(460).nse(460)},
    {"margin table by posting date", Builder::ProMargin, "P2", bal(460).nse(460)},
    {"real by the voucher's real date, also when posted after the date", Builder::ProReal, "P2", bal(300).nse(300)},
    {"Kavro: each bank row by its own real date", Builder::ProReal, "P2", bal(-40).nse(-40), firm("KAVRO SEC")},
    {"Pelko: the same", Builder::ProReal, "P2", bal(-40).nse(-40), firm("PELKO")},

    // The opening-balance move.
    {"TVN moves the BSE opening balance", Builder::ProReal, "P6", bal(10).nse(-490).bse(500), tvn},
    {"without TVN nothing moves", Builder::ProReal, "P6", kTen},
    {"TVN is only in the real-date table", Builder::Pro, "P6", kTen, tvn},
    {"an empty F&O opening balance moves nothing", Builder::ProReal, "P7", kTen, tvn},
    {"a margin account gets no move", Builder::ProReal, "PM", kTen, tvn},

    // The separate databases.
    {"currency, commodity, F&O and BSE ledgers", Builder::Pro, "P1",
     bal(786 + 165 + 13 + 9 + 4).nse(1050 + 150 + 3).bse(-300 + 15 + 6 + 4).mcx(50 + 6).mcxcom(20 + 2).ncdex(4 + 11).nmce(7).icex(5),
     withLinks},
    {"margin: every scrip code in every ledger", Builder::ProMargin, "P1",
     bal(586 + 145 + 16 + 18 + 5).nse(850 + 150 + 12).bse(-300 + 15 + 6 + 5).mcx(50 - 20 + 6).mcxcom(20 + 5).ncdex(4 + 11).nmce(7).icex(5),
     withLinks},
    {"real: currency vouchers by real date, MCX by settlement", Builder::ProReal, "P1",
     bal(786 + 95 - 30 + 11 + 9 + 4).nse(1050 + 80 + 3).bse(-300 + 15 + 6 + 4).mcx(50 - 30 + 6).mcxcom(20).ncdex(4 + 11),
     withLinks},
    {"a listed code only in the currency database", Builder::Pro, "X1", bal(7).bse(7), withLinks},
    {"no commodity ledger without INCL_COM", Builder::Pro, "P1",
     bal(786 + 165 + 9 + 4).nse(1050 + 150 + 3).bse(-300 + 15 + 6 + 4).mcx(50 + 6).mcxcom(20).ncdex(4).nmce(7).icex(5),
     [](ProHesko& t, BalanceOptions&) {
         t.links();
         t.s().gInclCom = "N";
     }},

    // Commodity mode.
    {"own rows per registration, cash-margin and FDR accounts folded", Builder::ComPro, "K1", com(215, 35, 156, 59)},
    {"a cash-margin account is no PRO code by posting date", Builder::ComPro, "KM1", std::nullopt},
    {"real date: bank vouchers by the voucher's real date, nothing folded", Builder::ComProReal, "K1", com(190, 0, 140, 50)},
    {"real date: the cash-margin account as itself", Builder::ComProReal, "KM1", com(20, 0, 20)},
    {"margin: closed registrations fold nothing", Builder::ComProMargin, "K1", com(209, 27, 159, 50)},
    {"margin: with INCL_CLOSED they do", Builder::ComProMargin, "K1", com(218, 36, 159, 59), inclClosed},
    {"margin: the cash-margin account as itself, every scrip", Builder::ComProMargin, "KM1", com(21, 0, 21)},
    {"margin: PAN mandatory keeps the own rows", Builder::ComProMargin, "K4", com(1, 0, 1),
     opts([](BalanceOptions& o) { o.panMandatory = true; })},
    {"margin: and folds without it", Builder::ComProMargin, "K4", com(11, 10, 11)},
    {"a registration without rows gives zeros", Builder::ComProReal, "K2", com(0, 0, 0)},
    {"no registration, no row", Builder::ComPro, "K3", std::nullopt},
};

const Amounts kH1 = bal(812).nse(1080).bse(-300).mcx(50).mcxcom(20).nmce(7).icex(5);
const Amounts kH1Margin = bal(582).nse(850).bse(-300).mcx(50).mcxcom(20).nmce(7).icex(5);

const std::vector<Case> kHeskoCases = {
    {"split rule, margin scrip codes out, F&OSEC counted", Builder::Hesko, "H1", kH1},
    {"margin table: F&OSEC out, margin scrip codes counted", Builder::HeskoMargin, "H1", kH1Margin},

    // Linked accounts.
    {"margin account as cash, no commodity share", Builder::Hesko, "H2", bal(79).cash(74).nse(79)},
    {"the margin table folds it the same way", Builder::HeskoMargin, "H2", bal(79).cash(74).nse(79)},
    {"a margin account is no client", Builder::Hesko, "HM2", std::nullopt},
    {"MGN and collateral off", Builder::Hesko, "H3", bal(0)},
    {"an MGN account is a client when off", Builder::Hesko, "HG3", bal(-60).nse(-60)},
    {"MGN and collateral folded", Builder::Hesko, "H3", bal(-35).cash(-35).nse(-35), mgnFin},
    {"an MGN account is no client when on", Builder::HeskoMargin, "HG3", std::nullopt, mgnFin},
    {"a collateral account stays a client", Builder::Hesko, "HK3", bal(25).nse(25), mgnFin},
    {"no F&O daily margin account in the plain table", Builder::Hesko, "H4", bal(1).nse(1)},
    {"which books its F&OSEC row itself", Builder::Hesko, "HD4", bal(8).nse(8)},
    {"margin table books the daily margin account under the client", Builder::HeskoMargin, "H4", bal(16).nse(16)},
    {"and keeps its own row without the F&OSEC bill", Builder::HeskoMargin, "HD4", bal(15).nse(15)},
    {"the own code as daily margin account counts once", Builder::HeskoMargin, "H5", bal(3).nse(3)},

    // Client filters.
    {"closed on or before the date", Builder::Hesko, "H6", std::nullopt},
    {"closed accounts with INCL_CLOSED", Builder::HeskoMargin, "H6", kTen, inclClosed},
    {"closed after the date", Builder::Hesko, "H7", kTen},
    {"trading-member branch", Builder::Hesko, "H8", std::nullopt},
    {"Include TM Code", Builder::HeskoMargin, "H8", kTen, opts([](BalanceOptions& o) { o.includeTmCode = true; })},
    {"a VANDU name is a client here", Builder::Hesko, "H9", kTen},
    {"PAN mandatory", Builder::Hesko, "H10", std::nullopt, opts([](BalanceOptions& o) { o.panMandatory = true; })},
    {"PAN not mandatory", Builder::Hesko, "H10", kTen},
    {"mobile mandatory", Builder::Hesko, "H10", kTen, opts([](BalanceOptions& o) { o.mobileMandatory = true; })},
    {"custodial client", Builder::HeskoMargin, "H11", std::nullopt, session([](Session& s) { s.gIgnCustCode = "Y"; })},
    {"custodial client counts by default", Builder::Hesko, "H11", kTen},
    {"disabled account", Builder::Hesko, "H12", std::nullopt, opts([](BalanceOptions& o) { o.ignDisCode = "Y"; })},
    {"disabled account counts by default", Builder::Hesko, "H12", kTen},
    {"grouped accounts are no clients", Builder::Hesko, "H13", std::nullopt},
    {"DM- names are no clients", Builder::HeskoMargin, "DM1", std::nullopt},
    {"PRO code", Builder::Hesko, "H14", std::nullopt, opts([](BalanceOptions& o) { o.proClient = "X9,H14"; })},
    {"only margin scrip codes: no row", Builder::Hesko, "H16", std::nullopt},
    {"only margin scrip codes: margin table", Builder::HeskoMargin, "H16", bal(40).nse(40)},
    {"no ledger rows: zeros", Builder::Hesko, "H17", bal(0)},

    // The BSE opening shift.
    {"TVN shifts the BSE opening balance", Builder::Hesko, "H15", bal(10).nse(-490).bse(500), tvn},
    {"never in the margin table", Builder::HeskoMargin, "H15", kTen, tvn},

    // The separate databases.
    {"currency, commodity, F&O and BSE ledgers", Builder::Hesko, "H1",
     bal(812 + 80 + 14 + 3 + 4).nse(1080 + 80 + 3).bse(-300 + 4).mcx(50).mcxcom(20 + 3).ncdex(11).nmce(7).icex(5), withLinks},
    {"margin: every scrip code and the currency daily margin account", Builder::HeskoMargin, "H1",
     bal(582 + 69 + 16 + 12 + 5).nse(850 + 89 + 12).bse(-300 + 5).mcx(50 - 20).mcxcom(20 + 5).ncdex(11).nmce(7).icex(5),
     withLinks},
    {"closed client keeps its currency share, not its F&O one", Builder::Hesko, "H6", bal(4).nse(4), withLinks},
    {"no commodity ledger without INCL_COM", Builder::Hesko, "H1",
     bal(812 + 80 + 3 + 4).nse(1080 + 80 + 3).bse(-300 + 4).mcx(50).mcxcom(20).nmce(7).icex(5),
     [](ProHesko& t, BalanceOptions&) {
         t.links();
         t.s().gInclCom = "N";
     }},
};

void check(ProHesko& t, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + target(c.builder) + ", " + c.code + ")");
        BalanceOptions o = t.options();
        if (c.setup) c.setup(t, o);
        t.run(c.builder, o);
        const auto got = t.row(target(c.builder), c.code);
        if (!c.expect) {
            EXPECT_FALSE(got) << show(*got);
        } else if (!got) {
            ADD_FAILURE() << "no row; expected " << show(*c.expect);
        } else {
            EXPECT_TRUE(same(*got, *c.expect)) << "got      " << show(*got) << "\nexpected " << show(*c.expect);
        }
    }
}

TEST_P(ProHesko, ProprietaryCodes) { check(*this, kProCases); }

TEST_P(ProHesko, HeskoClients) { check(*this, kHeskoCases); }

TEST_P(ProHesko, RerunningADateGivesTheSameRowsAndKeepsOtherDates)
{
    BalanceOptions o = options();
    links();
    s().gMgnFin = "Y";
    o.tvn = true;
    BalanceOptions earlier = o;
    earlier.asOnDate = QDate(2024, 6, 15);
    const std::vector<Builder> builders = {Builder::Pro, Builder::ProMargin, Builder::ProReal, Builder::Hesko, Builder::HeskoMargin};
    std::map<Builder, QStringList> first, before;
    for (Builder b : builders) {
        run(b, earlier);
        before[b] = dump(target(b), earlier.asOnDate);
        run(b, o);
        first[b] = dump(target(b));
        ASSERT_FALSE(first[b].isEmpty()) << target(b);
    }
    for (Builder b : builders) {
        run(b, o);
        EXPECT_EQ(dump(target(b)), first[b]) << target(b);
        EXPECT_EQ(dump(target(b), earlier.asOnDate), before[b]) << target(b);
    }
    const auto com = [&] { return dump("DRCRCODE_PRO") + dump("DRCRCODE_REAL_PRO") + dump("DRCRCODE_MARGIN_PRO"); };
    DRCR_COM_PRO(s(), o);
    const QStringList once = com();
    DRCR_COM_PRO(s(), o);
    EXPECT_EQ(com(), once);
}

TEST_P(ProHesko, AFailedRunKeepsTheDatesEarlierRows)
{
    const std::vector<Builder> builders = {Builder::Pro, Builder::ProMargin, Builder::ProReal, Builder::Hesko, Builder::HeskoMargin};
    for (Builder b : builders) {
        SCOPED_TRACE(target(b));
        BalanceOptions o = options();
        run(b, o);
        const QStringList earlier = dump(target(b));
        ASSERT_FALSE(earlier.isEmpty());
        s().gCurrLink = "NOSUCHDB";  // the collection fails
        EXPECT_THROW(run(b, o), DbError);
        EXPECT_EQ(dump(target(b)), earlier);
    }

    // The insert fails after the delete: the delete is undone.
    for (Builder b : builders) {
        SCOPED_TRACE(target(b));
        BalanceOptions o = options();
        run(b, o);
        constrain(target(b), kBalanceColumnsSql, "BAL < 500");
        const QStringList kept = dump(target(b));
        EXPECT_THROW(run(b, o), DbError);  // P1's and H1's balances break the check
        EXPECT_EQ(dump(target(b)), kept);
    }
}

TEST_P(ProHesko, CommodityModeKeepsTheTablesBuiltBeforeAFailure)
{
    BalanceOptions o = options();
    DRCR_COM_PRO(s(), o);
    const QStringList pro = dump("DRCRCODE_PRO"), real = dump("DRCRCODE_REAL_PRO"), margin = dump("DRCRCODE_MARGIN_PRO");
    ASSERT_FALSE(pro.isEmpty());

    // The margin table, built last, refuses K1's balance: the other two are rebuilt.
    constrain("DRCRCODE_MARGIN_PRO", kBalanceColumnsSql, "BAL < 200");
    const QStringList kept = dump("DRCRCODE_MARGIN_PRO");
    db().exec("DELETE FROM SYSADM.DRCRCODE_PRO");
    db().exec("DELETE FROM SYSADM.DRCRCODE_REAL_PRO");
    EXPECT_THROW(DRCR_COM_PRO(s(), o), DbError);
    EXPECT_EQ(dump("DRCRCODE_PRO"), pro);
    EXPECT_EQ(dump("DRCRCODE_REAL_PRO"), real);
    EXPECT_EQ(dump("DRCRCODE_MARGIN_PRO"), kept);
}

TEST_P(ProHesko, InvalidDateChangesNothingAndScratchTablesAreTemporary)
{
    BalanceOptions o = options();
    DRCRCODE_PRO(s(), o);
    DRCRCODE_HESKO(s(), o);
    const QStringList pro = dump("DRCRCODE_PRO"), hesko = dump("DRCRCODE_HSK");
    o.asOnDate = QDate();
    EXPECT_THROW(DRCRCODE_PRO(s(), o), DbError);
    EXPECT_THROW(DRCR_COM_PRO(s(), o), DbError);
    EXPECT_THROW(DRCRCODE_MARGIN_HESKO(s(), o), DbError);
    EXPECT_EQ(dump("DRCRCODE_PRO"), pro);
    EXPECT_EQ(dump("DRCRCODE_HSK"), hesko);
    Catalog c(s().db());
    for (const char* scratch : {"DRCR_PRO_TEMP", "DRCR_HSK_TEMP"}) EXPECT_FALSE(c.tableExists("SYSADM", scratch)) << scratch;
}

}  // namespace

TAMVEX_ON_ENGINES(ProHesko);

}  // namespace pro_hesko_builders_test
