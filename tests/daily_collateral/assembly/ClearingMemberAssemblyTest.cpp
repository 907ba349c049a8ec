// The clearing member's report rows: the worked example on both screens and both runs, the
// party maps, the bank payments of "B" settlements, the CP master, the period, and the
// submitted report of the "New" run; on both engines.
#include "daily_collateral/assembly/AssemblyFixture.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::Amounts;
using tamvex::test::AssemblyDbTest;

class ClearingMemberAssembly : public AssemblyDbTest {
protected:
    void SetUp() override
    {
        AssemblyDbTest::SetUp();
        s().gCompanyName = "ZARVO CLEARING";
        s().gComDbUser = "COMM";
    }
    // T clears FO through the firm (the owner's TMMASTER, NFO).
    void tradingMember(const QString& party, const QString& tmid, const QString& exchange = "NFO", const QString& pan = {})
    {
        if (!db().first("SELECT 1 FROM SYSADM.PARTYMST WHERE PAR_CODE = :P", {{"P", party}}))
            client(party, {{"ITAXNO", pan.isEmpty() ? "PAN" + party : pan}});
        put("TMMASTER", {{"TMID", tmid}, {"CLIENTID", party}, {"EXCHANGE", exchange}});
    }
    // The worked example: T's own collateral in FO and its client K's pledge under K1.
    void workedExample()
    {
        tradingMember("T", "TM01");
        staged("EN_ZRV", "FO", "T", 5000);
        staged("EN_T_ZRV", "FO", "T", 2000);
        staged("EN_BG_ZRV", "FO", "T", 3000);
        staged("EN_FDR_ZRV", "FO", "T", 1000);
        put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "T"}, {"DEBIT", 400}, {"SETTNO", "F"}});
        approved("FO", "S1", "CASH");
        put("EN_PR_ZRV", {{"WDATE", day}, {"EXCH", "FO"}, {"CODE", "T"}, {"TRADING_CODE", "K1"}, {"ACTYPE", "C"}, {"SCRIPCD", "S1"},
                          {"PVALUE", 800}, {"RVALUE", 300}});
    }
    CalcInputs run(ReportScreen screen, bool isNew)
    {
        CalcInputs in = inputs(screen);
        in.newBox = isNew;
        return in;
    }
    Amounts rowAmounts(const QString& par, const QString& exch, const QString& actype, const OwnTable& t = daily::kEnDailyRep)
    {
        return nonZero(amounts(t, par, exch, actype));
    }
};

TEST_P(ClearingMemberAssembly, WorkedExampleOnBothScreensAndRuns)
{
    workedExample();
    struct Case {
        ReportScreen screen;
        bool isNew;
        Amounts own;
        const char* a52;
    };
    const Amounts standard{{10, 7000}, {11, 7000}, {12, 7400}, {13, 3000}, {14, 1000}, {30, 7000}, {31, 3000},
                           {32, 1000}, {39, 3000}, {40, 1000}, {46, 7000}, {59, 3000}};
    const Amounts fresh{{10, 5000}, {11, 5000}, {12, 5400}, {13, 3000}, {14, 1000}, {19, 2000}, {30, 5000},
                        {31, 3000}, {32, 1000}, {37, 2000}, {38, 5000}, {39, 3000}, {40, 1000}, {45, 2000}};
    const Amounts plain51{{10, 7000}, {11, 7000}, {12, 7400}, {13, 3000}, {14, 1000}, {30, 7000}, {31, 3000},
                          {32, 1000}, {38, 5000}, {39, 3000}, {40, 1000}, {45, 2000}};
    for (const Case& c : {Case{ReportScreen::Daily65, false, standard, "NA"}, Case{ReportScreen::Daily65, true, fresh, "0"},
                          Case{ReportScreen::Daily51, false, plain51, nullptr}, Case{ReportScreen::Daily51, true, fresh, nullptr}}) {
        SCOPED_TRACE(std::string(c.screen == ReportScreen::Daily65 ? "65" : "51") + (c.isNew ? " New" : ""));
        if (c.screen == ReportScreen::Daily51) s().gCompanyName = "XAN1 CLEARING";
        calcOk(run(c.screen, c.isNew));
        EXPECT_EQ(keys(kEnDailyRep), (QStringList{"T FO C", "T FO P"}));
        EXPECT_EQ(rowAmounts("T", "FO", "P"), c.own);
        EXPECT_EQ(rowAmounts("T", "FO", "C"), (Amounts{{15, 800}, {33, 800}, {41, 500}, {49, 300}}));
        const auto own = db().first("SELECT * FROM SYSADM.EN_DAILY_REP WHERE ACTYPE = 'P'");
        EXPECT_EQ(own->text("TMPAN"), "PANT");
        EXPECT_TRUE(own->isNull("UCC_CODE"));
        EXPECT_TRUE(own->isNull("CMPAN"));
        EXPECT_EQ(own->text("PAR_NAME"), " Client T ");
        EXPECT_EQ(own->text("A52"), c.a52 ? QString(c.a52) : QString());
        EXPECT_EQ(db().first("SELECT UCC_CODE FROM SYSADM.EN_DAILY_REP WHERE ACTYPE = 'C'")->text(0), "K1");
        // The "New" run also writes the submitted report for the date.
        EXPECT_EQ(keys(kEnDailyReport), (c.isNew ? QStringList{"T FO C", "T FO P"} : QStringList{}));
        db().exec("DELETE FROM SYSADM.EN_DAILY_REPORT");
    }
}

TEST_P(ClearingMemberAssembly, PartyMaps)
{
    tradingMember("T", "TM01");
    put("PARTYMST", {{"PAR_CODE", "T2"}, {"SHORTNM", "T2S"}, {"GROUPLEVEL1", "Sundry"}, {"ITAXNO", "PANT2"}});
    put("TMMASTER", {{"TMID", "TM02"}, {"CLIENTID", "T2"}, {"EXCHANGE", "NFO"}});
    put("TMMASTER", {{"TMID", "TM02"}, {"CLIENTID", "T2"}, {"EXCHANGE", "NFO"}});  // the same row twice counts once
    client("C", {{"SHORTNM", "CS"}});                                                // a custodial participant in FO
    client("CX", {{"SHORTNM", "CXS"}, {"ACSTATUS", "Closed"}});
    client("CP", {{"SHORTNM", "CPS"}});                                              // one of the firm's own codes
    client("CN", {{"SHORTNM", "CNS"}});
    for (const char* p : {"T", "T2", "C", "CX", "CP"}) staged("EN_ZRV", "FO", p, 100);
    staged("EN_ZRV", "NCOM", "CN", 10);  // the standard run maps the short names to NCOM too
    put("EN_CP_ZRV", {{"WDATE", day}, {"EXCH", "FO"}, {"CODE", "CP9"}, {"NAME", "Custodian"}, {"PAN", "PANCP9"}});
    CalcInputs in = run(ReportScreen::Daily65, false);
    in.proClient = "CP";
    calcOk(in);
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"C FO C", "CN NCOM C", "CP9 FO C", "T FO P", "T2 FO P"}));
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "T2", "FO", "P").at(11), 100);
    const auto cp = reportRow(kEnDailyRep, "C", "FO");
    EXPECT_EQ(cp->text("CPCODE"), "CS");
    EXPECT_EQ(cp->text("CPPAN"), "PANC");
    EXPECT_TRUE(cp->isNull("TMPAN"));
    const auto master = reportRow(kEnDailyRep, "CP9", "FO");
    EXPECT_EQ(master->text("PAR_NAME"), "Custodian");
    EXPECT_EQ(master->text("CPPAN"), "PANCP9");
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "CP9", "FO")), Amounts{});
    EXPECT_EQ(master->text("A64"), "NA");

    // The "New" run: no NCOM short names, no CP master rows.
    in.newBox = true;
    calcOk(in);
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"C FO C", "T FO P", "T2 FO P"}));

    // A party with two codes at the clearing corporation in a segment stops Calc, named.
    put("TMMASTER", {{"TMID", "TM09"}, {"CLIENTID", "T"}, {"EXCHANGE", "NFO"}});
    ui().clearShown();
    EXPECT_FALSE(calc(in));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.contains(
        "- the clearing-member masters give more than one code at the clearing corporation to T in FO: TM01, TM09"))
        << ui().messages[0].text.toStdString();
    EXPECT_EQ(keys(kEnDailyRep).size(), 3);  // nothing deleted
}

TEST_P(ClearingMemberAssembly, BankPaymentsOfBSettlements)
{
    // T clears CM through the commodity back office's master; a payment of a "B" settlement.
    client("T");
    put("TMMASTER", {{"TMID", "TMC"}, {"CLIENTID", "T"}, {"EXCHANGE", "CM"}}, "COMM");
    staged("EN_ZRV", "CM", "T", 50);
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "T"}, {"DEBIT", 100}, {"SETTNO", "B2024"}});
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "T"}, {"DEBIT", 7}, {"SETTNO", "N"}});
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "T"}, {"DEBIT", 1}, {"SETTNO", "B2024"},
                    {"NARR1", "REVERSAL"}});
    calcOk(run(ReportScreen::Daily65, false));
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "T", "CM", "P").at(12), 157);  // L 50 + 100 + 7
    calcOk(run(ReportScreen::Daily65, true));
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "T", "CM", "P").at(12), 57);   // "N" alone is CM in the "New" run
}

TEST_P(ClearingMemberAssembly, APeriodOfDays)
{
    tradingMember("T", "TM01");
    const QDate last = day.addDays(2);
    staged("EN_ZRV", "FO", "T", 10);
    put("EN_ZRV", {{"WDATE", last}, {"EXCH", "FO"}, {"CODE", "T"}, {"VALUE", 30}});
    CalcInputs in = run(ReportScreen::Daily65, false);
    in.toDate = last;
    calcOk(in);
    calcOk(in);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REP"), 2);
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "T", "FO", "P", last).at(11), 30);
}

TEST_P(ClearingMemberAssembly, SubmittedReport)
{
    // T and T3 share a PAN; both clear K1's pledges, so the firm's row for K1 matches two rows.
    tradingMember("T", "TM01", "NFO", "PANX");
    tradingMember("T3", "TM03", "NFO", "PANX");
    tradingMember("T4", "TM04");
    approved("FO", "S1", "CASH");
    for (const char* p : {"T", "T3"})
        put("EN_PR_ZRV", {{"WDATE", day}, {"EXCH", "FO"}, {"CODE", p}, {"TRADING_CODE", "K1"}, {"ACTYPE", "C"}, {"SCRIPCD", "S1"},
                          {"PVALUE", 800}, {"RVALUE", 300}});
    staged("EN_ZRV", "FO", "T", 5000);
    staged("EN_ZRV", "FO", "T4", 40);
    put("ZRV_TMPRO", {{"CODE", "T4"}, {"EXCHANGE", "FO"}, {"PROSTATUS", "N"}});
    put("ZRV_TMPRO", {{"CODE", "T"}, {"EXCHANGE", "FO"}, {"PROSTATUS", "Y"}});
    const auto own = [&](const char* enterBy, const char* ucc, const char* actype, const char* flag, const QDate& on, double cash) {
        put("ZRV_DAILYESCASH", {{"ENTERBY", enterBy}, {"FINDATE", on}, {"TM_PAN", " PANX"}, {"ACCOUNT_TYPE", actype},
                                {"SEGMENT_INDICATOR", "FO"}, {"UCC", ucc}, {"CASH_CM", cash}, {"BG", 5}, {"EXP_FLAG", flag}});
    };
    own("F1", " K1 ", "C", "Y", day, 10);   // matches T's and T3's K1 rows
    own("T", nullptr, "P", "N", day, 20);    // matched by its ENTERBY: T's own row
    own("F3", "ZZ", "C", "F", day, 30);      // matches nothing
    own("F4", "K1", "C", "X", day, 40);      // not to be reported
    own("F5", "K1", "C", "N", day.addDays(-1), 50);  // another day
    calcOk(run(ReportScreen::Daily65, true));
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"T FO C", "T FO P", "T3 FO C", "T4 FO P"}));
    EXPECT_EQ(keys(kEnDailyReport), (QStringList{"F1 FO C", "F1 FO C", "F3 FO C", "T FO C", "T FO P", "T FO P", "T3 FO C"}));
    // The firm's rows: their own amounts, cash placed also as retained, the matched rows' retained securities.
    for (const Row& r : db().rows("SELECT * FROM SYSADM.EN_DAILY_REPORT WHERE PAR_CODE = 'F1'")) {
        EXPECT_DOUBLE_EQ(r.num("A13"), 5);
        EXPECT_DOUBLE_EQ(r.num("A30"), 10);
        EXPECT_DOUBLE_EQ(r.num("A38"), 10);
        EXPECT_DOUBLE_EQ(r.num("A41"), 500);
        EXPECT_DOUBLE_EQ(r.num("A49"), 300);
        EXPECT_EQ(r.text("UCC_CODE"), " K1 ");
        EXPECT_EQ(r.text("TMPAN"), " PANX");
        EXPECT_TRUE(r.isNull("CMPAN"));
    }
    const auto unmatched = db().first("SELECT * FROM SYSADM.EN_DAILY_REPORT WHERE PAR_CODE = 'F3'");
    EXPECT_DOUBLE_EQ(unmatched->num("A41"), 0);
    EXPECT_FALSE(unmatched->isNull("A41"));
    EXPECT_TRUE(unmatched->isNull("A52"));
    const auto mine = db().first("SELECT * FROM SYSADM.EN_DAILY_REPORT WHERE PAR_CODE = 'T' AND ACTYPE = 'P' AND A30 = 20");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->text("A52"), "0");  // the matched row's
}

TAMVEX_ON_ENGINES(ClearingMemberAssembly);
