// The bills of the bill tables: expiry bills, the NH/NE settlements' cash bills and the
// commodity daily bills, numbered per bill date, client and state and copied onto the ledger.
#include "gst/numbering/GstNumberingFixture.h"

namespace tamvex::test::gsttest {

class GstBillNumbering : public GstNumberingTest {
protected:
    void bill(const QString& table, const QString& client, const QDate& day, const QString& billNo, const Values& more = {})
    {
        insert(table, with({{"CLIENTID", client}, {"BDATE", day}, {"BILLNO", billNo}, {"DEALING_STATECD", "27"}, {"CGST", 1.0}},
                           more));
    }
    // Commodity mode: the owner is the commodity schema.
    void commodity()
    {
        s().gDbMode = "COM";
        s().USER = "COMM";
    }
};

// Four keys in January and one in February for one state; numbered bills, untaxed bills and
// other bill types are left alone; the ledger rows of a bill (and those booked for its client)
// take its number when their settlement maps to the bill's exchange.
TEST_P(GstBillNumbering, ExpiryBillsAcrossTheMonthAndOntoTheLedger)
{
    const QString fo = "SYSADM.FOBILL";
    bill(fo, "A", d(10, 1), "FEX1");
    bill(fo, "B", d(10, 1), "FEX2");
    bill(fo, "A", d(20, 1), "OPE3", {{"EXCHANGE", "NFO"}});
    bill(fo, "C", d(25, 1), "FEX4");
    bill(fo, "A", d(2, 2), "FEX5");
    bill(fo, "D", d(2, 2), "FEX6", {{"CGST", 0.0}});
    bill(fo, "E", d(2, 2), "FEX7", {{"GSTBILLNO", "OLD"}});
    bill(fo, "F", d(2, 2), "DLV8");
    post("A", d(10, 1), {{"BILLNO", "FEX1"}, {"SETTNO", "F"}});
    post("CGST01", d(10, 1), {{"BILLNO", "FEX1"}, {"SETTNO", "F"}, {"ETAX_CLIENT", "A"}});
    post("A", d(10, 1), {{"BILLNO", "FEX1"}, {"SETTNO", "X"}});  // BSE F&O: not the bill's exchange
    run(GstPostingType::ExpBill, d(1, 1), d(29, 2));
    EXPECT_EQ(billNumbers(fo), (QStringList{"F|DLV8|~|~", "A|FEX1|EX27JAN24/1|~", "B|FEX2|EX27JAN24/2|~", "C|FEX4|EX27JAN24/4|~",
                                            "A|FEX5|EX27FEB24/5|~", "D|FEX6|~|~", "E|FEX7|OLD|~", "A|OPE3|EX27JAN24/3|~"}));
    EXPECT_EQ(numbers(), (QStringList{"A|~|EX27JAN24/1|~", "CGST01|A|EX27JAN24/1|~", "A|~|~|~"}));
    // A second run leaves the numbered bills alone and numbers a new one after the last serial.
    bill(fo, "G", d(11, 1), "FEX9");
    run(GstPostingType::ExpBill, d(1, 1), d(29, 2));
    EXPECT_EQ(billNumbers(fo).mid(1, 2), (QStringList{"A|FEX1|EX27JAN24/1|~", "B|FEX2|EX27JAN24/2|~"}));
    EXPECT_TRUE(billNumbers(fo).contains("G|FEX9|EX27JAN24/6|~"));
}

// Currency expiry bills share the series and the number of the client's day.
TEST_P(GstBillNumbering, CurrencyExpiryBillsShareTheSeries)
{
    bill("SYSADM.FOBILL", "A", d(10, 1), "FEX1");
    bill("CURR.CUBILL", "A", d(10, 1), "DLYEXP1", {{"EXCHANGE", "NSE"}});
    bill("CURR.CUBILL", "B", d(10, 1), "OPTEXP2", {{"EXCHANGE", "NSE"}});
    post("A", d(10, 1), {{"BILLNO", "DLYEXP1"}, {"EXCHANGE", "NSE"}}, "CURR.PARTYTRN");
    run(GstPostingType::ExpBill, d(1, 1), d(31, 1), {}, false, true);
    EXPECT_EQ(billNumbers("SYSADM.FOBILL"), QStringList{"A|FEX1|EX27JAN24/1|~"});
    EXPECT_EQ(billNumbers("CURR.CUBILL"), (QStringList{"A|DLYEXP1|EX27JAN24/1|~", "B|OPTEXP2|EX27JAN24/2|~"}));
    EXPECT_EQ(numbers("CURR.PARTYTRN"), QStringList{"A|~|EX27JAN24/1|~"});
}

// NH/NE cash bills: the bill date filled from the settlement, negative tax numbered, an
// untaxed bill of a numbered client and day takes the number too, other settlements not.
TEST_P(GstBillNumbering, CashBillsOfTheNhSettlements)
{
    insert("SYSADM.SETTFILE", {{"SETTNO", "NH001"}, {"PERIODFROM", d(5)}});
    const auto cash = [&](const char* client, const char* sett, const char* billNo, const QVariant& day, const QVariant& tax) {
        insert("SYSADM.DELV100", {{"CLIENTCD", client}, {"SETTNO", sett}, {"BILLNO", billNo}, {"TDATE", day}, {"CGST", tax},
                                  {"DEALING_STATECD", "27"}});
    };
    cash("A", "NH001", "B1", {}, -2.0);
    cash("B", "NE002", "B2", d(6), 3.0);
    cash("B", "NE002", "B3", d(6), {});
    cash("C", "NZ003", "B4", d(6), 3.0);
    post("A", d(5), {{"BILLNO", "B1"}, {"SETTNO", "NH001"}});
    run(GstPostingType::NhSett, d(1), d(30));
    EXPECT_EQ(tableRows(db(), "SELECT BILLNO, TDATE, GSTBILLNO, GSTNO1 FROM SYSADM.DELV100 ORDER BY BILLNO"),
              (QStringList{"B1|2024-04-05|N27APR24/1|1", "B2|2024-04-06|N27APR24/2|2", "B3|2024-04-06|N27APR24/2|2",
                           "B4|2024-04-06|~|~"}));
    EXPECT_EQ(numbers(), QStringList{"A|~|N27APR24/1|~"});
}

// Commodity daily bills: the exchange in front of the number; a daily-bill run keeps the
// numbers the CL TRADE run gave and numbers the other bills; the contracts and the ledger take
// the number.
TEST_P(GstBillNumbering, CommodityDailyBillsPerExchange)
{
    commodity();
    const QString co = "COMM.COBILL";
    bill(co, "A", d(5), "DLYMTM1", {{"EXCHANGE", "NCDEX"}});
    bill(co, "B", d(5), "DLYMTM2", {{"EXCHANGE", "MCX"}});
    bill(co, "A", d(6), "DLY3", {{"EXCHANGE", "MCX"}});
    insert("COMM.COPARTYCONT", {{"PARTY_CD", "A"}, {"PDATE", d(5)}, {"EXCHANGE", "NCDEX"}});
    post("A", d(5), {{"BILLNO", "DLYMTM1"}, {"EXCHANGE", "NCDEX"}}, "COMM.PARTYTRN");
    // CL TRADE: one series per state whatever the exchange.
    run(GstPostingType::BillsClTrade, d(1), d(30));
    EXPECT_EQ(billNumbers(co), (QStringList{"A|DLY3|~|~", "A|DLYMTM1|CL27APR24/1|~", "B|DLYMTM2|CL27APR24/2|~"}));
    EXPECT_EQ(numbers("COMM.PARTYTRN"), QStringList{"A|~|CL27APR24/1|~"});
    run(GstPostingType::BillsCom, d(1), d(30));
    EXPECT_EQ(billNumbers(co), (QStringList{"A|DLY3|MC/27APR24/3|~", "A|DLYMTM1|CL27APR24/1|~", "B|DLYMTM2|CL27APR24/2|~"}));
    EXPECT_EQ(numbers("COMM.PARTYTRN"), QStringList{"A|~|CL27APR24/1|~"});
    EXPECT_EQ(tableRows(db(), "SELECT PARTY_CD, GSTBILLNO, GSTNO FROM COMM.COPARTYCONT"), QStringList{"A|CL27APR24/1|1"});
}

TEST_P(GstBillNumbering, NothingToNumberWritesNothing)
{
    bill("SYSADM.FOBILL", "A", d(10, 1), "FEX1");
    post("A", d(10, 1), {{"BILLNO", "FEX1"}, {"SETTNO", "F"}});
    for (GstPostingType t : {GstPostingType::ExpBill, GstPostingType::NhSett, GstPostingType::BillsClTrade}) run(t, d(1), d(30));
    EXPECT_EQ(billNumbers("SYSADM.FOBILL"), QStringList{"A|FEX1|~|~"});
    EXPECT_EQ(numbers(), QStringList{"A|~|~|~"});
}

TAMVEX_ON_ENGINES(GstBillNumbering);

}  // namespace tamvex::test::gsttest
