// "Update Maincode" on both engines, and the grid layouts of every exchange.
#include "FundsFixture.h"
#include "weekly/funds_securities/balance/BalanceDates.h"
#include "weekly/funds_securities/upload/FundsText.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/Maincode.h"

using namespace tamvex;
using namespace tamvex::test::funds;

namespace {

class FundsMaincode : public FundsTest {
protected:
    QString maincodeOf(const char* table, const QString& account)
    {
        return db().scalar(QString("SELECT MAX(MAINCODE) FROM SYSADM.%1 WHERE CLIENTCD = :C").arg(table), {{"C", account}}).toString();
    }
};

}  // namespace

TEST_P(FundsMaincode, MarginThenCollateralCodesOnceAndUnambiguously)
{
    client("A", {{"MGNCODE", "GA"}, {"COLLCODE", "KA"}});
    client("B", {{"COLLCODE", "GA"}});   // B's collateral code is A's margin code
    client("C", {{"MGNCODE", "GX"}});
    client("D", {{"MGNCODE", "GX"}});   // a margin code of two clients
    client("E", {{"COLLCODE", "GX"}});  // and E's collateral code
    for (const char* account : {"GA", "KA", "GX", "ZZ"}) {
        insert("SYSADM.DEMATLGR", {{"CLIENTCD", account}, {"DDATE", kAsOn}});
        insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", account}, {"TRXDATE", kAsOn}});
    }
    const fundsec::MaincodeResult r = fundsec::updateMaincode(s());
    EXPECT_EQ(r.rowsMapped, 4);
    EXPECT_EQ(r.ambiguous, QStringList{"GX (margin)"});
    for (const char* table : {"DEMATLGR", "SECURITYDEPOSIT"}) {
        EXPECT_EQ(maincodeOf(table, "GA"), "A") << table;
        EXPECT_EQ(maincodeOf(table, "KA"), "A") << table;
        EXPECT_EQ(maincodeOf(table, "GX"), "") << table;
        EXPECT_EQ(maincodeOf(table, "ZZ"), "") << table;
    }

    // A second run changes no mapped row, even after the margin code moved to another client.
    db().exec("UPDATE SYSADM.PARTYMST SET MGNCODE = NULL WHERE PAR_CODE = 'A'");
    db().exec("UPDATE SYSADM.PARTYMST SET MGNCODE = 'GA' WHERE PAR_CODE = 'B'");
    insert("SYSADM.DEMATLGR", {{"CLIENTCD", "GA"}, {"DDATE", kAsOn.addDays(1)}});
    EXPECT_EQ(fundsec::updateMaincode(s()).rowsMapped, 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE CLIENTCD = 'GA' AND MAINCODE = 'A'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE CLIENTCD = 'GA' AND MAINCODE = 'B'").toInt(), 1);
}

TEST_P(FundsMaincode, RateDateAndPeriodStart)
{
    for (const QDate& d : {QDate(2024, 8, 14), QDate(2024, 8, 16)}) insert("SYSADM.FOMARGIN", {{"WDATE", d}, {"CLIENTCD", "A"}});
    EXPECT_EQ(fundsec::rateDateFor(s(), QDate(2024, 8, 15)), QDate(2024, 8, 14));
    EXPECT_EQ(fundsec::rateDateFor(s(), QDate(2024, 8, 1)), QDate(2024, 8, 1));
    EXPECT_EQ(fundsec::periodStartFor(QDate(2024, 8, 15)), QDate(2023, 8, 15));
    EXPECT_EQ(fundsec::periodStartFor(QDate(2024, 2, 29)), QDate(2023, 2, 28));
}

TAMVEX_ON_ENGINES(FundsMaincode);

// The layouts: columns, heading rows, a heading cell and the formats of a column.
TEST(BalanceLayouts, EveryExchange)
{
    struct LayoutCase {
        const char* mode;
        const char* exchange;
        bool ncom;
        int cols, fixedRows, rows, headingRow;
        int col;
        const char* heading;
        const char* format6;
    };
    const LayoutCase cases[] = {
        {"CAP", "NSE", false, 14, 3, 3, 2, 13, "Last balance settlement date", "0.00"},
        {"CAP", "NSE", true, 17, 3, 3, 2, 16, "Last balance settlement date", "0.00"},
        {"CAP", "BSE", false, 15, 1, 2, 0, 14, "Action", "0.00"},
        {"CAP", "BSE", true, 18, 1, 2, 0, 17, "Action", "0.00"},
        {"CAP", "MCX", false, 15, 1, 2, 0, 4, "Mobile No", "0.00"},
        {"COM", "MCX", false, 15, 2, 2, 1, 4, "Fund Balance(MCX)", "0"},
        {"CAP", "MCXCOM", true, 15, 2, 2, 1, 14, "Last balance settlement date", "0"},
        {"CAP", "NMCE", false, 15, 2, 2, 1, 5, "Net across Exchanges (Rs.) *", "0"},
        {"COM", "NCDEX", false, 15, 1, 1, 0, 2, "Unique Client Code", "0"},
        {"CAP", "ICEX", false, 16, 1, 1, 0, 15, "Last balance settlement date(dd/mm/yyyy)", "0"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.exchange);
        const fundsec::GridSheet g = fundsec::balanceLayout(c.mode, c.exchange, c.ncom);
        EXPECT_EQ(g.cols, c.cols);
        EXPECT_EQ(g.fixedRows, c.fixedRows);
        EXPECT_EQ(g.rowCount(), c.rows);
        EXPECT_EQ(g.headingRow, c.headingRow);
        EXPECT_EQ(g.text(c.headingRow, c.col), c.heading);
        QString format6;
        for (const auto& [col, f] : g.formats)
            if (col == 6) format6 = f;
        EXPECT_EQ(format6, c.format6);
    }
    const fundsec::GridSheet nse = fundsec::balanceLayout("CAP", "NSE", true);
    EXPECT_EQ(nse.text(0, 3), "No.of records - (Numeric)");
    EXPECT_EQ(nse.text(1, 6), "End of day Fund Balances   ");
    EXPECT_EQ(nse.text(1, 13), "");
    EXPECT_EQ(nse.text(1, 16), "(DD-MMM-YY)");
    EXPECT_EQ(fundsec::balanceLayout("CAP", "BSE", false).text(0, 4), "Email Id");
    EXPECT_EQ(fundsec::balanceLayout("CAP", "BSE", false).text(1, 13), "(DD-MMM-YY)");
    EXPECT_EQ(fundsec::balanceLayout("CAP", "MCXCOM", false).text(0, 4), QString("End of day ") + QChar(0xA0) + "Fund Balances");

    struct IsinLayoutCase {
        const char* mode;
        const char* exchange;
        int cols, fixedRows;
        const char* last;
    };
    for (const IsinLayoutCase& c : {IsinLayoutCase{"CAP", "NSE", 7, 1, "Funds Raised from Pledging ISIN wise(Rs.)"},
                                    IsinLayoutCase{"CAP", "BSE", 8, 1, "Action"},
                                    IsinLayoutCase{"CAP", "MCX", 9, 1, "Funds Raised from Pledging ISIN wise(Rs.)"},
                                    IsinLayoutCase{"CAP", "MCXCOM", 9, 1, "Funds Raised-Securities (Rs.)*"},
                                    IsinLayoutCase{"COM", "MCX", 9, 2, "Funds Raised-Securities (Rs.)*"},
                                    IsinLayoutCase{"COM", "NCDEX", 9, 1, "Funds raised from pledging of securities (Rs.)"},
                                    IsinLayoutCase{"CAP", "ICEX", 11, 1, "Last Balance Settlement date(dd/MM/yyyy)"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.exchange);
        const fundsec::GridSheet g = fundsec::isinLayout(c.mode, c.exchange);
        EXPECT_EQ(g.cols, c.cols);
        EXPECT_EQ(g.fixedRows, c.fixedRows);
        EXPECT_EQ(g.text(g.fixedRows - 1, g.cols - 1), c.last);
    }
    EXPECT_EQ(fundsec::isinLayout("COM", "MCX").text(0, 5), "End of day securities balance");
}

TEST(FundsTexts, AmountsAndDates)
{
    const std::pair<double, const char*> amounts[] = {{1500.5, "1500.50"}, {-250, "-250.00"},   {0, "0.00"},
                                                      {-0.004, "0.00"},    {2.675, "2.68"},     {0.125, "0.13"},
                                                      {-0.125, "-0.13"},   {200.25, "200.25"},  {12345678901.99, "12345678901.99"},
                                                      {-0.01, "-0.01"}};
    for (const auto& [value, text] : amounts) EXPECT_EQ(fundsec::amountText(value), text) << value;
    EXPECT_EQ(fundsec::dayMonYy(QDate(2024, 8, 5)), "05-AUG-24");
    EXPECT_EQ(fundsec::dayMonYy(QDate(1900, 1, 1)), "01-JAN-00");
    EXPECT_EQ(fundsec::dayMonthYear(QDate(2024, 8, 5), '/'), "05/08/2024");
}
