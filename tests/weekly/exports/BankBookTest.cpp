// The bank book files: the opening row, the period rows in order with their client
// columns, the running balance, the purpose labels, the two headings, and the loop over
// the bank accounts.
#include <QDir>

#include "ExportFixture.h"
#include "weekly/exports/BankBook.h"

namespace tamvex::test {
namespace {

using exports::BankBookOptions;

TEST(BankBookPurpose, FirstRuleThatHoldsGivesTheLabel)
{
    struct Case {
        const char* voucher;
        const char* level3;
        const char* groupCode;
        const char* purpose;
    };
    const Case cases[] = {
        {"OP", "SETTLEMENT", "Sundry", "Opening-Balance"},
        {"OPX1", "", "", "Opening-Balance"},
        {"BPV1", "SETTLEMENT", "Sundry", "Settlement-Payment"},
        {"JV1", "CLIENT", "", "Inter-Client-Bank"},
        {"BRV1", "BUSINESS", "Sundry", "Own-A/c"},
        {"BPV1", "FDR", "Sundry", "FDR-Created"},
        {"BRV1", "FDR", "Sundry", "FDR-Released"},
        {"JV1", "FDR", "Sundry", "Others"},
        {"BPV1", "", "Sundry Debtors/Creditors", "Payment-Client"},
        {"BRV1", "", "Sun Clients", "Receipt-Client"},
        {"BRV1", "", "SUNDRY", "Others"},
        {"JV1", "", "Sundry", "Others"},
        {"", "", "", "Others"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exports::bankBookPurpose(c.voucher, c.level3, c.groupCode), c.purpose)
            << c.voucher << " " << c.level3 << " " << c.groupCode;
}

class BankBook : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        bank("HDFCCLT", "HDFC BANK, CLIENT A/C", "50200012345678", "Bank Accounts");
        bank("ICICICLT", "ICICI BANK CLIENT A/C", "000405012345", "Bank Accounts");
        bank("OLDBANK", "OLD BANK A/C", "999", "Bank Accounts - Old");
        add("PARTYMST", {{"PAR_CODE", "C001"}, {"PAR_NAME", "ASHA, MEHTA"}, {"SHORTNM", "UC001"}, {"ITAXNO", "AAAPM1234A"},
                         {"BANKACNO1", "1234567890"}, {"GROUPCODE", "Sundry Debtors/Creditors"}});
        add("PARTYMST", {{"PAR_CODE", "C002"}, {"PAR_NAME", "NSE SETTLEMENT A/C"}, {"GROUPLEVEL3", "SETTLEMENT"}});
        add("PARTYMST", {{"PAR_CODE", "C003"}, {"PAR_NAME", "FDR WITH HDFC"}, {"GROUPLEVEL3", "FDR"}});
        add("PARTYMST", {{"PAR_CODE", "C004"}, {"PAR_NAME", "KIRAN JOSHI"}, {"ITAXNO", "KKKPJ4444K"},
                         {"GROUPCODE", "Sundry Debtors/Creditors"}});
        // Before the period: money in 10000, out 2500.
        entry("HDFCCLT", day(2024, 3, 1), 10000, 0, "BRV0000001", "C001");
        entry("HDFCCLT", day(2024, 3, 15), 0, 2500, "BPV0000002", "C001");
        // The period.
        add("PARTYTRN", {{"PARTY_CD", "HDFCCLT"}, {"WDATE", day(2024, 4, 1)}, {"VALUE_DATE", day(2024, 4, 1)},
                         {"REALDATE", day(2024, 4, 2)}, {"DEBIT", 5000.0}, {"CREDIT", 0.0}, {"BILLNO", "BRV0000010"},
                         {"ETAX_CLIENT", "C001"}, {"CHQNO", "111222"}, {"NARR", "RECEIVED, WITH THANKS"},
                         {"SETTNO", "NG2024001"}});
        entry("HDFCCLT", day(2024, 4, 1), 0, 1000, "BPV0000011", {});
        entry("HDFCCLT", day(2024, 4, 2), 0, 3000, "BPV0000012", "C003");
        entry("HDFCCLT", day(2024, 4, 3), 200, 0, "BRV0000013", "C002");
        entry("HDFCCLT", day(2024, 4, 4), 50, 0, "JV0000014", "C999");
        add("PARTYTRN", {{"PARTY_CD", "HDFCCLT"}, {"WDATE", day(2024, 4, 5)}, {"CREDIT", 700.0}, {"BILLNO", "BPV0000015"},
                         {"ETAX_CLIENT", "C004"}});
        entry("HDFCCLT", day(2024, 5, 2), 0, 1, "BPV0000016", "C001");  // after the period
        // ICICICLT: the first entry inside the period.
        entry("ICICICLT", day(2024, 4, 10), 0, 400.75, "BPV0000020", "C001");
        entry("OLDBANK", day(2024, 4, 10), 0, 1, "BPV0000021", "C001");
    }
    void bank(const QString& code, const QString& name, const QString& acNo, const QString& group)
    {
        add("PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", name}, {"BANKACNO1", acNo}, {"GROUPLEVEL1", group}});
    }
    void entry(const QString& bank, const QDate& d, double debit, double credit, const QString& billNo, const QString& client)
    {
        add("PARTYTRN", {{"PARTY_CD", bank}, {"WDATE", d}, {"VALUE_DATE", d}, {"REALDATE", d.addDays(1)}, {"DEBIT", debit},
                         {"CREDIT", credit}, {"BILLNO", billNo}, {"ETAX_CLIENT", client}, {"NARR", "BANK ENTRY"}});
    }
    BankBookOptions april(bool reporting = false)
    {
        BankBookOptions o;
        o.from = day(2024, 4, 1);
        o.to = day(2024, 4, 30);
        o.reportingHeading = reporting;
        return o;
    }
    QStringList run(const QString& code, const BankBookOptions& o)
    {
        const QString file = exports::writeBankBook(s(), code, o, folder());
        EXPECT_EQ(file, path("Bank_Book_" + code + ".txt"));
        return utf16Lines(fileBytes(file));
    }
};

TEST_P(BankBook, TheReportingFileMatchesItsGoldenCopy)
{
    expectGolden(exports::writeBankBook(s(), "HDFCCLT", april(true), folder()), "Bank_Book_HDFCCLT.txt");
}

TEST_P(BankBook, RowsBalanceAndPurposes)
{
    const QStringList lines = run("HDFCCLT", april(true));
    ASSERT_EQ(lines.size(), 6 + 7);
    EXPECT_EQ(lines[0], "MemberName :MERIDIAN STOCK BROKING PVT LTD");
    EXPECT_EQ(lines[1], "Period :01042024 to 30042024");
    EXPECT_EQ(lines[2], "Account Name and Number :HDFC BANK, CLIENT A/C-50200012345678");
    EXPECT_EQ(lines[3], "Account Type and Exchange : Client - NSE");
    EXPECT_EQ(lines[4], "Segment Type : Client CM");
    std::vector<QStringList> rows;
    for (qsizetype i = 6; i < lines.size(); ++i) {
        rows.push_back(lines[i].split(QLatin1Char(',')));
        EXPECT_EQ(rows.back().size(), 15) << lines[i].toStdString();
    }
    EXPECT_EQ(rows[0], (QStringList{"01-04-2024", "01-04-2024", "", "", "", "", "", "Opening", "OP", "N", "", "0", "7500",
                                    "7500", "Opening-Balance"}));
    // Within a date the entry with a client comes before the one without.
    EXPECT_EQ(rows[1], (QStringList{"01-04-2024", "02-04-2024", "ASHA  MEHTA", "1234567890", "UC001", "C001", "AAAPM1234A",
                                    "RECEIVED  WITH THANKS", "BRV0000010", "NG2024001", "111222", "0", "5000", "12500",
                                    "Receipt-Client"}));
    EXPECT_EQ(rows[2].mid(2, 5), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rows[2].mid(11), (QStringList{"1000", "0", "11500", "Others"}));
    EXPECT_EQ(rows[3].mid(11), (QStringList{"3000", "0", "8500", "FDR-Created"}));
    EXPECT_EQ(rows[4].mid(11), (QStringList{"0", "200", "8700", "Settlement-Payment"}));
    // A client code without a master row leaves the client columns empty.
    EXPECT_EQ(rows[5][5], "C999");
    EXPECT_EQ(rows[5].mid(2, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(rows[5][14], "Others");
    // An empty debit counts as 0; no short name shows the code.
    EXPECT_EQ(rows[6][4], "C004");
    EXPECT_EQ(rows[6][1], "");  // no realisation date
    EXPECT_EQ(rows[6].mid(11), (QStringList{"700", "0", "8050", "Payment-Client"}));
}

TEST_P(BankBook, OneLineHeadingNoOpeningAndTheKavroValueDate)
{
    const QStringList lines = run("ICICICLT", april());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "MERIDIAN STOCK BROKING PVT LTD,01042024 to 30042024,ICICI BANK CLIENT A/C-000405012345,Client CM");
    EXPECT_EQ(lines[1].split(QLatin1Char(',')).mid(11), (QStringList{"400.75", "0", "-400.75", "Payment-Client"}));
    EXPECT_EQ(lines[1].section(QLatin1Char(','), 1, 1), "11-04-2024");
    s().gCompanyName = "KAVRO CAPITAL";
    EXPECT_EQ(run("ICICICLT", april())[1].section(QLatin1Char(','), 1, 1), "10-04-2024");

    // A zero opening still gives its row; an account of another group has no row: no file.
    entry("ICICICLT", day(2024, 3, 1), 5, 5, "JV1", {});
    EXPECT_EQ(run("ICICICLT", april())[1].split(QLatin1Char(',')).mid(11), (QStringList{"0", "0", "0", "Opening-Balance"}));
    EXPECT_EQ(exports::writeBankBook(s(), "OLDBANK", april(), folder()), QString());
    EXPECT_FALSE(QFile::exists(path("Bank_Book_OLDBANK.txt")));
}

TEST_P(BankBook, TheLoopWritesEveryAccountAndNamesTheOnesThatFailed)
{
    EXPECT_EQ(exports::bankBookAccounts(s(), {}), (QStringList{"HDFCCLT", "ICICICLT"}));
    EXPECT_EQ(exports::bankBookAccounts(s(), "ICICICLT"), QStringList{"ICICICLT"});
    EXPECT_TRUE(exports::bankBookAccounts(s(), "OLDBANK").isEmpty());

    // A folder where the file should be: that account fails, the other is written.
    ASSERT_TRUE(QDir(folder()).mkpath("Bank_Book_ICICICLT.txt"));
    const auto result = exports::writeBankBooks(s(), {"HDFCCLT", "ICICICLT"}, april(), folder());
    EXPECT_EQ(result.written, QStringList{path("Bank_Book_HDFCCLT.txt")});
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures[0].startsWith("ICICICLT: ")) << result.failures[0].toStdString();
}

TAMVEX_ON_ENGINES(BankBook);

}  // namespace
}  // namespace tamvex::test
