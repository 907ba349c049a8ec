// Tax invoices: the report types a user may choose, which ledger rows each type takes, and
// how rows make invoices.
#include "gst/invoices/TaxInvoiceFixture.h"
#include "gst/invoices/TaxInvoices.h"
#include "platform/db/Catalog.h"
#include "platform/ui/Report.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class TaxInvoices : public TaxInvoiceTest {
protected:
    // "client|invoice|narration|gross|net" per invoice.
    QStringList invoices(gst::TaxInvoiceOptions o)
    {
        if (!o.from.isValid()) o.from = d(1);
        if (!o.to.isValid()) o.to = d(30);
        QStringList out;
        Result r = gst::taxInvoiceRows(s(), o);
        while (r.next()) {
            const Row& x = r.row();
            out << QStringList{x.text("PARTY_CD"), x.text("GSTBILLNO"), x.text("NARR"), x.text("GROSS"), x.text("NET")}.join('|');
        }
        return out;
    }
    QStringList invoices(const QString& type) { return invoices(gst::TaxInvoiceOptions{.repType = type}); }
};

}  // namespace

TEST_P(TaxInvoices, ReportTypesOfTheUser)
{
    EXPECT_FALSE(Catalog(db()).columnExists("SYSADM", "USERFILE", "CLTR_OPTION"));
    gst::ensureReportOptionColumn(s());
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "USERFILE", "CLTR_OPTION"));
    insertRow(db(), "SYSADM.USERFILE", {{"USERID", "U1"}, {"CLTR_OPTION", "PENALTY,ALL"}});
    insertRow(db(), "SYSADM.USERFILE", {{"USERID", "U2"}, {"CLTR_OPTION", "PENALTY, ALL"}});
    insertRow(db(), "SYSADM.USERFILE", {{"USERID", "U3"}});
    const std::pair<const char*, QStringList> cases[] = {
        {"admin", {"CLEARING", "PLEDGE", "PENALTY", "PHYSICAL", "PLEDGE-REPLEDGE", "ALL", "DP", "AMC"}},
        {"u1", {"PENALTY", "ALL"}},
        {"U2", {"PENALTY", " ALL"}},
        {"U3", {}},
        {"NOBODY", {}},
    };
    for (const auto& [user, types] : cases) {
        s().gUserId = user;
        EXPECT_EQ(gst::reportTypesOfUser(s()), types) << user;
    }
}

TEST_P(TaxInvoices, EachReportTypeTakesItsLedgerRows)
{
    charge("TXN001", "C/1", {{"TRN_TYPE", "C"}});
    charge("TXN002", "C/2", {{"TRN_TYPE", "C"}, {"DEBIT", 0.0}, {"CREDIT", 11.8}});  // a credit: not a clearing charge
    charge("TXN003", "C/3", {{"TRN_TYPE", "C"}, {"ETAX_CLIENT", "C1"}});             // booked for the client elsewhere
    charge("TXN004", "C/4", {{"TRN_TYPE", "C"}, {"GST_TAXABLE_AMT", 0.0}});
    charge("TXN005", "C/5", {{"TRN_TYPE", "C"}, {"GST_TAXABLE_AMT", QVariant()}});
    charge("TXN006", "C/6", {{"TRN_TYPE", "B"}});
    charge("PLG001", "P/1", {{"TRN_TYPE", "C"}});
    charge("X1", "N/1", {{"SCRIPCD", "PEN"}, {"TRN_TYPE", "P"}});
    charge("PHY001", "H/1", {{"DEBIT", QVariant()}, {"CREDIT", 11.8}});  // physical takes credits too
    charge("PRPLG01", "R/1");
    charge("OTH001", "O/1", {{"CBILLNO", "DP"}, {"PARTY_CD", "C2"}});
    charge("OTH002", "O/2", {{"CBILLNO", "ZZ"}, {"PARTY_CD", "C2"}});  // a prefix the master lacks
    charge("OTH003", "O/3", {{"CBILLNO", "DP"}, {"PARTY_CD", "C2"}, {"DEBIT", 0.0}});
    // Not numbered yet: no invoice of any type.
    for (const char* bill : {"TXN009", "PLG009", "PHY009", "PRPLG09", "OTH009"})
        charge(bill, "", {{"TRN_TYPE", "C"}, {"CBILLNO", "DP"}, {"GSTBILLNO", QVariant()}});
    charge("X9", "", {{"SCRIPCD", "PEN"}, {"TRN_TYPE", "P"}, {"GSTBILLNO", QVariant()}});
    const std::pair<const char*, QStringList> cases[] = {
        {"CLEARING", {"C1|C/1|Brokerage Related Services-Penalty Charge(Clearing Charges)|10|11.8"}},
        {"PLEDGE", {"C1|P/1|Brokerage Related Services-Penalty Charge(Pledge Charges)|10|11.8"}},
        {"PENALTY", {"C1|N/1|Brokerage Related Services-Penalty Charge(Margin Shortage Penalty)|10|11.8"}},
        {"PHYSICAL", {"C1|H/1|Brokerage Related Services(Delivery Brokerage)|10|11.8"}},
        {"PLEDGE-REPLEDGE", {"C1|R/1|Brokerage Related Services-Penalty Charge(Pledge-Repledge Charges)|10|11.8"}},
        {"ALL", {"C2|O/1|DP CHARGES|10|11.8", "C2|O/2||10|11.8"}},
        {"DP", {"C2|O/1|DP CHARGES|10|11.8"}},
        {"AMC", {}},
        {"", {}},
    };
    for (const auto& [type, expected] : cases) EXPECT_EQ(invoices(type), expected) << type;
}

TEST_P(TaxInvoices, OneInvoicePerClientDayAndNumberWithinTheFilters)
{
    charge("PLG001", "P/1", {{"TRN_TYPE", "C"}});
    charge("PLG002", "P/1", {{"TRN_TYPE", "C"}, {"P_CGST", QVariant()}, {"P_SGST", QVariant()}, {"P_IGST", 1.8}});
    charge("PLG003", "P/2", {{"TRN_TYPE", "C"}});
    charge("PLG004", "P/3", {{"TRN_TYPE", "C"}, {"WDATE", d(11)}});
    charge("PLG005", "G/1", {{"TRN_TYPE", "C"}, {"PARTY_CD", "C2"}, {"DEALING_STATECD", "24"}});
    gst::TaxInvoiceOptions o{.repType = "PLEDGE"};
    const QString narr = "Brokerage Related Services-Penalty Charge(Pledge Charges)";
    EXPECT_EQ(invoices(o), (QStringList{"C1|P/1|" + narr + "|20|23.6", "C1|P/2|" + narr + "|10|11.8", "C2|G/1|" + narr + "|10|11.8",
                                        "C1|P/3|" + narr + "|10|11.8"}));
    o.clientFrom = "C2";
    o.clientTo = "C2";
    EXPECT_EQ(invoices(o), QStringList{"C2|G/1|" + narr + "|10|11.8"});
    o.clientTo.clear();  // a from-client without a to-client selects no client
    EXPECT_TRUE(invoices(o).isEmpty());
    o = {.repType = "PLEDGE", .dealingState = "27", .billNo = "P/1"};
    EXPECT_EQ(invoices(o), QStringList{"C1|P/1|" + narr + "|20|23.6"});
    o = {.from = d(11), .to = d(11), .repType = "PLEDGE"};
    EXPECT_EQ(invoices(o), QStringList{"C1|P/3|" + narr + "|10|11.8"});

    // The invoice record as the report prints it.
    {
        Result r = gst::taxInvoiceRows(s(), {.from = d(10), .to = d(10), .clientFrom = "C1", .clientTo = "C1", .repType = "PLEDGE", .billNo = "P/1"});
        ASSERT_TRUE(r.next());
        const Row& x = r.row();
        const QStringList got{x.text("REP_TYPE"), x.text("GSTREGNO"), x.text("ITAXNO"), x.text("GSTIN"), x.text("PANNO"), x.text("BR_ADD1"),
                              x.text("PAR_ADD3"), x.text("CGST"), x.text("IGST"), x.text("UTT"), x.text("DATEFR"), x.text("GSTNO")};
        EXPECT_EQ(got, (QStringList{"PLEDGE", "27AAAAA1111A1Z1", "AAAPA1111A", "27BRANCH", "AAACM1234M", "FORT", "PUNE 411001", "0.9",
                                    "1.8", "", "2024-06-10", "1"}));
    }
    const Report report = gst::taxInvoiceReport(s(), {.from = d(1), .to = d(30), .repType = "PLEDGE"});
    EXPECT_EQ(report.rows().size(), 4u);

    // One number under two prefixes on one day: two invoices, each on its own page.
    charge("OTH001", "M/1", {{"CBILLNO", "DP"}});
    charge("OTH002", "M/1", {{"CBILLNO", "AMC"}});
    const Report all = gst::taxInvoiceReport(s(), {.from = d(10), .to = d(10), .repType = "ALL"});
    ASSERT_EQ(all.rows().size(), 2u);
    const int invoice = all.fieldIndex("INVOICE");
    EXPECT_NE(all.rows()[0][invoice], all.rows()[1][invoice]);
}

TEST_P(TaxInvoices, UnderAllTwoPrefixesOfOneDescriptionAreOneInvoice)
{
    insertRow(db(), "SYSADM.PREFIX_MST", {{"PREFIX", "DPX"}, {"DES", "DP CHARGES"}});
    charge("OTH001", "M/1", {{"CBILLNO", "DP"}});
    charge("OTH002", "M/1", {{"CBILLNO", "DPX"}, {"GST_TAXABLE_AMT", 20.0}, {"P_CGST", 1.8}, {"P_SGST", 1.8}});
    charge("OTH003", "M/1", {{"CBILLNO", "AMC"}});
    charge("OTH004", "", {{"CBILLNO", "AMC"}, {"GSTBILLNO", QVariant()}});  // not numbered yet: no invoice
    EXPECT_EQ(invoices("ALL"), (QStringList{"C1|M/1|AMC CHARGES|10|11.8", "C1|M/1|DP CHARGES|30|35.4"}));
    EXPECT_EQ(invoices("AMC"), QStringList{"C1|M/1|AMC CHARGES|10|11.8"});
    // Each prefix on its own still takes its rows alone.
    EXPECT_EQ(invoices("DPX"), QStringList{"C1|M/1|DP CHARGES|20|23.6"});
    const Report all = gst::taxInvoiceReport(s(), {.from = d(10), .to = d(10), .repType = "ALL"});
    ASSERT_EQ(all.rows().size(), 2u);
    EXPECT_NEAR(all.rows()[1][all.fieldIndex("NET")].toDouble(), 35.4, 1e-9);
    // The files of one number per prefix keep the prefixes apart.
    QStringList perPrefix;
    Result r = gst::taxInvoiceRows(s(), {.from = d(10), .to = d(10), .repType = "ALL"}, true, true);
    while (r.next()) perPrefix << r.row().text("CBILLNO") + "|" + r.row().text("GROSS");
    EXPECT_EQ(perPrefix, (QStringList{"AMC|10", "DP|10", "DPX|20"}));
}

TAMVEX_ON_ENGINES(TaxInvoices);
