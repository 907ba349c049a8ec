// The securities holding ("STOCK") and value ("STK-VAL") files: holdings per day, demat
// accounts, shared PANs, exchange filters, firm rules and the golden file, on both engines.
#include "ClearingFixture.h"
#include "platform/io/WorkbookReader.h"

using namespace tamvex;
using namespace tamvex::test::clearing;

namespace {

class SecuritiesFiles : public ClearingTest {
protected:
    void SetUp() override
    {
        ClearingTest::SetUp();
        insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"CMID", "M12345"}});
        party("A1", {3}, {{"ITAXNO", "SHAREDPAN1"}});
        party("A2", {3}, {{"ITAXNO", "SHAREDPAN1"}});
        party("B1", {3}, {{"ITAXNO", QVariant()}, {"CPCODE", "CPB1"}});
        settlement("NG2024200", kDay1.addDays(-2));
        const QDate v = kDay1.addDays(-2);
        valued("S1", "EQ", 100, 50, v);
        db().exec("UPDATE SYSADM.SHAREMST SET SHARE_TYPENEW = 'EQN' WHERE SH_CODE = 'S1'");
        valued("S2", "MF", 10, 80, v);
        collateral("A1", "S1", kDay1, 10);
        collateral("A2", "S1", kDay1, 4, {{"SEGMENT", "CURRENCY"}});
        collateral("B1", "S2", kDay1, 5, {{"CLIENTCD", "PLG-TWO"}, {"TRXTYPE", "B"}});
        collateral("B1", "S2", kDay2, -8, {{"CLIENTCD", "PLG-TWO"}, {"TRXTYPE", "B"}});  // net negative: listed
        collateral("B1", "S1", kDay1, 3, {{"SEGMENT", "COMMODITY"}});                    // MCX
        insert("SYSADM.SUBCLIENT_FO", {{"CLIENTCD", "PLG-NSE"}, {"DPCODE", "IN300"}, {"DPACNO", "111"}});
        insert("SYSADM.SUBCLIENT_FO", {{"CLIENTCD", "PLG-NSE"}, {"DPCODE", "IN300"}, {"DPACNO", "222"}});
    }
    std::vector<QStringList> show(bool valued, const QString& exchange = "NSE", const QDate& from = kDay1, const QDate& to = kDay2)
    {
        return rowsOf(showSecurities(s(), boxes(exchange, from, to, valued ? finbank::FileType::StockValue : finbank::FileType::Stock),
                                     parameters, valued));
    }
};

TEST_P(SecuritiesFiles, HoldingFileRowsPerDayAndAccount)
{
    const auto rows = show(false);
    const auto row = [](const char* day, const char* account, const char* party, const char* pan, const char* ucc, const char* isin,
                        const char* type, const char* qty) {
        return QStringList{"M12345", "AAACM1234K", day, account, "CM COLL", QString("NAME OF ") + party, pan, ucc, "NA", isin, type, qty, "A"};
    };
    std::vector<QStringList> want;
    for (const char* day : {"12-08-2024", "13-08-2024"}) {
        const bool first = day[1] == '2';
        for (const char* party : {"A1", "A2"})
            for (const char* account : {"IN300111", "IN300222"})
                want.push_back(row(day, account, party, "SHAREDPAN1", party, "INES1", "EQN", party[1] == '1' ? "10" : "4"));
        want.push_back(row(day, "", "B1", "ABCDE1234F", "NA", "INES2", "MF", first ? "5" : "-3"));
    }
    EXPECT_EQ(rows, want);
    // Built twice: one set of holdings per day.
    show(false);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STK_EN_ZRV WHERE WDATE = :D", {{"D", kDay1}}).toInt(), 7);
}

TEST_P(SecuritiesFiles, ValueFileWithRateAndHaircut)
{
    const auto rows = show(true, "NSE", kDay2, kDay2);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].mid(6, 10), QStringList({"SHAREDPAN1", "NA", "NA", "INES1", "EQ", "10", "A", "100", "50", "500"}));
    EXPECT_EQ(rows[4].mid(9, 7), QStringList({"INES2", "MF", "-3", "A", "10", "80", "-24"}));
}

TEST_P(SecuritiesFiles, ExchangeFiltersCaptionsAndFirms)
{
    struct Case {
        const char* company;
        const char* exchange;
        bool valued;
        int rows;
        const char* firstId;
    };
    s().settings().setValue(kZarvoClearingMemberId, "ZID");
    const Case cases[] = {
        {"MERIDIAN", "MCX", false, 4, "M12345"},   // the commodity rows
        {"MERIDIAN", "NCDEX", true, 4, "M12345"},
        {"MERIDIAN", "BCOM", false, 0, nullptr},
        {"MERIDIAN", "BSE", false, 10, "M12345"},
        {"ZARVO", "NSE", false, 10, "ZID"},
        {"JAXMOR", "NSE", true, 2, "M12345"},       // the value file: participants only
        {"JAXMOR", "NSE", false, 10, "M12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.company) + " " + c.exchange);
        s().gCompanyName = c.company;
        const auto rows = show(c.valued, c.exchange);
        ASSERT_EQ(int(rows.size()), c.rows);
        if (c.firstId) {
            EXPECT_EQ(rows[0][0], c.firstId);
        }
    }
    EXPECT_EQ(securitiesCaptions(false, false)[5], "Trading member name");
    EXPECT_EQ(securitiesCaptions(true, false)[6], "Trading member/Custodian Participant PAN");
    EXPECT_EQ(securitiesCaptions(false, true).size(), 16);
    // Client box: the party's short code.
    FinBankRequest r = boxes("NSE", kDay1, kDay1, finbank::FileType::Stock);
    r.client = "B1";
    EXPECT_EQ(showSecurities(s(), r, parameters, false).rows.size(), 1u);
}

TEST_P(SecuritiesFiles, EmptyOrReversedPeriodShowsTheCaptionsAlone)
{
    EXPECT_TRUE(show(false, "NSE", kDay2, kDay1).empty());
    FinBankRequest r = boxes("NSE", kDay1, kDay1, finbank::FileType::Stock);
    r.fromText.clear();
    const LedgerFile f = showSecurities(s(), r, parameters, false);
    EXPECT_TRUE(f.rows.empty());
    EXPECT_EQ(f.captions.size(), 13);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STK_EN_ZRV").toInt(), 0);
}

TEST_P(SecuritiesFiles, GoldenFile)
{
    LedgerFile f = showSecurities(s(), boxes("NSE", kDay1, kDay2, finbank::FileType::Stock), parameters, false);
    expectGoldenGrid(f, "clearing_stock_nse.csv");
}

TEST_P(SecuritiesFiles, ZarvoExportsTheGridAsAWorkbook)
{
    s().gCompanyName = "ZARVO CAPITAL";
    s().settings().setValue(kZarvoClearingMemberId, "ZID");
    const FinBankRequest r = boxes("NSE", kDay1, kDay1, finbank::FileType::StockValue);
    LedgerFile f = *showClearingMemberFile(s(), finbank::chooseBuild(s(), r), r, parameters);
    ReportGrid grid;
    finbank::showInGrid(grid, f);
    const auto path = finbank::exportShown(s(), r, r, parameters, grid);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith("/AAACM1234K_Collat_STOCKVAL_12082024_01.xlsx")) << path->toStdString();
    const SheetCells cells = WorkbookReader(*path).sheet(0);
    EXPECT_EQ(cells.text(1, 14), "Rate");
    EXPECT_EQ(cells.text(2, 1), "ZID");
    EXPECT_EQ(cells.text(2, 3), "12-08-2024");
    EXPECT_EQ(cells.text(2, 16), "500");
    EXPECT_EQ(cells.lastRow(1), 6);
}

TAMVEX_ON_ENGINES(SecuritiesFiles);

}  // namespace
