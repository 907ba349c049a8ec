// The client fund ledger file: opening lines, movement lines and their derived columns,
// the running balance, the client filters, the early pay-in, currency and commodity sets.
#include <QSet>

#include "ExportFixture.h"
#include "platform/db/Db.h"
#include "weekly/exports/FundLedger.h"

namespace tamvex::test {
namespace {

using exports::FundLedgerOptions;

class FundLedger : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        client("A01", "ASHA MEHTA", "AAAPM1234A", "UA01");
        client("A02", "BHARAT, SHAH", "BBBPS5678B");
        client("A03", "CHETAN RAO");
        client("A04", "DM-NSE CHARGES");
        client("A05", "DEEPA IYER", "DDDPI9012D", "UA05");
        // A01: a debit opening of 500 and four movements.
        entry("A01", day(2024, 3, 10), 700, 0, "DLV1-1003", "CM", "NSE", "NN2024060");
        entry("A01", day(2024, 3, 20), 0, 200, "JV0000001");
        entry("A01", day(2024, 4, 1), 100, 0, "JV0000012", {}, {}, {}, {}, "TRANSFER, TO MARGIN A/C");
        add("PARTYTRN", {{"PARTY_CD", "A01"}, {"WDATE", day(2024, 4, 2)}, {"VALUE_DATE", day(2024, 4, 2)},
                         {"CREDIT", 1000.0}, {"BILLNO", "BRV0000003"}, {"CHQNO", "445566"}, {"TRN_TYPE", "V"},
                         {"NARR", "RECEIVED BY CHQ"}});
        entry("A01", day(2024, 4, 3), 250.5, 0, "DLV7-0304", "CM", "NSE", "NG2024003", "P", "BILL NG2024003");
        entry("A01", day(2024, 4, 4), 0, 300, "MG001", "NSE", {}, {}, "M", "MARGIN RELEASED");
        // A02: a credit opening of 500 only.
        entry("A02", day(2024, 1, 5), 0, 500, "JV0000002");
        // A03: an opening that nets to zero and nothing in the period.
        entry("A03", day(2024, 2, 1), 100, 0, "JV0000003");
        entry("A03", day(2024, 2, 2), 0, 100, "JV0000004");
        // A04: left out by its name.
        entry("A04", day(2024, 4, 5), 0, 75, "JV0000005");
        // A05: payments and bills of other segments in the period only.
        entry("A05", day(2024, 4, 8), 2000, 0, "BPV0000009", "NFO", {}, {}, "V", "PAID");
        entry("A05", day(2024, 4, 9), 0, 40, "DLYM123", "MCX", {}, {}, "P", "COMMODITY BILL");
        entry("A05", day(2024, 4, 9), 10, 0, "JV0000013", "NSE-SX");
        entry("A05", day(2024, 4, 10), 5, 0, "FDLY44", "MCXCOM", "MCX");
        entry("A05", day(2024, 4, 30), 0, 1.25, "OPEX9", "BFO", "BFO");
        // Outside the period.
        entry("A05", day(2024, 5, 1), 999, 0, "JV0000099");
    }

    void entry(const QString& party, const QDate& d, double debit, double credit, const QString& billNo,
               const QString& segment = {}, const QString& exchange = {}, const QString& settNo = {},
               const QString& trnType = {}, const QString& narr = {}, const QString& schema = QStringLiteral("SYSADM"))
    {
        add("PARTYTRN",
            {{"PARTY_CD", party},
             {"WDATE", d},
             {"VALUE_DATE", d.addDays(1)},
             {"DEBIT", debit},
             {"CREDIT", credit},
             {"BILLNO", billNo},
             {"SEGMENT", segment},
             {"EXCHANGE", exchange},
             {"SETTNO", settNo},
             {"TRN_TYPE", trnType},
             {"NARR", narr}},
            schema);
    }

    FundLedgerOptions april()
    {
        FundLedgerOptions o;
        o.from = day(2024, 4, 1);
        o.to = day(2024, 4, 30);
        return o;
    }

    QStringList run(const FundLedgerOptions& o)
    {
        const QString file = exports::writeFundLedger(s(), o, folder());
        EXPECT_EQ(file, path("Client_Fund_Ledger.txt"));
        return utf16Lines(fileBytes(file));
    }
    // The lines of one client (field 2), each cut into its fields.
    static std::vector<QStringList> of(const QStringList& lines, const QString& code)
    {
        std::vector<QStringList> out;
        for (qsizetype i = 3; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(QLatin1Char(','));
            EXPECT_EQ(f.size(), 16) << lines[i].toStdString();
            if (f.value(1) == code) out.push_back(f);
        }
        return out;
    }
    static QSet<QString> clients(const QStringList& lines)
    {
        QSet<QString> out;
        for (qsizetype i = 3; i < lines.size(); ++i) out.insert(lines[i].section(QLatin1Char(','), 1, 1));
        return out;
    }
};

TEST_P(FundLedger, TheFileMatchesItsGoldenCopy)
{
    const QString file = exports::writeFundLedger(s(), april(), folder());
    expectGolden(file, QStringLiteral("Client_Fund_Ledger.txt"));
    const QStringList lines = utf16Lines(fileBytes(file));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "MERIDIAN STOCK BROKING PVT LTD");
    EXPECT_EQ(lines[1], "01042024 to 30042024");
}

TEST_P(FundLedger, OpeningLinesMovementsAndTheRunningBalance)
{
    const QStringList lines = run(april());
    const auto a01 = of(lines, "A01");
    ASSERT_EQ(a01.size(), 5u);
    // The opening line: the from date in both date columns, a debit shown as a negative number.
    EXPECT_EQ(a01[0], (QStringList{"UA01", "A01", "ASHA MEHTA", "AAAPM1234A", "01-04-2024", "01-04-2024", "NSE", "CM", "",
                                   "OP", "JV", "Opening Bal", "", "-500", "0", "-500"}));
    // A journal voucher goes under Voucher No; the narration's comma becomes a blank.
    EXPECT_EQ(a01[1][9], "");
    EXPECT_EQ(a01[1][12], "JV0000012");
    EXPECT_EQ(a01[1][11], "TRANSFER  TO MARGIN A/C");
    EXPECT_EQ(a01[1][15], "-600");
    // A bank receipt shows its cheque number; dates: value date, then ledger date.
    EXPECT_EQ(a01[2][4], "02-04-2024");
    EXPECT_EQ(a01[2][9], "445566");
    EXPECT_EQ(a01[2][10], "Receipt");
    EXPECT_EQ(a01[2][15], "400");
    // A delivery bill keeps its settlement number.
    EXPECT_EQ(a01[3][8], "NG2024003");
    EXPECT_EQ(a01[3][10], "Bill");
    EXPECT_EQ(a01[3][4], "04-04-2024");
    EXPECT_EQ(a01[3][5], "03-04-2024");
    EXPECT_EQ(a01[3][13], "250.5");
    EXPECT_EQ(a01[3][15], "149.5");
    // A margin entry of segment NSE is the capital-market margin.
    EXPECT_EQ(a01[4][9], "CAPMARG");
    EXPECT_EQ(a01[4][10], "Margin");
    EXPECT_EQ(a01[4][8], "");
    EXPECT_EQ(a01[4][15], "449.5");

    // A credit opening; a name with a comma loses it; no short name gives the code.
    const auto a02 = of(lines, "A02");
    ASSERT_EQ(a02.size(), 1u);
    EXPECT_EQ(a02[0][0], "A02");
    EXPECT_EQ(a02[0][2], "BHARAT  SHAH");
    EXPECT_EQ(a02[0].mid(13), (QStringList{"0", "500", "500"}));

    // A zero opening without movements, and a "DM-" account, are not there.
    EXPECT_FALSE(clients(lines).contains("A03"));
    EXPECT_FALSE(clients(lines).contains("A04"));

    const auto a05 = of(lines, "A05");
    ASSERT_EQ(a05.size(), 5u);  // no opening line, nothing after the period
    EXPECT_EQ(a05[0].mid(6, 5), (QStringList{"NSE", "FO", "", "BPV0000009", "Payment"}));
    EXPECT_EQ(a05[0][15], "-2000");
    EXPECT_EQ(a05[1].mid(6, 5), (QStringList{"MCX", "CM", "", "DLYM123", "Bill"}));
    EXPECT_EQ(a05[2].mid(6, 2), (QStringList{"NSE", "CDS"}));
    EXPECT_EQ(a05[3].mid(6, 5), (QStringList{"MCX", "COM", "", "FDLY44", "Bill"}));
    EXPECT_EQ(a05[4].mid(6, 5), (QStringList{"BFO", "FO", "", "OPEX9", "Bill"}));
    EXPECT_EQ(a05[4][15], "-1973.75");
}

TEST_P(FundLedger, ClientFilters)
{
    db().exec("INSERT INTO SYSADM.SETTLEMENT_LIST (CODE) VALUES ('A02')");
    db().exec("INSERT INTO SYSADM.ACGROUP (GROUPID, CLIENTCD) VALUES ('FAM1', 'A05')");
    db().exec("UPDATE SYSADM.PARTYMST SET GROUPLEVEL1 = 'HNI' WHERE PAR_CODE = 'A01'");
    struct Case {
        const char* what;
        std::function<void(FundLedgerOptions&)> set;
        QSet<QString> expected;
    };
    const std::vector<Case> cases = {
        {"none", [](FundLedgerOptions&) {}, {"A01", "A02", "A05"}},
        {"range", [](FundLedgerOptions& o) { o.codeFrom = "A02", o.codeTo = "A09"; }, {"A02", "A05"}},
        {"range without its end", [](FundLedgerOptions& o) { o.codeFrom = "A01"; }, {}},
        {"group", [](FundLedgerOptions& o) { o.group = "HNI"; }, {"A01"}},
        {"settlement list", [](FundLedgerOptions& o) { o.settlementList = true; }, {"A02"}},
        {"account group", [](FundLedgerOptions& o) { o.acGroup = "FAM1"; }, {"A05"}},
        {"list with a blank after the comma", [](FundLedgerOptions& o) { o.codes = "A01, A02"; }, {"A01"}},
        {"list", [](FundLedgerOptions& o) { o.codes = "A05,A02"; }, {"A02", "A05"}},
        {"ignored", [](FundLedgerOptions& o) { o.ignoreCodes = "A01,,A05"; }, {"A02"}},
    };
    for (const Case& c : cases) {
        FundLedgerOptions o = april();
        c.set(o);
        if (c.expected.isEmpty()) {
            // No ledger line: no file.
            QFile::remove(path("Client_Fund_Ledger.txt"));
            EXPECT_EQ(exports::writeFundLedger(s(), o, folder()), QString()) << c.what;
            EXPECT_FALSE(QFile::exists(path("Client_Fund_Ledger.txt"))) << c.what;
            continue;
        }
        const QStringList lines = run(o);
        EXPECT_EQ(clients(lines), c.expected) << c.what;
    }
}

TEST_P(FundLedger, IgnoreMarginDropsMarginRowsFromMovementsAndOpenings)
{
    entry("A02", day(2024, 3, 1), 0, 80, "MG000", "NFO", {}, {}, "M");
    FundLedgerOptions o = april();
    o.ignoreMargin = true;
    const QStringList lines = run(o);
    const auto a01 = of(lines, "A01");
    ASSERT_EQ(a01.size(), 4u);
    EXPECT_NE(a01.back()[9], "CAPMARG");
    const auto a02 = of(lines, "A02");
    ASSERT_EQ(a02.size(), 1u);
    EXPECT_EQ(a02[0][15], "500");
}

TEST_P(FundLedger, EarlyPayinAccountsJoinTheClientsBalance)
{
    entry("E-A01", day(2024, 3, 1), 0, 120, "JV0000020");
    entry("E-A01", day(2024, 4, 2), 20, 0, "DLV9-0204", "CM", {}, "NN2024001", "P");
    FundLedgerOptions o = april();
    const QSet<QString> without = clients(run(o));
    o.includeEpi = true;
    const QStringList lines = run(o);
    EXPECT_EQ(clients(lines), without);
    const auto a01 = of(lines, "A01");
    ASSERT_EQ(a01.size(), 7u);
    EXPECT_EQ(a01[0].mid(11), (QStringList{"Opening Bal", "", "-500", "0", "-500"}));
    EXPECT_EQ(a01[1].mid(11), (QStringList{"Opening Bal", "", "0", "120", "-380"}));
    // The early pay-in account's movement follows its date under the client's codes.
    EXPECT_EQ(a01[4][9], "DLV9-0204");
    EXPECT_EQ(a01[4][8], "NN2024001");
    EXPECT_EQ(a01.back()[15], "549.5");
}

TEST_P(FundLedger, CurrencyLedgerRowsAddTheirOwnLines)
{
    entry("A01", day(2024, 3, 5), 0, 50, "JV0000030", {}, {}, {}, {}, {}, "CURR");
    entry("A01", day(2024, 4, 15), 5, 0, "DLV3-1504", "NSE", "NSE", "NC2024001", "M", {}, "CURR");
    s().gCurrLink = "CURR";
    s().gCurrDbUser = "CURR";
    const auto a01 = of(run(april()), "A01");
    ASSERT_EQ(a01.size(), 7u);
    EXPECT_EQ(a01[1][14], "50");
    EXPECT_EQ(a01[1][15], "-450");
    // In the currency set a DLV bill is a journal voucher and margin is never CAPMARG.
    EXPECT_EQ(a01[6][9], "DLV3-1504");
    EXPECT_EQ(a01[6][10], "Margin");
    EXPECT_EQ(a01[6][15], "494.5");

    // A link that does not exist fails the run and leaves the earlier file.
    const QByteArray before = fileBytes(path("Client_Fund_Ledger.txt"));
    s().gCurrLink = "NOLINK";
    EXPECT_THROW(exports::writeFundLedger(s(), april(), folder()), DbError);
    EXPECT_EQ(fileBytes(path("Client_Fund_Ledger.txt")), before);
}

TEST_P(FundLedger, CommodityLedgerSwapsTheDateColumnsAndOpensPerExchange)
{
    client("A01", "ASHA MEHTA", {}, {}, "Sundry Debtors/Creditors", "COMM");
    entry("A01", day(2024, 3, 1), 100, 0, "DLY1", "MCX", "MCX", {}, {}, {}, "COMM");
    entry("A01", day(2024, 3, 2), 0, 30, "DLY2", "NCDEX", "NCDEX", {}, {}, {}, "COMM");
    entry("A01", day(2024, 4, 3), 0, 10, "DLY3", "MCX", "MCX", {}, {}, {}, "COMM");
    FundLedgerOptions o = april();
    o.commodity = true;
    const auto a01 = of(run(o), "A01");
    ASSERT_EQ(a01.size(), 3u);
    EXPECT_EQ(a01[0].mid(6, 2), (QStringList{"MCX", "COM"}));
    EXPECT_EQ(a01[0][15], "-100");
    EXPECT_EQ(a01[1].mid(6, 2), (QStringList{"NCDEX", "COM"}));
    EXPECT_EQ(a01[1][15], "-70");
    EXPECT_EQ(a01[2][4], "03-04-2024");  // the ledger date first
    EXPECT_EQ(a01[2][5], "04-04-2024");
    EXPECT_EQ(a01[2][7], "COM");
    EXPECT_EQ(a01[2][15], "-60");
}

TEST_P(FundLedger, VanduReadsTheExchangeFromTheSegment)
{
    s().gCompanyName = "VANDU SECURITIES";
    const auto a05 = of(run(april()), "A05");
    ASSERT_EQ(a05.size(), 5u);
    EXPECT_EQ(a05[1][6], "MSEI");
    EXPECT_EQ(a05[3][6], "MSEI");  // the row's own exchange is not read
    EXPECT_EQ(a05[4][6], "BSE");
}

TAMVEX_ON_ENGINES(FundLedger);

}  // namespace
}  // namespace tamvex::test
