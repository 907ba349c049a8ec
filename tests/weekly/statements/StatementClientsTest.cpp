// The run's client list under each of its conditions (a table of cases), the commodity
// conditions, and the activity lists that decide which clients count as active.
#include <functional>

#include "StatementFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Settings.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/statements/ActivityLists.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementTables.h"

namespace tamvex::test {
namespace {

using statements::StatementOptions;

class StatementClients : public StatementTest {
protected:
    QStringList listed(const StatementOptions& o)
    {
        statements::ensureStatementTables(s());
        if (s().gDbMode == "COM")
            statements::MAXTRDATE_COM(s(), o);
        else
            statements::MAXTRDATE(s(), o);
        QStringList codes;
        for (const auto& c : statements::listClients(s(), o)) codes << c.code;
        return codes;
    }
    // A client active in the period by a ledger entry.
    void active(const QString& code, const QString& name, const Columns& more = {})
    {
        client(code, name, more);
        posting(code, day(2024, 4, 5), 10, 0, "JV1");
    }
};

TEST_P(StatementClients, EachConditionOfTheList)
{
    active("A01", "ASHA", {{"ITAXNO", "AAAPA0001A"}, {"EMAILNO", "a@x.in,b@y.in"}, {"BRANCHIND", "HO"}});
    active("A02", "BINA", {{"GROUPLEVEL1", "HNI"}});
    active("A03", "CHAND", {{"BRANCHIND", "TM01"}});
    active("A04", "DEV", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", day(2024, 3, 1)}});
    active("A05", "EKTA", {{"ACSTATUS", "Closed"}, {"INTRODATE", day(2024, 4, 10)}, {"ITAXNO", "AAAPE0005E"}, {"BRANCHIND", "FII2"}});
    active("A06", "FARAH", {{"CPCODE", "CP01"}});
    client("A07", "GOPAL");
    active("A08", "HARI", {{"ITAXNO", "AAAPH0008H"}, {"BRANCHIND", "HO"}});
    client("A09", "INDU", {{"SHORTNM", "U09"}});
    client("A10", "JAYA");
    add("SETTLEMENT_LIST", {{"CODE", "A08"}});
    ensureTable(s(), kUccCode);
    add("UCC_CODE", {{"CODE", "U09"}, {"EXCH", "NSE"}, {"TDATE", day(2023, 1, 5)}});
    add("UCC_CODE", {{"CODE", "A10"}, {"EXCH", "MCX"}, {"TDATE", day(2024, 4, 5)}});
    ensureTable(s(), finbank::kVevevedFinCode);
    add("VEVEVED_FIN_CODE", {{"PAR_CODE", "A10"}, {"TDATE", day(2024, 4, 30)}});
    add("VEVEVED_FIN_CODE", {{"PAR_CODE", "A07"}, {"TDATE", day(2024, 5, 31)}});
    statements::ensureStatementTables(s());
    add("FIN_ROS_CODE", {{"DT", day(2024, 3, 31)}, {"CODE", "A01"}, {"EXP", "Y"}});

    struct Case {
        const char* name;
        std::function<void(StatementOptions&)> set;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"defaults: the group's active clients, closed accounts left out", [](StatementOptions&) {},
         {"A01", "A03", "A05", "A06", "A08"}},
        {"closed accounts included", [](StatementOptions& o) { o.includeClosed = true; }, {"A01", "A03", "A04", "A05", "A06", "A08"}},
        {"every group", [](StatementOptions& o) { o.group.clear(); }, {"A01", "A02", "A03", "A05", "A06", "A08"}},
        {"a code range", [](StatementOptions& o) { o.codeFrom = "A03", o.codeTo = "A05"; }, {"A03", "A05"}},
        {"a first code without a last one", [](StatementOptions& o) { o.codeFrom = "A03"; }, {}},
        {"PAN mandatory", [](StatementOptions& o) { o.panMandatory = true; }, {"A01", "A05", "A08"}},
        {"e-mail mandatory", [](StatementOptions& o) { o.emailMandatory = true; }, {"A01"}},
        {"only blank e-mail", [](StatementOptions& o) { o.onlyBlankEmail = true; }, {"A03", "A05", "A06", "A08"}},
        {"e-mail mandatory and only blank", [](StatementOptions& o) { o.emailMandatory = o.onlyBlankEmail = true; }, {}},
        {"settlement list", [](StatementOptions& o) { o.settlementCodes = true; }, {"A08"}},
        {"UCC code only, activity list off", [](StatementOptions& o) { o.uccOnly = true; }, {"A09"}},
        {"financial reporting codes of the period", [](StatementOptions& o) { o.financialReporting = true; }, {"A10"}},
        {"not yet exported", [](StatementOptions& o) { o.unexported = true; }, {"A03", "A05", "A06", "A08"}},
    };
    for (const Case& c : cases) {
        StatementOptions o = april();
        o.includeClosed = false;
        c.set(o);
        EXPECT_EQ(listed(o), c.expected) << c.name;
    }

    // Custodial participants left out by the parameter.
    s().gIgnCustCode = "Y";
    StatementOptions o = april();
    o.includeClosed = false;
    EXPECT_EQ(listed(o), (QStringList{"A01", "A03", "A05", "A08"}));
    s().gIgnCustCode = "N";
    // The firm Vandu: no trading-member or FII branch, no empty branch, and the excluded code.
    s().gCompanyName = "VANDU SECURITIES";
    EXPECT_EQ(listed(o), (QStringList{"A01", "A08"}));
    s().settings().setValue("Firms/VanduExcludedClient", "A08");
    EXPECT_EQ(listed(o), (QStringList{"A01"}));
}

TEST_P(StatementClients, CommodityConditions)
{
    commodity();
    for (const char* code : {"K01", "K02", "K03"}) {
        client(code, code);
        posting(code, day(2024, 4, 5), 10, 0, "JV1");
    }
    add("PARTYMST_FIXES", {{"PARTY_CD", "K02"}, {"EXCHANGE", "MCX"}, {"ENABLEFLAG", "Closed"}});
    add("PARTYMST_FIXES", {{"PARTY_CD", "K03"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "K03"}});
    add("PARTYMST_FIXES", {{"PARTY_CD", "K01"}, {"EXCHANGE", "NCDEX"}});
    add("PARTYMST_FIXES", {{"PARTY_CD", "K04"}, {"EXCHANGE", "MCX"}, {"ENABLEFLAG", "Closed"}});
    ensureTable(s(), kUccCode);
    add("UCC_CODE", {{"CODE", "K03"}, {"EXCH", "MCX"}, {"TDATE", day(2024, 4, 2)}});
    add("UCC_CODE", {{"CODE", "K01"}, {"EXCH", "NCDEX"}, {"TDATE", day(2024, 3, 2)}});
    StatementOptions o = april();
    o.includeClosed = false;
    EXPECT_EQ(listed(o), (QStringList{"K01", "K03"}));
    o.includeClosed = true;
    EXPECT_EQ(listed(o), (QStringList{"K01", "K02", "K03"}));
    // Registrations of the period only, matched on the exchange's short code.
    o.uccOnly = true;
    EXPECT_EQ(listed(o), (QStringList{"K03"}));
}

// Which clients the activity lists hold.
class ActivityLists : public StatementTest {
protected:
    QStringList codes()
    {
        QStringList list;
        for (const Row& r : s().db().rows("SELECT CODE FROM MAXTRDATE ORDER BY CODE")) list << r.text(0);
        return list;
    }
    void settlement(const QString& no, const QDate& from)
    {
        add("SETTFILE", {{"SETTNO", no}, {"PERIODFROM", from}, {"PAYINDATE", from.addDays(1)}, {"PAYOUTDATE", from.addDays(1)}});
    }
    // A bank voucher of the client before the period, realised on `realised` (none when
    // invalid); the client's own posting nets to nothing before the period.
    void voucherBefore(const QString& code, const QDate& realised, qint64 controlNo)
    {
        const QVariant real = realised.isValid() ? QVariant(realised) : QVariant();
        posting(code, day(2024, 3, 28), 0, 100, "BRV0001", {{"CONTROLNO", controlNo}, {"REALDATE", real}});
        posting(code, day(2024, 3, 28), 100, 0, "JV0001");
        posting("BANK1", day(2024, 3, 28), 100, 0, "BRV0001", {{"CONTROLNO", controlNo}, {"ETAX_CLIENT", code}, {"REALDATE", real}});
    }
};

TEST_P(ActivityLists, TradesOfTheYearLedgerAndUnclearedVouchers)
{
    for (const char* code : {"B01", "B02", "B03", "B04", "B05", "B06", "B07", "B08", "B09", "B10", "B11"}) client(code, code);
    settlement("NN2023100", day(2023, 5, 1));  // eleven months before the period
    settlement("NN2023050", day(2023, 3, 1));  // thirteen months before
    add("DELV100", {{"CLIENTCD", "B01"}, {"SETTNO", "NN2023100"}});
    add("DELV100", {{"CLIENTCD", "B02"}, {"SETTNO", "NN2023050"}});
    add("FOBILL", {{"CLIENTID", "B03"}, {"BDATE", day(2023, 12, 1)}});
    add("DEMATLGR", {{"CLIENTTO", "B04"}, {"TRXTYPE", "B"}, {"DDATE", day(2023, 6, 1)}});
    add("DEMATLGR", {{"CLIENTTO", "B05"}, {"TRXTYPE", "B"}, {"DDATE", day(2023, 6, 1)}, {"SCROLLNO", "X1"}});
    posting("B06", day(2024, 4, 30), 5, 0, "JV1");
    posting("B07", day(2024, 3, 2), 5, 0, "JV1");
    posting("B08", day(2024, 3, 2), 5, 0, "JV1");
    posting("B08", day(2024, 3, 3), 0, 5, "JV2");
    voucherBefore("B09", day(2024, 4, 1), 9);
    voucherBefore("B10", day(2024, 3, 31), 10);
    voucherBefore("B11", QDate(), 11);

    StatementOptions o = april();
    statements::MAXTRDATE(s(), o);
    // The bank account holds a balance before the period too.
    EXPECT_EQ(codes(), (QStringList{"B01", "B03", "B04", "B06", "B07", "BANK1"}));
    // Bank vouchers by their real date: still uncleared at the period's start.
    s().gClientPostingDate = "N";
    statements::MAXTRDATE(s(), o);
    EXPECT_EQ(codes(), (QStringList{"B01", "B03", "B04", "B06", "B07", "B09", "B11", "BANK1"}));
    // No one-year date: only the ledger sets.
    o.yearStart = QDate();
    statements::MAXTRDATE(s(), o);
    EXPECT_EQ(codes(), (QStringList{"B06", "B07", "B09", "B11", "BANK1"}));
}

TEST_P(ActivityLists, DisabledClientsWithoutBalance)
{
    client("D01", "D01", {{"ITAXNO", "AAAPD0001D"}, {"ACSTATUS", "Disabled"}});
    client("D02", "D02", {{"ITAXNO", "AAAPD0002D"}, {"ACSTATUS", "Disabled"}});
    client("D03", "D03", {{"ITAXNO", "AAAPD0003D"}});
    client("D04", "D04");
    client("D05", "D05", {{"ITAXNO", "AAAPD0005D"}, {"ACSTATUS", "Disabled"}});
    posting("D02", day(2024, 4, 9), 1, 0, "JV1");
    posting("D05", day(2024, 3, 9), 1, 0, "JV1");
    statements::MAXTRDATE_DIS(s(), april());
    EXPECT_EQ(codes(), (QStringList{"D02", "D03", "D05"}));
}

TAMVEX_ON_ENGINES(StatementClients);
TAMVEX_ON_ENGINES(ActivityLists);

}  // namespace
}  // namespace tamvex::test
