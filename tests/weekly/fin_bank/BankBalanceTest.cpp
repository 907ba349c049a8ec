// The bank balance files: the accounts and balances of the saved supervision lines, the
// captions and account types of each exchange, one date or six days, on both engines.
#include <QDir>
#include <QFile>

#include "FinBankFixture.h"

using namespace tamvex;
using namespace tamvex::test::finbank;

namespace {

class FinBankBankFiles : public FinBankTest {
protected:
    void SetUp() override
    {
        FinBankTest::SetUp();
        bank("B1", "Bank Accounts", "CLIENT", {{"BANKACNO1", "1111"}, {"IFSCCODE", "HDFC0000001"}, {"GROUPLEVEL3_DESC", "1"},
                                                {"GRP3MCX_DESC", "Client"}, {"GRP3NCDEX_DESC", "1"}});
        bank("B2", "Bank Accounts", "SETTLEMENT", {{"BANKACNO1", "2222"}, {"GRP3BSE_DESC", "Settlement A/c"}});
        bank("B3", "Other Accounts", "CLIENT", {{"BANKACNO1", "3333"}});
        bank("B4", "Bank Accounts", "BUSINESS", {{"BANKACNO1", "1111"}});
        trial(kDay1, "CLIENT", "B1", -2500.75);
        trial(kDay1, "CLIENT", "B1", -100);
        trial(kDay3, "CLIENT", "B1", 1200);
        trial(kDay2, "SETTLEMENT", "B2", -10);
        trial(QDate(2024, 8, 17), "BUSINESS", "B4", -40);  // the sixth day
        trial(QDate(2024, 8, 18), "BUSINESS", "B4", -99);  // after it
        trial(kDay1, "CLIENT", "B3", -5);                  // not a bank account
        trial(kDay1, "Bank Group", "B2", -7);              // no class
        trial(kDay1, "COL-CC", "B2", -8);
        trial(kDay1, "CLIENT", "#", -9);
    }
    void bank(const QString& code, const QString& group, const QString& cls, const Values& more)
    {
        Values v = {{"PAR_CODE", code}, {"PAR_NAME", "BANK " + code}, {"GROUPLEVEL1", group}, {"GROUPLEVEL3", cls}};
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM.PARTYMST", v);
    }
    static FinBankRequest bankRequest(const QString& exchange, bool sixDays)
    {
        FinBankRequest r = period(sixDays ? kDay3 : kDay1, exchange);
        r.fileType = FileType::BankBook;
        return r;
    }
};

TEST_P(FinBankBankFiles, FilesOfEachExchange)
{
    struct Case {
        const char* exchange;
        bool sixDays;
        const char* golden;
        bool replaces;  // the file name of an earlier case
    };
    // NSE and BSE name their files alike: the second replaces the first only when the user agrees.
    const Case cases[] = {{"NSE", true, "bank_six_days_nse.csv", false}, {"BSE", true, "bank_six_days_bse.csv", true},
                          {"NCDEX", false, "bank_one_date_ncdex.csv", false}, {"ICEX", false, "bank_one_date_icex.csv", false}};
    insert("SYSADM.PARA", {{"EXCHANGE", "NCDEX"}, {"NSETRDID", "00123"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exchange);
        const FinBankRequest r = bankRequest(c.exchange, c.sixDays);
        auto f = showBankBalances(s(), r, c.sixDays);
        ASSERT_TRUE(f);
        ui().clearShown();
        if (c.replaces) ui().answer(Answer::Yes);
        expectExported(*f, r, c.golden);
        EXPECT_EQ(ui().questions.size(), c.replaces ? 1u : 0u);
    }

    // Answered "No", the earlier file stays as it was.
    const FinBankRequest nse = bankRequest("NSE", true);
    auto f = showBankBalances(s(), nse, true);
    ASSERT_TRUE(f);
    ReportGrid grid;
    showInGrid(grid, *f);
    ui().answer(Answer::No);
    EXPECT_FALSE(exportShown(s(), nse, nse, parameters, grid).has_value());
    expectGolden(QDir(s().programFolder()).filePath("AAACM1234K_BA_14082024.csv"), "bank_six_days_bse.csv");
}

TEST_P(FinBankBankFiles, McxCaptionsAndWorkbook)
{
    const FinBankRequest r = bankRequest("MCX", true);
    auto f = showBankBalances(s(), r, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->captions.mid(2), (QStringList{"Purpose of Account(Own/Client/Settlement/Any Other)*(shall be in form of drop down)",
                                               "12 Aug 2024", "13 Aug 2024", "14 Aug 2024", "15 Aug 2024", "16 Aug 2024",
                                               "17 Aug 2024"}));
    EXPECT_EQ(rowsOf(*f)[0], (QStringList{"1111", "HDFC0000001", "Client", "2600.75", "0", "-1200", "0", "0", "0"}));
    ReportGrid grid;
    showInGrid(grid, *f);
    const auto path = exportShown(s(), r, r, parameters, grid);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith("/AAACM1234K_BA_14082024.xlsx")) << path->toStdString();
}

TEST_P(FinBankBankFiles, NoSavedLines)
{
    db().exec("DELETE FROM SYSADM.TRIAL_LIST");
    auto f = showBankBalances(s(), bankRequest("NSE", false), false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->captions, (QStringList{"Bank Account No.", "IFSC", "Bank AccounT Type", "12-08-2024"}));
    EXPECT_TRUE(f->rows.empty());
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankBankFiles);
