// The statement pages against golden copies: the funds and securities pages of the
// capital market and of the commodity back office, for a client whose name and address
// carry markup characters and a character outside Windows-1252.
#include "StatementFixture.h"

namespace tamvex::test {
namespace {

class StatementPages : public StatementTest {
protected:
    // The client with a fund statement, a pending bill, a holding and a pending obligation.
    void clientA()
    {
        client("C001", "A & B <Pvt>",
               {{"SHORTNM", "UC001"}, {"ITAXNO", "AAAPB1234C"}, {"PAR_ADD1", "12, \"Shanti\" Nagar"}, {"PAR_ADD3", "Near ₹ Bank"},
                {"CITY", "MUMBAI"}, {"PINCODE", "400001"}, {"MOBILENOS", "9820000001"}, {"EMAILNO", "ab@x.in,cd@y.in"},
                {"DPCODE", "IN300999"}, {"DPACCOUNTNO", "10001111"}});
        posting("C001", day(2024, 3, 20), 500, 0, "JV0000001");
        posting("C001", day(2024, 4, 2), 0, 1000, "BRV0000003", {{"CHQNO", "445566"}, {"NARR", "RECEIVED, BY CHQ"}});
        posting("C001", day(2024, 4, 3), 250.5, 0, "DLV7-0304", {{"SETTNO", "NN2024003"}, {"SEGMENT", "NSE"}, {"NARR", "BILL"}});
        posting("C001", day(2024, 5, 2), 120, 0, "FDLY0502", {{"VALUE_DATE", day(2024, 4, 30)}, {"SEGMENT", "NFO"}});
    }
    // Its holding and pending obligation (capital market).
    void holdings()
    {
        add("SHAREMST", {{"SH_CODE", "S1"}, {"ISINCODE", "INE001A01011"}, {"SH_SYMBOL", "ALPHA"}});
        add("SETTFILE", {{"SETTNO", "NN2024003"}, {"PERIODFROM", day(2024, 4, 3)}, {"PAYINDATE", day(2024, 4, 4)},
                         {"PAYOUTDATE", day(2024, 4, 4)}, {"NSESETTNO", "2024003"}});
        add("SETTFILE", {{"SETTNO", "NN2024020"}, {"PERIODFROM", day(2024, 4, 29)}, {"PAYINDATE", day(2024, 5, 2)},
                         {"PAYOUTDATE", day(2024, 5, 2)}, {"NSESETTNO", "2024020"}});
        add("DEMATLGR", {{"CLIENTCD", "C001"}, {"SCRIPCD", "S1"}, {"DDATE", day(2024, 3, 1)}, {"CREDIT", 10.0}, {"TRXTYPE", "C"},
                         {"SETTNO", "NN2024001"}, {"SCROLLNO", "111"}, {"SCROLLDATE", day(2024, 3, 1)}});
        add("DEMATLGR", {{"CLIENTCD", "C001"}, {"SCRIPCD", "S1"}, {"DDATE", day(2024, 4, 4)}, {"DEBIT", 4.0}, {"TRXTYPE", "C"},
                         {"SETTNO", "NN2024003"}, {"SCROLLNO", "222"}, {"SCROLLDATE", day(2024, 4, 4)},
                         {"CLIENTDP", "IN300999"}, {"ACNO", "10001111"}});
        add("DEMATLGR", {{"CLIENTCD", "C001"}, {"SCRIPCD", "S1"}, {"DDATE", day(2024, 5, 2)}, {"DEBIT", 3.0}, {"TRXTYPE", "C"},
                         {"SETTNO", "NN2024020"}});
    }
    statements::StatementOptions options()
    {
        statements::StatementOptions o = april();
        o.accounts.nNpool = "NNPOOL";
        o.accounts.nCpool = "NCPOOL";
        return o;
    }
};

TEST_P(StatementPages, CapitalMarketPagesMatchTheirGoldenCopies)
{
    clientA();
    holdings();
    const auto result = run(options());
    EXPECT_EQ(result.clients, 1);
    expectGolden(QDir(capFolder()).filePath("Fin_30042024_C001.html"), "statements/Fin_30042024_C001.html");
    expectGolden(QDir(capFolder()).filePath("ROS_30042024_C001.html"), "statements/ROS_30042024_C001.html");
}

TEST_P(StatementPages, CommodityPagesMatchTheirGoldenCopies)
{
    commodity();
    clientA();
    add("PARTYMST_FIXES", {{"PARTY_CD", "C001"}, {"EXCHANGE", "MCX"}});
    posting("C001", day(2024, 4, 5), 0, 75, "JV0000009", {{"SEGMENT", "MCXCOM"}, {"NARR", "MARGIN, RETURNED"}});
    const auto result = run(options());
    EXPECT_EQ(result.clients, 1);
    const QString com = QDir(folder()).filePath("COM/30042024");
    expectGolden(QDir(com).filePath("Fin_30042024_C001_COM.html"), "statements/Fin_30042024_C001_COM.html");
    expectGolden(QDir(com).filePath("ROS_30042024_C001_COM.html"), "statements/ROS_30042024_C001_COM.html");
}

TAMVEX_ON_ENGINES(StatementPages);

}  // namespace
}  // namespace tamvex::test
