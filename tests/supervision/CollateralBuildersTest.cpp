#include <gtest/gtest.h>

#include <functional>

#include "LedgerFixture.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Settings.h"
#include "platform/db/Catalog.h"
#include "supervision/collateral/CollateralBalances.h"
#include "supervision/collateral/EpiMtfBalances.h"

using namespace tamvex;
using namespace tamvex::test::ledger;

namespace collateral_builders_test {
namespace {

const QDate kDay(2024, 6, 10);
const QDate kRateDay(2024, 6, 24);  // start of the latest "NG" settlement before the margin date

class Collateral : public LedgerTest {
public:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // The clearing member's MG02 margin rows, made by the daily collateral screens.
        ensureTable(db(), "SYSADM", kMarginClmg02);
        fixture();
    }

    using LedgerTest::s;
    using LedgerTest::settings;

    // The FDRBG rows of a code for the as-on date: "EXCH TYPE BAL", sorted.
    QStringList fdrbg(const QString& code, const QDate& day = kAsOn)
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT EXCH, TYPE, BAL FROM SYSADM.FDRBG WHERE CODE = :C AND WDATE = :D",
                                      {{"C", code}, {"D", day}}))
            out << QString("%1 %2 %3").arg(r.text(0), r.text(1), QString::number(r.num(2), 'f', 2));
        out.sort();
        return out;
    }

    std::optional<double> eCode(const QString& code)
    {
        const auto r = db().first("SELECT BAL FROM SYSADM.E_CODE WHERE CODE = :C AND WDATE = :D", {{"C", code}, {"D", kAsOn}});
        if (!r) return std::nullopt;
        return r->num(0);
    }

    // "MTF COLL" of a code, or empty.
    QString mtfColl(const QString& code)
    {
        const auto r =
            db().first("SELECT MTF, COLL FROM SYSADM.EN_MTFCOLL WHERE CODE = :C AND WDATE = :D", {{"C", code}, {"D", kAsOn}});
        if (!r) return {};
        return QString("%1 %2").arg(r->num(0), 0, 'f', 2).arg(r->num(1), 0, 'f', 2);
    }

private:
    void fixture();
};

void Collateral::fixture()
{
    const QDate after(2024, 7, 1);

    // ---- early pay-in ----
    for (const char* c : {"E1", "E2", "E3", "E4"}) account(c);
    account("E5", {{"ACSTATUS", "Closed"}, {"GROUPLEVEL1", "Other"}});  // no filter applies
    trn("E-E1", kDay, 100, {{"CHQNO", "EPI"}});
    trn("E-E1", kDay, -40, {{"CHQNO", "EPI"}});
    trn("E-E1", kDay, 7);                               // no cheque number
    trn("E-E1", after, 50, {{"CHQNO", "EPI"}});         // after the date
    trn("E-E1", kDay, 5, {{"CHQNO", "EPI-2"}});         // begins with EPI
    trn("M-E1", kDay, 3, {{"CHQNO", "EPI"}});           // another prefix
    trn("E-E2", kDay, 30, {{"CHQNO", "EPI"}});
    trn("E-E2", kDay, -30, {{"CHQNO", "EPI"}});
    trn("E3", kDay, 20, {{"CHQNO", "EPI"}});            // not an early pay-in account
    trn("E-ZZ", kDay, 20, {{"CHQNO", "EPI"}});          // no such client
    trn("E-E4", kDay, 10, {{"CHQNO", "EPI"}});
    trn("E-E5", kDay, 10, {{"CHQNO", "EPI"}});

    // ---- MTF and collateral accounts ----
    account("T1", {{"MGNCODE", "TG1"}, {"COLLCODE", "TK1"}});
    trn("TG1", kDay, -500);
    trn("TG1", kDay, 20, {{"SCRIPCD", "SLBMAR"}});
    trn("TK1", kDay, 200);
    trn("TK1", after, 1000);
    account("T2", {{"MGNCODE", "TG2"}});
    trn("TG2", kDay, -100);
    account("T3");
    trn("T3", kDay, 10);
    auto mtf = [&](const char* code, const std::map<QString, QVariant>& more) {
        std::map<QString, QVariant> v = more;
        v["MGNCODE"] = QString("TG") + code;
        account(code, v);
        trn(QString("TG") + code, kDay, -10);
    };
    mtf("T4", {{"BRANCHIND", "TM02"}});
    mtf("T5", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", QDate(2024, 7, 15)}});
    mtf("T6", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", QDate(2024, 6, 30)}});
    mtf("T7", {{"CPCODE", "CP01"}});
    mtf("T8", {{"ACSTATUS", "Disabled"}});
    mtf("T9", {});
    mtf("T10", {{"EMAILNO", QVariant()}});
    mtf("T11", {{"GROUPLEVEL3", "CLIENT"}});
    mtf("T13", {{"PAR_NAME", "SB-NORTH"}});
    account("T12", {{"MGNCODE", "TG12"}});
    trn("TG12", kDay, 10);
    trn("TG12", kDay, -10);

    // ---- fixed deposits and guarantees ----
    account("F1", {{"FOLINKCODE", "FL1"}, {"FDRCODE", "FD1"}});
    account("F2", {{"FOLINKCODE", "FL2"}});
    auto fdr = [&](const char* head, const char* segment, double amount, QVariant type, QVariant entry, const QDate& day) {
        insert("SYSADM.FDR", {{"HEAD", head}, {"SEGMENT", segment}, {"FDRAMT", amount}, {"TYPE", type},
                              {"ENTRY_TYPE", entry}, {"ENTRYDATE", day}});
    };
    fdr("FL1", "NFO", 1000, {}, {}, kDay);
    fdr("FL1", "NFO", 300, "RELEASE", {}, kDay);
    fdr("FL1", "CDS", 50, "NEW", {}, kDay);
    fdr("FL1", "NFO", 200, {}, "FDR", kDay);
    fdr("FL1", "NFO", 500, {}, "BG", kDay);
    fdr("FL1", "NFO", 500, "RELEASE", "BG", kDay);
    fdr("FL1", "NFO", 100, {}, "BG", after);
    fdr("FL2", "NFO", 100, {}, {}, kDay);
    fdr("FL2", "NFO", 150, "RELEASE", {}, kDay);
    fdr("FD1", "MCX", 400, {}, {}, kDay);

    // ---- pool margin ----
    auto sett = [&](const char* no, QVariant nse, QVariant from, QVariant payout) {
        insert("SYSADM.SETTFILE", {{"SETTNO", no}, {"NSESETTNO", nse}, {"PERIODFROM", from}, {"PAYOUTDATE", payout}});
    };
    sett("N100", "2024100", QDate(2024, 6, 28), QDate(2024, 7, 2));
    sett("N099", "2024099", QDate(2024, 6, 26), QDate(2024, 6, 29));  // paid out
    sett("NA101", "2024101", QDate(2024, 6, 28), QDate(2024, 7, 2));
    sett("NG049", {}, QDate(2024, 6, 17), QDate(2024, 6, 19));
    sett("NG050", {}, kRateDay, QDate(2024, 6, 26));
    sett("NG051", {}, kAsOn, QDate(2024, 7, 2));  // not before the margin date
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S1"}, {"SH_SYMBOL", "SYM1"}});
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S2"}, {"SH_SYMBOL", "SYM2"}, {"SHARE_TYPE", "EQ"}});
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S3"}, {"SH_SYMBOL", "SYM3"}});
    auto pool = [&](const char* client, const char* scrip, const char* settno, double qty, const QDate& day,
                    const std::map<QString, QVariant>& more = {}) {
        std::map<QString, QVariant> v = {{"CLIENTTO", client}, {"SCRIPCD", scrip}, {"SETTNO", settno}, {"CREDIT", qty},
                                         {"DDATE", day},       {"SCROLLNO", "1"}};
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM.DEMATLGR", v);
    };
    pool("G1", "S1", "N100", 100, QDate(2024, 6, 28));
    pool("G1", "S1", "N100", 50, QDate(2024, 6, 29));
    pool("G1", "S1", "N100", 1000, QDate(2024, 6, 29), {{"EXPFLAG", "Y"}});
    pool("G1", "S1", "N100", 1000, QDate(2024, 6, 29), {{"SCROLLNO", QVariant()}});
    pool("G1", "S1", "N100", 1000, QDate(2024, 6, 29), {{"EARLY_PAYIN", "Y"}});
    pool("CMKT", "S1", "N100", 1000, QDate(2024, 6, 29));
    pool("G1", "S1", "N099", 1000, QDate(2024, 6, 27));
    pool("G1", "S1", "NA101", 1000, QDate(2024, 6, 29));
    pool("G1", "S1", "N100", 1000, after);
    pool("G2", "S2", "N100", 10, QDate(2024, 6, 28));
    pool("G3", "S1", "N100", 1, QDate(2024, 6, 28));
    auto mg02 = [&](const char* client, const char* symbol, double netQty, QVariant mini, QVariant adl, QVariant mtm,
                    const char* type = "10", const QDate& day = kAsOn) {
        insert("SYSADM.MARGIN_CLMG02", {{"CLIENTCD", client}, {"SYMBOL", symbol}, {"SETTNO", "2024100"}, {"NET_QTY", netQty},
                                        {"MINIMRG", mini}, {"ADLMRG", adl}, {"MTM_PL", mtm}, {"RECORD_TYPE", type},
                                        {"MARGIN_DATE", day}});
    };
    mg02("G1", "SYM1", -200, 300, 100, -200);
    mg02("G1", "SYM1", -200, 100, {}, 50);
    mg02("G1", "SYM1", -200, 9000, 0, 0, "20");                    // not a position row
    mg02("G1", "SYM1", 200, 9000, 0, 0);                           // a buy position
    mg02("G1", "SYM1", -200, 9000, 0, 0, "10", QDate(2024, 6, 29));  // another day
    mg02("G2", "SYM2", -20, 40, 10, 0);                            // no loss: margin alone
    mg02("G3", "SYM1", -3, 1, {}, {});                             // a third of a rupee per share

    // ---- uncleared receipts ----
    account("U1");
    account("U2");
    account("U3");
    account("BANK1", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}});
    auto receipt = [&](const char* party, QVariant etax, double amount, const std::map<QString, QVariant>& more = {}) {
        std::map<QString, QVariant> v = {{"ETAX_CLIENT", etax}, {"BILLNO", "BRV0100"}};
        for (const auto& [k, x] : more) v[k] = x;
        trn(party, kDay, amount, v);
    };
    receipt("U1", "U1", 500);
    receipt("U1", "U1", 200, {{"REALDATE", QDate(2024, 7, 2)}});
    receipt("U1", "U1", 100, {{"REALDATE", QDate(2024, 6, 29)}});  // cleared
    receipt("U1", "U1", 50, {{"NARR1", "REVERSAL ENTRY"}});
    receipt("U1", "U1", 30, {{"WDATE", QDate(2019, 4, 1)}});         // old, never cleared
    receipt("U1", "U1", 60, {{"USERID", "BANKTRF"}});
    receipt("U1", "U9", 25);
    receipt("BANK1", "U1", -15);
    receipt("U1", "U1", 70, {{"WDATE", after}});
    receipt("U1", "U1", 45, {{"BILLNO", "BPV0100"}});
    receipt("U3", "U3", 40);
    receipt("U3", "U3", -40);
    trn("U2", kAsOn, 80, {{"NARR", "RAZORPAY 123"}, {"BILLNO", "JV0001"}, {"TR_DATE", kAsOn}});
    trn("U2", kAsOn, 20, {{"NARR", "RAZORPAY 124"}, {"BILLNO", "JV0002"}, {"TR_DATE", QDate(2024, 6, 29)}});
    trn("U2", kAsOn, 9, {{"NARR", "RAZORPAY 125"}, {"BILLNO", "BRV0003"}, {"REALDATE", kAsOn}});

    // ---- commodity collateral ----
    insert("COMM.STOCKPLEDGE", {{"CLIENTCODE", "G1"}, {"SYMBOL", "SYMX"}, {"EXCHANGE", "MCX"}, {"QTY", 10}, {"TRD_DATE", kDay}});
    insert("COMM.STOCKPLEDGE",
           {{"CLIENTCODE", "G1"}, {"SYMBOL", "SYMX"}, {"EXCHANGE", "MCX"}, {"QTY", 5}, {"TRD_DATE", QDate(2024, 6, 25)}});
    insert("COMM.STOCKPLEDGE", {{"CLIENTCODE", "G1"}, {"SYMBOL", "SYMX"}, {"EXCHANGE", "MCX"}, {"QTY", 100}, {"TRD_DATE", after}});
    insert("COMM.STOCKPLEDGERATE", {{"SYMBOL", "SYMX"}, {"EXCHANGE", "MCX"}, {"WDATE", kRateDay}, {"RATE", 200}, {"RATE_VAR", 25}});
    insert("COMM.STOCKPLEDGERATE", {{"SYMBOL", "SYMX"}, {"EXCHANGE", "MCX"}, {"WDATE", kAsOn}, {"RATE", 999}, {"RATE_VAR", 0}});
    insert("COMM.REPLEDGEMCX", {{"CLIENTCD", "G1"}, {"TDATE", kAsOn}, {"VALUE_AFTER_HAIRCUT", 123.45}});
    insert("COMM.REPLEDGEMCX", {{"CLIENTCD", "G1"}, {"TDATE", kAsOn}, {"VALUE_AFTER_HAIRCUT", 100}});
    insert("COMM.REPLEDGEMCX", {{"CLIENTCD", "G1"}, {"TDATE", kDay}, {"VALUE_AFTER_HAIRCUT", 999}});
    insert("SYSADM.STOCKPLEDGE", {{"CLIENTCODE", "G1"}, {"SYMBOL", "SYMY"}, {"EXCHANGE", "NCDEX"}, {"QTY", 4}, {"TRD_DATE", kDay}});
    insert("SYSADM.STOCKPLEDGERATE", {{"SYMBOL", "SYMY"}, {"EXCHANGE", "NCDEX"}, {"WDATE", kAsOn}, {"RATE", 50}, {"RATE_VAR", 10}});

    // ---- repledged client securities and deposited securities ----
    account("R1", {{"SHORTNM", "R1S"}});
    account("R2");
    auto repledge = [&](const char* trading, const char* scrip, double debit, double credit,
                        const std::map<QString, QVariant>& more = {}) {
        std::map<QString, QVariant> v = {{"TRADING_CODE", trading}, {"SCRIPCD", scrip}, {"DEBIT", debit}, {"CREDIT", credit},
                                         {"TRXTYPE", "R"},          {"DDATE", kDay},     {"CLIENTCD", "CL"}};
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM.DEMATLGR", v);
    };
    repledge("R1S", "S1", 10, 0);
    repledge("R1S", "S1", 0, 4);
    repledge("R1S", "S3", 7, 0);  // no rate
    repledge("R1S", "S1", 50, 0, {{"DDATE", after}});
    repledge("R1S", "S1", 50, 0, {{"TRXTYPE", "D"}});
    repledge("R1", "S1", 50, 0);  // R1 trades under its short name
    repledge("R2", "S2", 5, 0, {{"CLIENTCD", "HOWN1"}});
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RDATE", kRateDay}, {"CLOS", 100}, {"RATE_VAR", 20}, {"RATE_VAR_NEW", 0},
                               {"RATE_VAR_NOELM", 15}});
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RDATE", kAsOn}, {"CLOS", 5000}, {"RATE_VAR", 50}});
    insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S2"}, {"CDATE", kRateDay}, {"CLG_RATE", 40}, {"RATE_VAR", 10}});

    account("Z1");
    account("Z2");
    auto deposit = [&](const char* client, QVariant refno, const char* scrip, double credit, double debit) {
        insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", client}, {"REFNO", refno}, {"SCRIPCD", scrip}, {"DQTYCREDIT", credit},
                                          {"DQTYDEBIT", debit}, {"TRXDATE", kDay}});
    };
    deposit("Z1", "Z2", "S1", 10, 0);
    deposit("Z1", "Z2", "S1", 0, 4);
    deposit("Z1", "Z2", "S2", 5, 0);
    deposit("Z1", "Z2", "S3", 5, 5);
    deposit("Z3", "Z2", "S1", 1, 0);  // Z3 is no account; its reference is
    deposit("Z1", "ZX", "S1", 2, 0);  // the reference is no account
}

// ---- the cases ----

enum class Member { All, Zarvo, Com };

using Setup = std::function<void(Collateral&, BalanceOptions&)>;

struct FdrbgCase {
    const char* what;
    Member member;
    const char* code;
    QStringList expect;  // "EXCH TYPE BAL", sorted; empty: no row
    Setup setup = {};
};

Setup firm(const char* name)
{
    return [name](Collateral& t, BalanceOptions&) { t.s().gCompanyName = name; };
}
Setup opts(std::function<void(BalanceOptions&)> f)
{
    return [f](Collateral&, BalanceOptions& o) { f(o); };
}
Setup session(std::function<void(Session&)> f)
{
    return [f](Collateral& t, BalanceOptions&) { f(t.s()); };
}
Setup all(std::vector<Setup> setups)
{
    return [setups](Collateral& t, BalanceOptions& o) {
        for (const Setup& s : setups) s(t, o);
    };
}
Setup commodity = session([](Session& s) {
    s.gInclCom = "Y";
    s.gComDbUser = "COMM";
});
Setup complianceLog = session([](Session& s) { s.gComplianceLogFile = "Y"; });
Setup commodityLink = session([](Session& s) {
    s.gComLink = "COMM";
    s.gComDbUser = "COMM";
});
Setup newFormat = opts([](BalanceOptions& o) { o.newFormat20220110 = true; });
Setup varNew = session([](Session& s) { s.gEnVarNew = "Y"; });
Setup setting(const char* key, const char* value)
{
    return [key, value](Collateral& t, BalanceOptions&) { t.settings().setValue(key, value); };
}

const std::vector<FdrbgCase> kFdrbgCases = {
    // Deposits and guarantees.
    {"net deposits per client and entry type, releases negative", Member::All, "F1", {"NFO FDR 200.00", "NFO FDR 750.00"}},
    {"releases beyond the deposits write nothing", Member::All, "F2", {}},
    {"commodity: through the client's FDR code", Member::Com, "F1", {"NFO FDR 400.00"}},
    {"Zarvo: per head without its first character, by segment", Member::Zarvo, "L1",
     {"CDS FDR 50.00", "NFO FDR 200.00", "NFO FDR 700.00"}},
    {"Zarvo: a released head writes nothing", Member::Zarvo, "L2", {}},
    {"Zarvo: no client rows of deposits", Member::Zarvo, "F1", {}},

    // Pool margin.
    {"pooled shares carry margin and MTM loss per share", Member::All, "G1", {"NSE POOL 525.00"}},
    {"no loss: the margin alone", Member::All, "G2", {"NSE POOL 25.00"}},
    {"a fraction of a rupee per share is kept", Member::All, "G3", {"NSE POOL 0.33"}},
    {"the market account is no client", Member::All, "CMKT", {}},

    // Early pay-in.
    {"early pay-in money by the code after the prefix", Member::All, "E1", {"NSE EPI 68.00"}},
    {"a zero balance writes nothing", Member::All, "E2", {}},

    // Uncleared receipts.
    {"unrealised bank receipts, reversals out", Member::All, "U1", {"NSE UNCL 775.00"}},
    {"zero sums go", Member::All, "U3", {}},
    {"no gateway receipts for other firms", Member::All, "U2", {}},
    {"Jaxmor: the day's gateway receipts", Member::All, "U2", {"NSE UNCL 80.00"}, firm("JAXMOR")},
    {"Jaxmor: no bank receipts", Member::All, "U1", {}, firm("JAXMOR")},
    {"commodity: no narration filter", Member::Com, "U1", {"NSE UNCL 825.00"}},
    {"commodity: zero sums kept", Member::Com, "U3", {"NSE UNCL 0.00"}},
    {"Vandu: by the posting's own code", Member::Com, "U1", {"NSE UNCL 865.00"}, firm("VANDU")},
    {"Vandu: transfer user and listed codes out", Member::Com, "U1", {"NSE UNCL 780.00"},
     all({firm("VANDU"), setting(kVanduTransferUserKey, "BANKTRF"), setting(kVanduEtaxClientsKey, "U7 U9")})},

    // Commodity collateral.
    {"no commodity collateral without INCL_COM", Member::All, "G1", {"NSE POOL 525.00"}},
    {"pledges after haircut at the rate date", Member::All, "G1", {"COM COMVAL 2250.00", "NSE POOL 525.00"}, commodity},
    {"the imported repledge with the compliance log", Member::All, "G1", {"COM COMVAL 223.45", "NSE POOL 525.00"},
     all({commodity, complianceLog})},
    {"commodity: the owner's pledges at the margin date", Member::Com, "G1", {"COM COMVAL 180.00"}},
    {"commodity: the imported repledge", Member::Com, "G1", {"COM COMVAL 223.45"}, all({commodityLink, complianceLog})},

    // Repledge.
    {"no repledge rows without the new format", Member::All, "R1", {}},
    {"repledged quantity valued with RATE_VAR", Member::All, "R1", {"CM RPLG 120.00"}, newFormat},
    {"RATE_VAR_NEW 0 falls back to RATE_VAR_NOELM", Member::All, "R1", {"CM RPLG 90.00"}, all({newFormat, varNew})},
    {"clearing rate when there is no closing rate", Member::All, "R2", {"CM RPLG 20.00"}, newFormat},
    {"no haircut found: a zero row", Member::All, "R2", {"CM RPLG 0.00"}, all({newFormat, varNew})},
    {"Hesko leaves its own accounts out", Member::All, "R2", {}, all({newFormat, firm("HESKO"), setting(kHeskoRepledgeExcludedKey, "HOWN1,HOWN2")})},
    {"other firms keep them", Member::All, "R2", {"CM RPLG 20.00"}, all({newFormat, setting(kHeskoRepledgeExcludedKey, "HOWN1")})},
    {"no NG settlement before the margin date: no rate", Member::All, "R1", {}, all({newFormat, opts([](BalanceOptions& o) {
                                                                                          o.marginDate = QDate(2024, 6, 17);
                                                                                      })})},
    {"commodity pledges over the link as repledge", Member::All, "G1", {"CM RPLG 2250.00", "NSE POOL 525.00"},
     all({newFormat, commodityLink})},
    {"the imported repledge is read twice", Member::All, "G1",
     {"CM RPLG 223.45", "COM COMVAL 223.45", "NSE POOL 525.00"}, all({newFormat, commodity, commodityLink, complianceLog})},
    {"without a rate date the imported repledge still writes", Member::All, "G1",
     {"CM RPLG 223.45", "COM COMVAL 223.45", "NSE POOL 525.00"},
     all({newFormat, commodity, commodityLink, complianceLog, opts([](BalanceOptions& o) { o.marginDate = QDate(2024, 6, 17); })})},

    // Securities deposited (Zarvo).
    {"deposited securities at the gAsOnDate rates", Member::Zarvo, "Z1", {"NFO EQ 20.00", "NFO GSEC 160.00"}},
    {"without extreme loss", Member::Zarvo, "Z1", {"NFO EQ 0.00", "NFO GSEC 120.00"},
     opts([](BalanceOptions& o) { o.securityVarElm = "N"; })},
    {"a depositor that is no account", Member::Zarvo, "Z3", {}},
    {"by reference: the reference must be an account", Member::Zarvo, "Z3", {"NFO GSEC 20.00"},
     opts([](BalanceOptions& o) { o.secRefNo = "Y"; })},
    {"by reference: the row stays under its depositor", Member::Zarvo, "Z1", {"NFO EQ 20.00", "NFO GSEC 120.00"},
     opts([](BalanceOptions& o) { o.secRefNo = "Y"; })},
};

void run(Collateral& t, Member m, const BalanceOptions& o)
{
    switch (m) {
    case Member::All: FDRBGBAL_ALL(t.s(), o); break;
    case Member::Zarvo: FDRBGBAL(t.s(), o); break;
    case Member::Com: FDRBGBAL_com(t.s(), o); break;
    }
}

const char* name(Member m) { return m == Member::All ? "FDRBGBAL_ALL" : m == Member::Zarvo ? "FDRBGBAL" : "FDRBGBAL_com"; }

TEST_P(Collateral, DepositsPoolEarlyPayInReceiptsPledgesAndRepledges)
{
    for (const FdrbgCase& c : kFdrbgCases) {
        SCOPED_TRACE(std::string(c.what) + " (" + name(c.member) + ", " + c.code + ")");
        BalanceOptions o = defaults();
        s().gAsOnDate = kRateDay.toString("dd-MM-yyyy");  // the trial query copies the margin date here
        settings().setValue(kHeskoRepledgeExcludedKey, "");
        settings().setValue(kVanduTransferUserKey, "");
        settings().setValue(kVanduEtaxClientsKey, "");
        if (c.setup) c.setup(*this, o);
        run(*this, c.member, o);
        EXPECT_EQ(fdrbg(c.code), c.expect);
    }
}

TEST_P(Collateral, EarlyPayInBalances)
{
    BalanceOptions o = defaults();
    s().gInclClosed = "N";
    o.panMandatory = o.mobileMandatory = o.emailMandatory = true;
    ECODEBAL(s(), o);
    EXPECT_EQ(eCode("E1"), 60);
    EXPECT_EQ(eCode("E2"), 0) << "a zero balance is written";
    EXPECT_EQ(eCode("E3"), std::nullopt) << "an EPI cheque on the client's own code";
    EXPECT_EQ(eCode("ZZ"), std::nullopt);
    EXPECT_EQ(eCode("E5"), 10) << "closed, outside the group: no filter applies";
    EXPECT_EQ(eCode("E4"), 10);

    o.proClient = "E4,E2";
    ECODEBAL(s(), o);
    EXPECT_EQ(eCode("E4"), std::nullopt);
    EXPECT_EQ(eCode("E2"), std::nullopt);
    EXPECT_EQ(eCode("E1"), 60);
}

struct MtfCase {
    const char* what;
    const char* code;
    const char* expect;  // "MTF COLL"; empty: no row
    Setup setup = {};
};

const std::vector<MtfCase> kMtfCases = {
    {"both accounts, margin scrip codes out", "T1", "-500.00 200.00"},
    {"only the MTF account", "T2", "-100.00 0.00"},
    {"no such accounts", "T3", ""},
    {"a zero balance is written", "T12", "0.00 0.00"},
    {"trading-member branch", "T4", ""},
    {"Include TM Code", "T4", "-10.00 0.00", opts([](BalanceOptions& o) { o.includeTmCode = true; })},
    {"closed after the date", "T5", "-10.00 0.00"},
    {"closed on the date", "T6", ""},
    {"closed accounts with INCL_CLOSED", "T6", "-10.00 0.00", session([](Session& s) { s.gInclClosed = "Y"; })},
    {"custodial client", "T7", "", session([](Session& s) { s.gIgnCustCode = "Y"; })},
    {"custodial client by default", "T7", "-10.00 0.00"},
    {"disabled account", "T8", "", opts([](BalanceOptions& o) { o.ignDisCode = "Y"; })},
    {"disabled account by default", "T8", "-10.00 0.00"},
    {"PRO code", "T9", "", opts([](BalanceOptions& o) { o.proClient = "T2,T9"; })},
    {"e-mail mandatory", "T10", "", opts([](BalanceOptions& o) { o.emailMandatory = true; })},
    {"e-mail not mandatory", "T10", "-10.00 0.00"},
    {"grouped accounts are no clients", "T11", ""},
    {"SB- names are no clients", "T13", ""},
};

TEST_P(Collateral, MtfAndCollateralBalances)
{
    for (const MtfCase& c : kMtfCases) {
        SCOPED_TRACE(std::string(c.what) + " (" + c.code + ")");
        BalanceOptions o = defaults();
        if (c.setup) c.setup(*this, o);
        MTFBAL(s(), o);
        EXPECT_EQ(mtfColl(c.code), QString(c.expect));
    }
}

TEST_P(Collateral, RerunningADateGivesTheSameRowsAndKeepsOtherDates)
{
    BalanceOptions o = defaults();
    s().gAsOnDate = kRateDay.toString("dd-MM-yyyy");
    s().gInclCom = "Y";
    s().gComDbUser = "COMM";
    s().gComLink = "COMM";
    o.newFormat20220110 = true;
    BalanceOptions earlier = o;
    earlier.asOnDate = QDate(2024, 6, 15);
    const std::vector<std::pair<const char*, std::function<void(const BalanceOptions&)>>> builders = {
        {"E_CODE", [&](const BalanceOptions& x) { ECODEBAL(s(), x); }},
        {"EN_MTFCOLL", [&](const BalanceOptions& x) { MTFBAL(s(), x); }},
        {"FDRBG", [&](const BalanceOptions& x) { FDRBGBAL_ALL(s(), x); }},
        {"FDRBG", [&](const BalanceOptions& x) { FDRBGBAL(s(), x); }},
        {"FDRBG", [&](const BalanceOptions& x) { FDRBGBAL_com(s(), x); }},
    };
    for (const auto& [table, build] : builders) {
        SCOPED_TRACE(table);
        build(earlier);
        const QStringList before = dump(table, earlier.asOnDate);
        build(o);
        const QStringList first = dump(table);
        ASSERT_FALSE(first.isEmpty());
        build(o);
        EXPECT_EQ(dump(table), first);
        EXPECT_EQ(dump(table, earlier.asOnDate), before);
    }
}

TEST_P(Collateral, AFailedRunKeepsTheDatesEarlierRows)
{
    BalanceOptions o = defaults();
    FDRBGBAL_ALL(s(), o);
    const QStringList earlier = dump("FDRBG");
    ASSERT_FALSE(earlier.isEmpty());

    // A missing table fails the collection.
    db().exec("DROP TABLE SYSADM.MARGIN_CLMG02");
    EXPECT_THROW(FDRBGBAL_ALL(s(), o), DbError);
    EXPECT_EQ(dump("FDRBG"), earlier);

    // Inserts that fail after the delete: the delete is undone.
    const QString fdrbg = "WDATE DATE, CODE VARCHAR(10), BAL NUMERIC(14,2), EXCH VARCHAR(10), TYPE VARCHAR(10)";
    constrain("FDRBG", fdrbg, "BAL < 700");
    const QStringList kept = dump("FDRBG");
    ASSERT_LT(kept.size(), earlier.size());
    EXPECT_THROW(FDRBGBAL_com(s(), o), DbError);  // U1's 825
    EXPECT_THROW(FDRBGBAL(s(), o), DbError);      // L1's 700
    EXPECT_EQ(dump("FDRBG"), kept);

    ECODEBAL(s(), o);
    MTFBAL(s(), o);
    constrain("E_CODE", "WDATE DATE, CODE VARCHAR(10), BAL NUMERIC(14,2)", "BAL < 50");
    constrain("EN_MTFCOLL", "WDATE DATE, CODE VARCHAR(20), MTF NUMERIC(14,2), COLL NUMERIC(14,2)", "COLL < 100");
    const QStringList eCodes = dump("E_CODE"), mtf = dump("EN_MTFCOLL");
    ASSERT_FALSE(eCodes.isEmpty());
    ASSERT_FALSE(mtf.isEmpty());
    EXPECT_THROW(ECODEBAL(s(), o), DbError);  // E1's 60
    EXPECT_THROW(MTFBAL(s(), o), DbError);    // T1's 200
    EXPECT_EQ(dump("E_CODE"), eCodes);
    EXPECT_EQ(dump("EN_MTFCOLL"), mtf);
}

TEST_P(Collateral, InvalidDatesChangeNothing)
{
    BalanceOptions o = defaults();
    FDRBGBAL_ALL(s(), o);
    const QStringList earlier = dump("FDRBG");
    BalanceOptions noMargin = o;
    noMargin.marginDate = QDate();
    EXPECT_THROW(FDRBGBAL_ALL(s(), noMargin), DbError);
    EXPECT_THROW(FDRBGBAL_com(s(), noMargin), DbError);
    s().gAsOnDate.clear();
    EXPECT_THROW(FDRBGBAL(s(), o), DbError);
    BalanceOptions noDate = o;
    noDate.asOnDate = QDate();
    EXPECT_THROW(ECODEBAL(s(), noDate), DbError);
    EXPECT_THROW(MTFBAL(s(), noDate), DbError);
    EXPECT_EQ(dump("FDRBG"), earlier);
    EXPECT_FALSE(Catalog(s().db()).tableExists("SYSADM", "FDRBG_TEMP"));
}

}  // namespace

TAMVEX_ON_ENGINES(Collateral);

}  // namespace collateral_builders_test
