// The cash collateral file: file rows per exchange and firm, own collateral and pro rows,
// custodial participants, the history and the golden file, on both engines.
#include "ClearingFixture.h"

using namespace tamvex;
using namespace tamvex::test::clearing;

namespace {

class CashFile : public ClearingTest {
protected:
    void SetUp() override
    {
        ClearingTest::SetUp();
        insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"CMID", "M12345"}});
        party("A1", {1, 3}, {{"PAR_NAME", "ALPHA, TRADERS"}, {"ITAXNO", QVariant()}});
        party("OWN", {3});
        party("CL", {3}, {{"ACSTATUS", "Closed"}});
        party("NOU", {3}, {{"SHORTNM", QVariant()}});
        posting("A1", kDay1, 1500, "NFO");
        posting("A1", kDay1, 200.5, "NSE");
        posting("OWN", kDay1, 900, "NFO");
        posting("CL", kDay1, 10, "NFO");
        posting("NOU", kDay1, 20, "NFO");
        deposit("SYSADM", "A1", "BG", "NFO", 400, kDay1, kDay3);
        ensureParaOptions(s());
        db().exec("UPDATE SYSADM.PARA SET FO_TM_PRO = 'OWN,X9'");
        ownCollateral("OWN", "FO", kDay1, 100, 10, 5);
        ownCollateral("OWN", "FO", kDay1, 50);  // a second row of the day: summed, never multiplying the cash
        cpMaster("CP1", "FO", kDay1, "CUSTODIAN ONE");
    }
    std::vector<QStringList> show(const FinBankRequest& r)
    {
        const auto file = showCashCollateral(s(), r, parameters);
        EXPECT_TRUE(file.has_value());
        return file ? cellsOf(*file) : std::vector<QStringList>();
    }
};

TEST_P(CashFile, NseRowsWithOwnCollateralProRowsAndParticipants)
{
    s().gCmId = "LEFT";
    s().gMemberId = "ME";
    const auto rows = show(boxes("NSE", kDay1, kDay1));
    std::vector<QStringList> want = {
        {"M12345", "AAACM1234K", "12-08-2024", "A1", "ALPHA  TRADERS", "ABCDE1234F", "C", "FO", "1500 ", "400", "0", "0", "0", "0",
         "0", "0", "", "", "", "A"},
        {"M12345", "AAACM1234K", "12-08-2024", "CP1", "CUSTODIAN ONE", "CPPANCP1", "C", "FO", "0 ", "0", "0", "0", "0", "0", "0", "0",
         "", "", "", "A"},
        {"M12345", "AAACM1234K", "12-08-2024", "OWN", "NAME OF OWN", "PANOWN", "C", "FO", "750 ", "-5", "-10", "0", "0", "0", "0",
         "0", "", "", "", "A"},
        {"M12345", "AAACM1234K", "12-08-2024", "OWN", "NAME OF OWN", "PANOWN", "P", "FO", "150 ", "5", "10", "0", "0", "0", "0", "0",
         "", "", "", "A"},
    };
    EXPECT_EQ(rows, want);
    // The run's clearing-member id is its own.
    EXPECT_EQ(s().gCmId, "LEFT");
    EXPECT_EQ(s().gMemberId, "ME");

    // BSE: the cash-market rows only, with the NSE captions replaced.
    const auto bse = showCashCollateral(s(), boxes("BSE", kDay1, kDay1), parameters);
    ASSERT_TRUE(bse);
    ASSERT_EQ(bse->rows.size(), 1u);
    EXPECT_EQ(bse->cells(0).mid(3, 6), QStringList({"A1", "ALPHA  TRADERS", "ABCDE1234F", "C", "CM", "200.5 "}));
    EXPECT_EQ(bse->captions[3], "Trading Member Code/CPCODE ");
    EXPECT_EQ(bse->captions.size(), 20);
}

// The week's rows are summed per party before the names are joined: a participant's row
// keeps its own keys, listed once however often the master names it, and one whose keys are
// all a party's row's adds nothing to that row and is not listed apart.
TEST_P(CashFile, ParticipantsOncePerKeyAndWithinTheirPartysRow)
{
    party("TW", {3}, {{"PAR_NAME", "TWIN"}, {"ITAXNO", "CPPANTW"}});
    posting("TW", kDay1, 70, "NFO");
    cpMaster("TW", "FO", kDay1, "TWIN ");           // the party's keys: within its row
    cpMaster("A1", "CD", kDay1, "ALPHA TRADING");   // a party's code, another name: a row of its own
    cpMaster("CP1", "FO", kDay1, "CUSTODIAN ONE");  // named twice on the master: once
    QStringList rows;
    for (const QStringList& row : show(boxes("NSE", kDay1, kDay1))) rows << row.mid(3, 6).join('|');
    EXPECT_EQ(rows, QStringList({"A1|ALPHA TRADING|CPPANA1|C|CD|0 ", "A1|ALPHA  TRADERS|ABCDE1234F|C|FO|1500 ",
                                 "CP1|CUSTODIAN ONE|CPPANCP1|C|FO|0 ", "OWN|NAME OF OWN|PANOWN|C|FO|750 ",
                                 "OWN|NAME OF OWN|PANOWN|P|FO|150 ", "TW|TWIN|CPPANTW|C|FO|70 "}));
}

TEST_P(CashFile, ClientBoxAndFirmProfiles)
{
    struct Case {
        const char* company;
        const char* exchange;
        const char* client;
        QStringList codes;  // column 4 of the rows of the first day
    };
    db().exec("UPDATE SYSADM.PARTYMST SET CPCODE = 'CPA' WHERE PAR_CODE = 'A1'");
    party("NZ", {3}, {{"CPCODE", "CPN"}});
    posting("NZ", kDay1, 5, "NFO");
    const Case cases[] = {
        {"MERIDIAN", "NSE", "A1", {"A1"}},
        {"MERIDIAN", "NSE", "ZZ", {}},
        {"ILVAR BROKING", "NSE", "", {"CPA", "CPA", "CPN"}},  // the parties with a participant code, any segment
        {"JAXMOR", "NSE", "", {"CPN"}},                       // codes beginning "N"
        {"ILVAR BROKING", "NSE", "NOU", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        s().gCompanyName = c.company;
        FinBankRequest r = boxes(c.exchange, kDay1, kDay1);
        r.client = c.client;
        QStringList codes;
        for (const QStringList& row : show(r)) codes << row[3];
        EXPECT_EQ(codes, c.codes);
    }
    // Ilvar lists a party without a short code under its party code.
    s().gCompanyName = "ILVAR BROKING";
    db().exec("UPDATE SYSADM.PARTYMST SET CPCODE = 'CPU' WHERE PAR_CODE = 'NOU'");
    bool found = false;
    for (const QStringList& row : show(boxes("NSE", kDay1, kDay1))) found = found || (row[3] == "CPU" && row[8] == "20 ");
    EXPECT_TRUE(found);
}

TEST_P(CashFile, ZarvoIdsBySegmentAndExchange)
{
    s().gCompanyName = "ZARVO CAPITAL";
    s().settings().setValue(kZarvoClearingMemberId, "ZFO");
    s().settings().setValue(kZarvoCashClearingMemberId, "ZCM");
    s().settings().setValue(kZarvoBcomClearingMemberId, "ZBC");
    party("B2", {22});
    posting("B2", kDay1, 60, "BCOM");
    insert("SYSADM.TMMASTER", {{"TMID", "TMB2"}, {"CLIENTID", "B2"}, {"EXCHANGE", "BCOM"}});
    const auto nse = show(boxes("NSE", kDay1, kDay1));
    ASSERT_FALSE(nse.empty());
    EXPECT_EQ(nse[0][0], "ZFO");
    EXPECT_EQ(show(boxes("BSE", kDay1, kDay1))[0][0], "ZCM");
    const auto bcom = show(boxes("BCOM", kDay1, kDay1));
    ASSERT_EQ(bcom.size(), 1u);
    EXPECT_EQ(bcom[0].mid(0, 8), QStringList({"ZBC", "AAACM1234K", "12-08-2024", "TMB2", "NAME OF B2", "PANB2", "C", "CO"}));
}

TEST_P(CashFile, HistoryKeepsOneGenerationAndTheCommodityRows)
{
    ensureCollateralTables(s());
    insert("SYSADM.VEVEVED_WEEKLY", {{"PAR_CODE", "M1"}, {"WDATE", kDay2}, {"EXCH", "MCX"}, {"BAL", 5}});
    insert("SYSADM.VEVEVED_WEEKLY", {{"PAR_CODE", "OLD"}, {"WDATE", kDay2}, {"EXCH", "FO"}, {"BAL", 5}});
    show(boxes());
    show(boxes());
    const auto count = [&](const char* where) {
        return db().scalar(QString("SELECT COUNT(*) FROM SYSADM.VEVEVED_WEEKLY WHERE %1").arg(where)).toInt();
    };
    EXPECT_EQ(count("PAR_CODE = 'M1'"), 1);
    EXPECT_EQ(count("PAR_CODE = 'OLD'"), 0);
    EXPECT_EQ(count("PAR_CODE = 'A1' AND EXCH = 'FO' AND ACTYPE = 'C'"), 3);
    // A period without days: nothing staged, no history removed, the captions alone.
    const auto empty = showCashCollateral(s(), boxes("NSE", kDay3, kDay1), parameters);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rows.empty());
    EXPECT_EQ(count("1 = 1"), 1 + 5 + 4 + 4);
    // TM_MAST: the trading-member map of the back office's members.
    insert("SYSADM.TMMASTER", {{"TMID", "T1"}, {"CLIENTID", "A1"}, {"EXCHANGE", "NFO"}});
    insert("SYSADM.TMMASTER", {{"TMID", "T2"}, {"CLIENTID", "A1"}, {"EXCHANGE", "B"}, {"UCCODE", "U"}});
    show(boxes("NSE", kDay1, kDay1));
    EXPECT_EQ(db().scalar("SELECT CONCAT(TMID, EXCHANGE) FROM SYSADM.TM_MAST").toString(), "T1FO");
}

TEST_P(CashFile, EmptyDateIsRefused)
{
    FinBankRequest r = boxes();
    r.toText.clear();
    r.to = {};
    EXPECT_FALSE(showCashCollateral(s(), r, parameters));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
}

TEST_P(CashFile, GoldenFile)
{
    party("C2", {1, 3, 13}, {{"PAR_NAME", "CHARLIE SECURITIES"}});
    posting("C2", kDay2, -250.75, "NFO");
    settlement("NG2024100", kDay1.addDays(-1));
    valued("S1", "MF", 12.5, 80, kDay1.addDays(-1));
    collateral("C2", "S1", kDay1, 100);
    const auto file = showCashCollateral(s(), boxes("NSE", kDay1, kDay2), parameters);
    ASSERT_TRUE(file);
    expectGoldenGrid(*file, "cash_collateral_nse.csv");
}

TAMVEX_ON_ENGINES(CashFile);

}  // namespace
