// Charge postings without a bill: the CEQ charges of NZ/BZ settlements, the F&O and currency
// customer charges, and the NINT settlements.
#include "gst/numbering/GstNumberingFixture.h"

namespace tamvex::test::gsttest {

class GstChargeNumbering : public GstNumberingTest {};

// Every CEQ client row its own number, the rows booked for it by control number, a
// self-booked row numbered as a client row; other bills and exchange rows left alone.
TEST_P(GstChargeNumbering, CeqRowsOfNzSettlements)
{
    const Values ceq{{"BILLNO", "CEQ"}, {"SETTNO", "NZ001"}, {"DEALING_STATECD", "27"}};
    post("A", d(5), ceq);
    post("A", d(5), ceq);
    post("SGST01", d(5), with(ceq, {{"ETAX_CLIENT", "A"}, {"CONTROLNO", 2}}));
    post("B", d(6), with(ceq, {{"ETAX_CLIENT", "B"}, {"SETTNO", "BZ002"}}));
    post("C", d(6), with(ceq, {{"BILLNO", "CEQX"}, {"GSTBILLNO", "KEEP"}}));
    post("C", d(6), with(ceq, {{"EXCHANGE", "NSE"}, {"GSTBILLNO", "KEEP"}}));
    post("CGST01", d(6), with(ceq, {{"ETAX_CLIENT", "X"}, {"GSTBILLNO", "OLD"}}));  // no key of X: keeps its number
    run(GstPostingType::NzSett, d(1), d(30));
    EXPECT_EQ(numbers(), (QStringList{"A|~|Z27APR24/1|1", "A|~|Z27APR24/2|2", "SGST01|A|Z27APR24/2|2", "B|~|Z27APR24/3|3",
                                      "C|~|KEEP|~", "C|~|KEEP|~", "CGST01|X|OLD|~"}));
}

// An F&O charge and a currency charge of one client and day share one number.
TEST_P(GstChargeNumbering, FoAndCurrencyCustomerChargesShareTheNumber)
{
    const Values fo{{"TRN_TYPE", "C"}, {"SCRIPCD", "F&O"}, {"DEALING_STATECD", "27"}};
    const Values cds{{"TRN_TYPE", "C"}, {"SCRIPCD", "CDS"}, {"DEALING_STATECD", "27"}};
    post("A", d(5), fo);
    post("CGST01", d(5), with(fo, {{"ETAX_CLIENT", "A"}}));
    post("C", d(5), with(fo, {{"ETAX_CLIENT", "C"}}));                            // self-booked
    post("IGST01", d(5), with(fo, {{"ETAX_CLIENT", "Z"}, {"GSTBILLNO", "OLD"}}));  // no key of Z: kept
    post("A", d(5), with(fo, {{"BILLNO", "FOB1"}, {"GSTBILLNO", "KEEP"}}));       // a billed charge
    post("A", d(5), cds, "CURR.PARTYTRN");
    post("B", d(5), cds, "CURR.PARTYTRN");
    run(GstPostingType::FoCurrCust, d(1), d(30), {}, false, true);
    EXPECT_EQ(numbers(), (QStringList{"A|~|FZ27APR24/1|1", "CGST01|A|FZ27APR24/1|1", "C|~|FZ27APR24/3|3", "IGST01|Z|OLD|~",
                                      "A|~|KEEP|~"}));
    EXPECT_EQ(numbers("CURR.PARTYTRN"), (QStringList{"A|~|FZ27APR24/1|1", "B|~|FZ27APR24/2|2"}));
}

// The keys come from the tax-account rows alone: a client's own row of a day without tax rows,
// and a client without tax rows, keep the numbers they carry (a number given is never taken away).
TEST_P(GstChargeNumbering, NintKeysFromTaxRows)
{
    const Values nint{{"SETTNO", "NINT01"}, {"DEALING_STATECD", "27"}};
    post("CGST01", d(5), with(nint, {{"ETAX_CLIENT", "A"}}));
    post("A", d(5), nint);
    post("A", d(6), with(nint, {{"GSTBILLNO", "OLD"}}));
    post("E", d(6), with(nint, {{"GSTBILLNO", "KEEP"}}));
    post("CGST01", d(7), with(nint, {{"ETAX_CLIENT", "B"}}), "CURR.PARTYTRN");
    post("B", d(7), nint, "CURR.PARTYTRN");
    run(GstPostingType::Nint, d(1), d(30), {}, false, true);
    EXPECT_EQ(numbers(), (QStringList{"CGST01|A|NINT27APR24/1|1", "A|~|NINT27APR24/1|1", "A|~|OLD|~", "E|~|KEEP|~"}));
    EXPECT_EQ(numbers("CURR.PARTYTRN"), (QStringList{"CGST01|B|NINT27APR24/2|2", "B|~|NINT27APR24/2|2"}));
    run(GstPostingType::Nint, d(1), d(30));  // without the link only the main ledger
    EXPECT_EQ(numbers("CURR.PARTYTRN"), (QStringList{"CGST01|B|NINT27APR24/2|2", "B|~|NINT27APR24/2|2"}));
    EXPECT_EQ(numbers().first(), "CGST01|A|NINT27APR24/1|1");
}

TAMVEX_ON_ENGINES(GstChargeNumbering);

}  // namespace tamvex::test::gsttest
