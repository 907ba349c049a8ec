// The invoice number rule, the prefix and bill condition of "Other" and "Separate", and their
// numbering of the ledger.
#include "core/screen/ScreenSupport.h"
#include "gst/numbering/GstInvoiceNumber.h"
#include "gst/numbering/GstNumberingFixture.h"

namespace tamvex::test::gsttest {

using gst::GstScheme;
using B = GstScheme::Bills;

TEST(GstInvoiceNumber, PrefixStateMonthAndSerial)
{
    EXPECT_EQ(gst::gstInvoiceNumber("DC", "27", QDate(2024, 4, 5), 5), "DC27APR24/5");
    EXPECT_EQ(gst::gstInvoiceNumber("INV", "", QDate(2025, 12, 31), 12), "INVDEC25/12");
    EXPECT_EQ(gst::gstInvoiceNumber("", "09", QDate(2030, 1, 1), 1), "09JAN30/1");
}

TEST(GstScheme, PrefixAndBillsFromTheOptionAndComboText)
{
    struct Case {
        GstPostingType type;
        const char* text;
        GstScheme before, after;
    };
    const GstScheme demat{B::Demat, "DC"};
    const Case cases[] = {
        {GstPostingType::Other, "OTH", {}, {B::Oth, "OTH"}},
        {GstPostingType::Other, "BRK", demat, {B::OthPrefix, "BRK"}},
        {GstPostingType::Other, "", {}, {B::OthPrefix, ""}},
        {GstPostingType::Separate, "DEMAT", {}, demat},
        {GstPostingType::Separate, "PENALTY(FO)", demat, {B::PenaltyFo, "PNL"}},
        {GstPostingType::Separate, "PENALTY(CURR)", {}, {B::PenaltyExch, "PND"}},
        {GstPostingType::Separate, "PENALTY(COM)", {}, {B::PenaltyExch, "PND"}},
        {GstPostingType::Separate, "OTH", demat, demat},  // outside its kinds: unchanged
        {GstPostingType::Separate, "", {}, {}},
        {GstPostingType::Combine, "DEMAT", demat, demat},
    };
    for (const Case& c : cases) {
        GstScheme s = c.before;
        gst::SCHEME(s, c.type, c.text);
        EXPECT_EQ(s, c.after) << c.text;
    }
}

class GstLedgerNumbering : public GstNumberingTest {};

TEST_P(GstLedgerNumbering, SqlNumberTextIsTheRule)
{
    const auto r = db().first(QStringLiteral("SELECT %1, %2 FROM SYSADM.PARA")
                                  .arg(gst::gstInvoiceNumberSql(":P", ":S", ":D", ":N"),
                                       gst::gstInvoiceNumberSql(":P", "NULL", ":D", ":N")),
                              {{"P", "DC"}, {"S", "27"}, {"D", QDate(2024, 4, 5)}, {"N", qint64(5)}});
    EXPECT_EQ(r->text(0), gst::gstInvoiceNumber("DC", "27", QDate(2024, 4, 5), 5));
    EXPECT_EQ(r->text(1), "DCAPR24/5");
}

// A month of "OTH" bills: per dealing state by date and party, a bill's tax rows share its
// number, a bill without taxable amount loses its number, other bills are left alone, and a
// second run gives the same numbers.
TEST_P(GstLedgerNumbering, OneMonthPerStateByDateAndParty)
{
    const Values oth{{"TRN_TYPE", "H"}, {"GST_TAXABLE_AMT", 100.0}, {"DEALING_STATECD", "27"}};
    post("A", d(2), with(oth, {{"BILLNO", "OTH/X/1"}}));
    post("IGST01", d(2), with(oth, {{"BILLNO", "OTH/X/1"}, {"ETAX_CLIENT", "A"}, {"GST_TAXABLE_AMT", {}}}));
    post("B", d(1), with(oth, {{"BILLNO", "OTH/X/2"}}));
    post("A", d(2), with(oth, {{"BILLNO", "OTH/X/3"}}));
    post("C", d(3), with(oth, {{"BILLNO", "OTH/Y/1"}, {"DEALING_STATECD", "29"}}));
    post("D", d(3), with(oth, {{"BILLNO", "OTH/Y/2"}, {"DEALING_STATECD", {}}}));
    post("E", d(3), with(oth, {{"BILLNO", "OTH/Y/3"}, {"GST_TAXABLE_AMT", 0.0}, {"GSTBILLNO", "OLD"}, {"GSTNO", 9}}));  // no bill: kept
    post("F", d(3), with(oth, {{"BILLNO", "DC-1"}, {"GSTBILLNO", "KEEP"}}));
    post("G", d(1, 5), with(oth, {{"BILLNO", "OTH/Z/1"}}));
    const QStringList want = {"A|~|OTH27APR24/2|2", "IGST01|A|OTH27APR24/2|2", "B|~|OTH27APR24/1|1", "A|~|OTH27APR24/3|3",
                              "C|~|OTH29APR24/1|1", "D|~|OTHAPR24/1|1",        "E|~|OLD|9",         "F|~|KEEP|~",
                              "G|~|~|~"};
    run(GstPostingType::Other, d(1), d(30), {B::Oth, "OTH"});
    EXPECT_EQ(numbers(), want);
    run(GstPostingType::Other, d(1), d(30), {B::Oth, "OTH"});
    EXPECT_EQ(numbers(), want);
}

// The serial runs on across a month change and starts again at 1 in April, the financial year.
TEST_P(GstLedgerNumbering, SerialRunsOnAcrossMonthsAndStartsAgainInAFinancialYear)
{
    const Values oth{{"TRN_TYPE", "H"}, {"GST_TAXABLE_AMT", 10.0}, {"DEALING_STATECD", "27"}};
    post("A", d(20, 2), with(oth, {{"BILLNO", "OTH/1"}}));
    post("A", d(20, 3), with(oth, {{"BILLNO", "OTH/2"}}));
    post("A", d(10, 4), with(oth, {{"BILLNO", "OTH/3"}}));
    post("A", d(10, 5), with(oth, {{"BILLNO", "OTH/4"}}));
    run(GstPostingType::Other, d(16, 2), d(15, 5), {B::Oth, "OTH"});
    EXPECT_EQ(numbers(), (QStringList{"A|~|OTH27FEB24/1|1", "A|~|OTH27MAR24/2|2", "A|~|OTH27APR24/1|1", "A|~|OTH27MAY24/2|2"}));
}

// Each kind numbers its own bills under its own prefix and leaves the others alone.
TEST_P(GstLedgerNumbering, EachKindNumbersItsBills)
{
    const Values row{{"GST_TAXABLE_AMT", 10.0}, {"DEALING_STATECD", "27"}};
    post("A", d(5), with(row, {{"BILLNO", "OTH/BRK/1"}, {"TRN_TYPE", "H"}}));
    post("A", d(5), with(row, {{"BILLNO", "OTH/AMC/1"}, {"TRN_TYPE", "H"}}));
    post("A", d(5), with(row, {{"BILLNO", "DC-5"}}));
    post("A", d(5), with(row, {{"BILLNO", "PEN/1"}, {"TRN_TYPE", "P"}}));
    post("A", d(5), with(row, {{"BILLNO", "PEN/2"}, {"TRN_TYPE", "P"}, {"EXCHANGE", "MCX"}}));
    struct Case {
        GstScheme scheme;
        QStringList want;  // GSTBILLNO of the five rows
    };
    const Case cases[] = {
        {{B::Oth, "OTH"}, {"OTH27APR24/2", "OTH27APR24/1", "~", "~", "~"}},
        {{B::OthPrefix, "BRK"}, {"BRK27APR24/1", "~", "~", "~", "~"}},
        {{B::OthPrefix, ""}, {"27APR24/2", "27APR24/1", "~", "~", "~"}},
        {{B::Demat, "DC"}, {"~", "~", "DC27APR24/1", "~", "~"}},
        {{B::PenaltyFo, "PNL"}, {"~", "~", "~", "PNL27APR24/1", "~"}},
        {{B::PenaltyExch, "PND"}, {"~", "~", "~", "~", "PND27APR24/1"}},
    };
    for (const Case& c : cases) {
        // Each case from a ledger and register that hold no number yet.
        db().exec("UPDATE SYSADM.PARTYTRN SET GSTBILLNO = NULL, GSTNO = NULL");
        if (TableExists(s(), "GST_INVOICE_NO")) {
            db().exec("DELETE FROM SYSADM.GST_INVOICE_NO");
            db().exec("DELETE FROM SYSADM.GST_INVOICE_SERIAL");
        }
        run(c.scheme.bills == B::Demat || c.scheme.prefix.startsWith('P') ? GstPostingType::Separate : GstPostingType::Other,
            d(1), d(30), c.scheme);
        EXPECT_EQ(tableRows(db(), "SELECT GSTBILLNO FROM SYSADM.PARTYTRN ORDER BY CONTROLNO"), c.want) << c.scheme.prefix.toStdString();
    }
}

TEST_P(GstLedgerNumbering, SeparateWithoutAKindIsRefusedAndChangesNothing)
{
    post("A", d(5), {{"BILLNO", "DC-5"}, {"GST_TAXABLE_AMT", 10.0}, {"GSTBILLNO", "KEEP"}});
    EXPECT_THROW(run(GstPostingType::Separate, d(1), d(30)), kit::Refusal);
    EXPECT_EQ(numbers(), QStringList{"A|~|KEEP|~"});
}

TAMVEX_ON_ENGINES(GstLedgerNumbering);

}  // namespace tamvex::test::gsttest
