// The capital-market report rows and their stages: registrations and codes, MTF rows,
// received securities, the pro guarantee split, the final filter, "CC01", closed accounts,
// the 01SEP2023 rules, firm rules and the period; on both engines.
#include "daily_collateral/assembly/AssemblyFixture.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::Amounts;
using tamvex::test::AssemblyDbTest;
using tamvex::test::Cols;

class CapitalMarketAssembly : public AssemblyDbTest {
protected:
    void SetUp() override
    {
        AssemblyDbTest::SetUp();
        segment("CM", "N", "PROCM");
        segment("FO", "Y", "PROFO");
    }
    // A registered client with a clear ledger balance in CM.
    void ledgerClient(const QString& code, double balance, const Cols& more = {})
    {
        client(code, more);
        registered(code);
        staged("EN_ZRV", "CM", code, balance);
    }
    // The amounts of the row with the MTF indicator.
    Amounts mtfAmounts(const OwnTable& t, const QString& par, const QString& a52)
    {
        const auto r = db().first(QStringLiteral("SELECT * FROM SYSADM.%1 WHERE WDATE = :D AND PAR_CODE = :P AND A52 = :M").arg(t.name),
                                  {{"D", day}, {"P", par}, {"M", a52}});
        EXPECT_TRUE(r) << par.toStdString() << " " << a52.toStdString();
        Amounts out;
        if (r)
            for (int n = 10; n <= 63; ++n)
                if (!isWordField(n) && std::abs(r->num("A" + QString::number(n))) >= 0.005) out[n] = r->num("A" + QString::number(n));
        return out;
    }
};

TEST_P(CapitalMarketAssembly, RegistrationsAndCodes)
{
    ledgerClient("C1", 10, {{"SHORTNM", "U1"}});
    put("UCC_CODE", {{"CODE", "U1"}, {"SEG", "FO"}, {"TDATE", day}});  // any segment registers
    client("C2");
    registered("C2", "CM", day.addDays(-1));  // another date's list
    staged("EN_ZRV", "CM", "C2", 20);
    ledgerClient("M-05", 30);                                            // a code of its own that begins "M-"
    client("AM-01", {{"MGNCODE", "MTFA"}});                              // an MTF client whose code holds "M-"
    registered("AM-01");
    staged("EN_MTF_ZRV", "CM", "MTFA", 500);
    ledgerClient("C6", 60);                                              // one of the firm's own codes
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "PROCM"}, {"CASH", 100}});  // no registration needed
    client("C7", {{"GROUPLEVEL1", "Bank Accounts"}});                   // not a client group
    registered("C7");
    staged("EN_ZRV", "CM", "C7", 70);
    CalcInputs in = inputs();
    in.proClient = "C6,PROCM";
    calcOk(in);
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"C1 CM C", "M-05 CM C", "M-AM-01 CM C", "PROCM CM P"}));
    EXPECT_EQ(reportRow(kEnDailyRep, "C1", "CM")->text("UCC_CODE"), "U1");
    EXPECT_EQ(reportRow(kEnDailyRep, "M-AM-01", "CM")->text("UCC_CODE"), "M-AM-01");
    // The final table carries the CM MTF row under its client's own code, and only that prefix goes.
    EXPECT_EQ(keys(kEnDailyReportFinal), (QStringList{"AM-01 CM C", "C1 CM C", "M-05 CM C", "PROCM CM P"}));
    const auto mtf = reportRow(kEnDailyReportFinal, "AM-01", "CM");
    EXPECT_EQ(mtf->text("UCC_CODE"), "AM-01");
    EXPECT_EQ(mtf->text("A52"), "MTF");
    EXPECT_EQ(reportRow(kEnDailyReportFinal, "C1", "CM")->text("CMPAN"), "CMPANCM");
    EXPECT_EQ(reportRow(kEnDailyReportFinal, "C1", "CM")->text("TMPAN"), "TMPAN1");
    EXPECT_EQ(reportRow(kEnDailyReportFinal, "C1", "CM")->text("PAR_NAME"), "Client C1");
}

TEST_P(CapitalMarketAssembly, MtfRowsByFirmAndRules)
{
    // Client K funds its MTF positions through KF and keeps MTF collateral in KC.
    struct Case {
        const char* company;
        bool sep;
        Amounts mtf, ordinary;
        const char* mtfA65;
    };
    for (const Case& c : {
             Case{"MERIDIAN", false, {{10, 1000}, {11, 1000}, {12, 1000}}, {{10, 300}, {11, 300}, {12, 300}}, "0"},
             Case{"CORVEL", false, {{10, 1000}}, {{10, 300}, {11, 300}, {12, 300}}, "0"},
             Case{"CORVEL", true, {{10, 1000}, {11, 1000}, {12, 1000}}, {{10, 500}, {11, 500}, {12, 500}, {46, 500}}, "200"},
             Case{"KAVRO", true, {{10, 1000}, {11, 1000}, {12, 1000}}, {{10, 500}, {11, 500}, {12, 500}, {48, 500}}, "200"},
         }) {
        SCOPED_TRACE(std::string(c.company) + (c.sep ? " 01SEP2023" : ""));
        db().exec("DELETE FROM SYSADM.PARTYMST");
        db().exec("DELETE FROM SYSADM.EN_MTF_ZRV");
        db().exec("DELETE FROM SYSADM.EN_ZRV");
        db().exec("DELETE FROM SYSADM.EN_MRG_ZRV");
        db().exec("DELETE FROM SYSADM.UCC_CODE");
        s().gCompanyName = c.company;
        ledgerClient("K", 300, {{"MGNCODE", "KF"}, {"COLLCODE", "KC"}});
        staged("EN_MRG_ZRV", "CM", "K", 300);
        staged("EN_MTF_ZRV", "CM", "KF", 1000);
        put("EN_MTF_ZRV", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "KC"}, {"CBAL", 200}});
        CalcInputs in = inputs();
        in.rules01Sep2023 = c.sep;
        calcOk(in);
        EXPECT_EQ(mtfAmounts(kEnDailyReportFinal, "K", "MTF"), c.mtf);
        EXPECT_EQ(mtfAmounts(kEnDailyReportFinal, "K", "NON MTF"), c.ordinary);
        const auto mtf = db().first("SELECT A65 FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE A52 = 'MTF'");
        const auto ordinary = db().first("SELECT A65 FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE A52 = 'NON MTF'");
        const bool mtfHoldsCollateral = c.sep;
        EXPECT_EQ(mtf->text(0), mtfHoldsCollateral ? c.mtfA65 : "0");
        EXPECT_EQ(ordinary->text(0), QString(c.company) == "CORVEL" && !c.sep ? "200" : "0");
    }
}

TEST_P(CapitalMarketAssembly, MtfRowsOfOtherSegmentsKeepTheirPrefix)
{
    // A delivery debit of the MTF account posted under NFO: an FO MTF row, "NA" as indicator.
    ledgerClient("K", 5, {{"MGNCODE", "KF"}});
    put("PARTYTRN", {{"PARTY_CD", "KF"}, {"WDATE", day}, {"BILLNO", "DLV1"}, {"SETTNO", "NN24001"}, {"SEGMENT", "NFO"}, {"DEBIT", 80}});
    put("UCC_CODE", {{"CODE", "K"}, {"SEG", "FO"}, {"TDATE", day}});
    calcOk(inputs());
    const auto fo = reportRow(kEnDailyReportFinal, "M-K", "FO");
    ASSERT_TRUE(fo);
    EXPECT_EQ(fo->text("UCC_CODE"), "M-K");
    EXPECT_EQ(fo->text("A52"), "NA");
    EXPECT_DOUBLE_EQ(fo->num("A12"), 80);
}

TEST_P(CapitalMarketAssembly, ReceivedIsRetainedPlusPlaced)
{
    ledgerClient("R", 0);
    approved("CM", "S1", "CASH");
    approved("CM", "S2", "NON-CASH");
    approved("CM", "S4", "CASH", day.addDays(-10), day.addDays(-1));  // no longer valid: not approved
    approved("FO", "S1", "CASH");
    approved("FO", "S2", "NON-CASH");
    const auto scrip = [&](const char* table, const char* exch, const char* s, double v) {
        staged(table, exch, "R", v, {{"ACTYPE", "C"}, {"SCRIPCD", s}});
    };
    scrip("EN_STK_ZRV", "CM", "S1", 111);  // margin pledges are not reported
    scrip("EN_P_R_ZRV", "CM", "S1", 100);
    scrip("EN_P_R_ZRV", "CM", "S2", 50);
    scrip("EN_P_R_ZRV", "CM", "S3", 20);
    scrip("EN_P_R_ZRV", "CM", "S4", 5);
    scrip("EN_R_ZRV", "CM", "S1", 10);
    scrip("EN_R_ZRV", "CM", "S2", 20);
    scrip("EN_R_ZRV", "CM", "S3", 30);
    scrip("EN_R_ZRV", "FO", "S1", 1);
    scrip("EN_R_ZRV", "FO", "S2", 2);
    scrip("EN_R_ZRV", "FO", "S3", 3);  // not approved, self-cleared: reported nowhere
    scrip("EN_R_ZRV", "ICEX", "S1", 9);  // not a securities segment
    put("UCC_CODE", {{"CODE", "R"}, {"SEG", "FO"}, {"TDATE", day}});
    put("EN_ALLO_ALL", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "R"}, {"A25", 60}});
    calcOk(inputs());
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "R", "CM")),
              (Amounts{{15, 110}, {16, 70}, {17, 55}, {25, 100}, {26, 50}, {27, 25}, {33, 10}, {34, 20}, {35, 30}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "R", "FO")), (Amounts{{15, 1}, {16, 2}, {49, 1}, {50, 2}}));
    // The allotted retained part replaces the row's own in the received sum.
    EXPECT_EQ(nonZero(amounts(kEnDailyReport, "R", "CM")),
              (Amounts{{15, 70}, {16, 70}, {17, 55}, {25, 60}, {26, 50}, {27, 25}, {33, 10}, {34, 20}, {35, 30}}));
}

// A party account of a broker's code is reported with the broker's own row of that code when
// its master gives it no name, PAN or exchange code of its own (the two rows are alike), and
// apart from it when it does.
TEST_P(CapitalMarketAssembly, PartyAndBrokerRowsOfOneCode)
{
    client("PROCM", {{"PAR_NAME", QVariant()}, {"ITAXNO", QVariant()}, {"TM_STATUS", "P"}});
    staged("EN_ZRV", "CM", "PROCM", 7);
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "PROCM"}, {"CASH", 100}});
    client("P2", {{"PAR_NAME", "Broker Two"}, {"TM_STATUS", "P"}});
    staged("EN_ZRV", "CM", "P2", 5);
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "P2"}, {"CASH", 40}});
    calcOk(inputs());

    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "PROCM", "CM", "P").at(11), 107);
    QStringList apart;
    for (const Row& r : db().rows("SELECT PAR_NAME, A11 FROM SYSADM.EN_DAILY_REP WHERE WDATE = :D AND PAR_CODE = 'P2' ORDER BY A11", {{"D", day}}))
        apart << r.text(0) + ":" + r.text(1);
    EXPECT_EQ(apart, (QStringList{"Broker Two:5", ":40"}));
}

TEST_P(CapitalMarketAssembly, ProGuaranteeSplit)
{
    // The broker's own BG of a self-cleared segment: placed with the clearing corporation,
    // split by the non-funded BG entered for the date.
    // No row for the date, or an empty non-funded BG, counts as none non-funded: the whole
    // guarantee is funded (A61), A62 is 0, and neither is left empty.
    struct Case {
        double bg;
        bool entered;        // a CASH_ALLOCATE row for the date
        QVariant nonFunded;  // its FO_NONFUNDED_BG
        double a61, a62;
    };
    for (const Case& c : {Case{1000, true, 400.0, 600, 400}, Case{1000, false, QVariant(), 1000, 0},
                          Case{1000, true, QVariant(), 1000, 0}, Case{0, true, 400.0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.bg << (c.entered ? " entered" : " none entered"));
        db().exec("DELETE FROM SYSADM.EN_ALLO_PRO");
        db().exec("DELETE FROM SYSADM.CASH_ALLOCATE");
        put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "FO"}, {"CODE", "PROFO"}, {"CASH", 50}, {"BG", c.bg}});
        if (c.entered) put("CASH_ALLOCATE", {{"WDATE", day}, {"FO_NONFUNDED_BG", c.nonFunded}, {"FO_FD", 700}});
        CalcInputs in = inputs();
        in.cc01 = true;
        put("EN_STOCKRPLG", {{"WDATE", day}, {"SEGMENT", "NFO"}, {"CLIENT", "NOBODY"}, {"CASH_ALLO", 1}});
        calcOk(in);
        const Amounts rep = amounts(kEnDailyRep, "PROFO", "FO", "P");
        EXPECT_DOUBLE_EQ(rep.at(13), c.bg);
        EXPECT_DOUBLE_EQ(rep.at(61), c.a61);
        EXPECT_DOUBLE_EQ(rep.at(62), c.a62);
        // The final pro row of a self-cleared segment shows what was placed with the clearing
        // corporation, with "CC01" the segment's fixed deposits.
        Amounts placed{{46, 50}, {48, c.entered ? 700.0 : 0.0}, {61, c.a61}, {62, c.a62}};
        if (c.bg) placed[47] = c.bg;
        EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "PROFO", "FO", "P")), nonZero(placed));
        db().exec("DELETE FROM SYSADM.EN_STOCKRPLG");
    }
}

TEST_P(CapitalMarketAssembly, FinalFilter)
{
    struct Case {
        const char* code;
        bool sep;
        bool kept;
    };
    // Z0 has nothing; Z1 a peak margin; Z2 activity in the period; Z3 an empty amount beside a
    // clear balance; Z4 nothing but a registration on D and activity in the year; Z5 the same
    // without that activity. Under the 01SEP2023 rules an all-zero row stays only for a code
    // active in the year.
    const auto setUp = [&] {
        for (const char* c : {"Z0", "Z1", "Z2", "Z3", "Z4", "Z5"}) ledgerClient(c, 0);
        put("EN_DAILY_PEAK", {{"WDATE", day}, {"CLIENTCD", "Z1"}, {"EXCH", "CM"}, {"MRG", 100}});
        put("FOMARGIN", {{"CLIENTCD", "Z2"}, {"EXCHANGE", "NSE"}, {"WDATE", day}});
        staged("EN_ZRV", "CM", "Z3", 50);
        put("EN_BG_ZRV", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "Z3"}, {"VALUE", QVariant()}});
        put("FOBILL", {{"CLIENTID", "Z4"}, {"BDATE", day.addMonths(-3)}});
    };
    setUp();
    for (const Case& c : {Case{"Z0", false, false}, Case{"Z1", false, true}, Case{"Z2", false, true}, Case{"Z3", false, true},
                          Case{"Z4", false, false}, Case{"Z0", true, false}, Case{"Z4", true, true}, Case{"Z5", true, false},
                          Case{"Z1", true, false}}) {
        SCOPED_TRACE(std::string(c.code) + (c.sep ? " 01SEP2023" : ""));
        CalcInputs in = inputs();
        in.rules01Sep2023 = c.sep;
        calcOk(in);
        EXPECT_EQ(reportRow(kEnDailyReportFinal, c.code, "CM").has_value(), c.kept);
    }
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "Z3", "CM")), (Amounts{{11, 50}, {12, 50}}));
}

TEST_P(CapitalMarketAssembly, ClearingCorporationCashOption)
{
    // "CC01": CC has the clearing corporation's cash allocation for CM only.
    ledgerClient("CC", 100);
    staged("EN_EARLY_ZRV", "CM", "CC", 5);
    staged("EN_ZRV", "FO", "CC", 40);
    put("EN_STOCKRPLG", {{"WDATE", day}, {"SEGMENT", "NSE"}, {"CLIENT", "CC"}, {"CASH_ALLO", 70}});
    CalcInputs in = inputs();
    in.cc01 = true;
    calcOk(in);
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "CC", "CM")), (Amounts{{10, 75}, {11, 70}, {12, 100}, {20, 5}, {30, 70}}));
    // FO has no allocation row: its clear balance and cash placed are 0, the row stays.
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "CC", "FO")), (Amounts{{12, 40}}));

    // Without the clearing corporation's rows of the date Calc does not start.
    db().exec("DELETE FROM SYSADM.EN_STOCKRPLG");
    ui().clearShown();
    EXPECT_FALSE(calc(in));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.contains("SYSADM.EN_STOCKRPLG has no rows for 03-06-2024 (run \"Bal Report\" first)"))
        << ui().messages[0].text.toStdString();
    EXPECT_EQ(ui().messages[0].title, "Validate");
}

TEST_P(CapitalMarketAssembly, ClosedAccounts)
{
    ledgerClient("CL", 100, {{"ACSTATUS", "Closed"}});
    put("FDRBG", {{"WDATE", day}, {"CODE", "CL"}, {"TYPE", "UNCL"}, {"BAL", 30}, {"EXCH", "NSE"}});
    put("FDRBG", {{"WDATE", day}, {"CODE", "CL"}, {"TYPE", "FDR"}, {"BAL", 999}, {"EXCH", "NFO"}});
    put("VOUFILE", {{"VOUTYPE", "BRV1"}, {"VOUDATE", day}, {"VOUNO", "UnPosted"}, {"CLIENTCODE", "CL"}, {"CREDIT", 20}, {"EXCHANGE", "CM"}});
    put("VOUFILE", {{"VOUTYPE", "BRV1"}, {"VOUDATE", day}, {"VOUNO", "UnPosted"}, {"CLIENTCODE", "CL"}, {"CREDIT", 15},
                    {"EXCHANGE", "CM"}, {"NARR1", "CHQ REVERSED"}});
    calcOk(inputs());
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "CL", "CM")), (Amounts{{53, 50}}));
    CalcInputs in = inputs();
    in.rules01Sep2023 = true;
    calcOk(in);
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "CL", "CM")), (Amounts{{11, 100}, {12, 100}, {53, 50}}));
}

TEST_P(CapitalMarketAssembly, AllocationAndNettingStages)
{
    ledgerClient("N", 200);
    staged("EN_MRG_ZRV", "CM", "N", 200);
    staged("EN_ZRV", "FO", "N", 0);
    staged("EN_T_ZRV", "CM", "N", 9);
    put("UCC_CODE", {{"CODE", "N"}, {"SEG", "FO"}, {"TDATE", day}});
    put("EN_ALLO_ALL", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "N"}, {"A10", 500}, {"A12", 300}, {"A19", 7}, {"A20", 10}});
    put("EN_ALLO_ALL", {{"WDATE", day}, {"EXCH", "CD"}, {"CODE", "N"}, {"A10", 999}});  // no CD row: not reported
    put("EN_DAILY_SHORT", {{"WDATE", day}, {"CLIENTCD", "N"}, {"EXCH", "FO"}, {"NET_DEPO", 300}});
    put("EN_DAILY_SHORT", {{"WDATE", day}, {"CLIENTCD", "N"}, {"EXCH", "CM"}, {"NET_DEPO", -300}});
    put("EN_DAILY_PEAK", {{"WDATE", day}, {"CLIENTCD", "N"}, {"EXCH", "CM"}, {"NET_DEPO", 50}, {"MRG", 20}});
    calcOk(inputs());
    EXPECT_EQ(nonZero(amounts(kEnDailyReport, "N", "CM")), (Amounts{{10, 510}, {11, 200}, {12, 500}, {19, 7}, {20, 10}, {29, 7}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReport1, "N", "CM")), (Amounts{{10, 210}, {11, 200}, {12, 500}, {19, 7}, {20, 10}, {29, 7}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReport1, "N", "FO")), (Amounts{{10, 300}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "N", "CM")), (Amounts{{10, 210}, {11, 200}, {12, 550}, {19, 7}, {20, 10}, {29, 7}}));
    EXPECT_EQ(keys(kEnDailyReportFinal), (QStringList{"N CM C", "N FO C"}));
}

TEST_P(CapitalMarketAssembly, APeriodReplacesEveryDateItWrites)
{
    const QDate last = day.addDays(2);
    ledgerClient("P", 10);
    put("EN_ZRV", {{"WDATE", last}, {"EXCH", "CM"}, {"CODE", "P"}, {"VALUE", 12}});
    put("EN_T_ZRV", {{"WDATE", last}, {"EXCH", "CM"}, {"CODE", "P"}, {"VALUE", 7}});  // a table with rows only after the first date
    registered("P", "CM", last);
    put("EN_DAILY_REP", {{"WDATE", day.addDays(1)}, {"PAR_CODE", "OLD"}, {"EXCH", "CM"}, {"ACTYPE", "C"}});
    CalcInputs in = inputs();
    in.toDate = last;
    calcOk(in);
    calcOk(in);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REP WHERE PAR_CODE = 'P'"), 2);  // one per staged date
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "P", "CM", "C", last)), (Amounts{{11, 12}, {12, 12}, {19, 7}, {29, 7}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REP WHERE PAR_CODE = 'OLD'"), 0);
    EXPECT_EQ(keys(kEnDailyReportFinal), QStringList{"P CM C"});
    EXPECT_EQ(keys(kEnDailyReportFinal, last), QStringList{});
}

TEST_P(CapitalMarketAssembly, LedgerPaymentsAndDeliveries)
{
    ledgerClient("L", 0);
    put("UCC_CODE", {{"CODE", "L"}, {"SEG", "FO"}, {"TDATE", day}});
    const auto bill = [&](const char* bill, const char* sett, const char* seg, double debit, double credit) {
        put("PARTYTRN", {{"PARTY_CD", "L"}, {"WDATE", day}, {"BILLNO", bill}, {"SETTNO", sett}, {"SEGMENT", seg}, {"DEBIT", debit},
                         {"CREDIT", credit}});
    };
    bill("DLV1", "NN24001", "NSE", 100, 30);   // net debit 70 on CM
    bill("DLV2", "BR24001", "BSE", 5, 0);      // CM as well
    bill("DLV3", "NN24001", "NFO", 40, 0);     // FO, where the day nets to a credit
    bill("DLV5", "NW24001", "NFO", 0, 50);
    bill("DLV4", "ZZ24001", "NSE", 1000, 0);   // another settlement type
    bill("RESP1", "NN24001", "NSE", 60, 0);    // margin reserve: the firm Qzc only
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "L"}, {"DEBIT", 400}, {"SETTNO", "S1"}});
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "L"}, {"DEBIT", 100}, {"SETTNO", "S2"}, {"NARR1", "REVERSAL"}});
    // The commodity back office's payments, under their exchange, when its link is set.
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "L"}, {"DEBIT", 9}, {"EXCHANGE", "FO"}}, "COMM");
    calcOk(inputs());
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "L", "CM").at(12), 475);
    EXPECT_FALSE(reportRow(kEnDailyRep, "L", "FO"));
    s().gComLink = s().gComDbUser = "COMM";
    calcOk(inputs());
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "L", "FO").at(12), 9);

    // Qzc: margin-reserve debits of the client and of its margin account, and its margin
    // account's payments.
    s().gCompanyName = "QZC SECURITIES";
    db().exec("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'LM' WHERE PAR_CODE = 'L'");
    put("PARTYTRN", {{"PARTY_CD", "LM"}, {"WDATE", day}, {"BILLNO", "MRGRES1"}, {"SEGMENT", "NSE"}, {"DEBIT", 30}});
    put("PARTYTRN", {{"PARTY_CD", "LM"}, {"WDATE", day}, {"BILLNO", "DLV9"}, {"SETTNO", "NN1"}, {"SEGMENT", "NSE"}, {"DEBIT", 999}});
    put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "LM"}, {"DEBIT", 20}, {"SETTNO", "S3"}});
    calcOk(inputs());
    EXPECT_DOUBLE_EQ(amounts(kEnDailyRep, "L", "CM").at(12), 585);
}

TEST_P(CapitalMarketAssembly, FirmRules)
{
    ledgerClient("F", 100);
    put("UCC_CODE", {{"CODE", "F"}, {"SEG", "FO"}, {"TDATE", day}});
    staged("EN_ZRV", "FO", "F", 5);
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "CM"}, {"CODE", "PROCM"}, {"CASH", 100}, {"BG", 30}, {"FD", 20}});
    put("FUNDCASH", {{"WDATE", day}, {"SEGMENT", "CM"}, {"CODE", "F"}, {"CASH", 11}, {"FDR", 22}});
    put("PROBG", {{"WDATE", day}, {"SEGMENT", "CM"}, {"FUND_BG", 8}, {"NON_FUND_BG", 9}});
    put("IGNORE_CODE", {{"CODE", "F"}, {"SEG", "FO"}});

    s().gCompanyName = "YORR CAPITAL";
    calcOk(inputs());
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "PROCM", "CM", "P")), (Amounts{{11, 100}, {30, 100}, {31, 30}, {32, 20}}));

    s().gCompanyName = "ILVAR BROKING";
    calcOk(inputs());
    Amounts ilvar = nonZero(amounts(kEnDailyRep, "F", "CM"));
    EXPECT_DOUBLE_EQ(ilvar.at(46), 11);
    EXPECT_DOUBLE_EQ(ilvar.at(48), 22);
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "PROCM", "CM", "P")),
              (Amounts{{13, 30}, {14, 20}, {30, 100}, {31, 30}, {32, 20}, {61, 8}, {62, 9}}));
    EXPECT_EQ(keys(kEnDailyReportFinal), (QStringList{"F CM C", "PROCM CM P"}));  // F's FO row is ignored

    // The 51-field screen: a pro row's negative peak balance is 0 for the firm Ilvar.
    put("EN_DAILY_PEAK", {{"WDATE", day}, {"CLIENTCD", "PROCM"}, {"EXCH", "CM"}, {"NET_DEPO", -500}});
    calcOk(inputs(ReportScreen::Daily51));
    EXPECT_DOUBLE_EQ(amounts(kEnDailyReportFinal, "PROCM", "CM", "P").at(12), 0);
}

TEST_P(CapitalMarketAssembly, TwoRowsForOneLookUpStopCalc)
{
    ledgerClient("D1", 1);
    put("FUNDCASH", {{"WDATE", day}, {"SEGMENT", "CM"}, {"CODE", "D1"}, {"CASH", 1}});
    put("FUNDCASH", {{"WDATE", day}, {"SEGMENT", "CM"}, {"CODE", "D1"}, {"CASH", 2}});
    put("CASH_ALLOCATE", {{"WDATE", day}});
    put("CASH_ALLOCATE", {{"WDATE", day}});
    segment("CM", "Y");
    approved("CM", "S1", "CASH", day.addDays(-5), day);
    approved("CM", "S1", "NON-CASH", day, day.addDays(5));
    put("EN_STOCKRPLG", {{"WDATE", day}, {"SEGMENT", "NSE"}, {"CLIENT", "D1"}, {"CASH_ALLO", 1}});
    put("EN_STOCKRPLG", {{"WDATE", day}, {"SEGMENT", "CM"}, {"CLIENT", "D1"}, {"CASH_ALLO", 1}});
    s().gCompanyName = "ILVAR BROKING";
    CalcInputs in = inputs();
    in.cc01 = true;
    put("EN_DAILY_REP", {{"WDATE", day}, {"PAR_CODE", "KEEP"}, {"EXCH", "CM"}, {"ACTYPE", "C"}});
    EXPECT_FALSE(calc(in));
    ASSERT_EQ(ui().messages.size(), 1u);
    const QString text = ui().messages[0].text;
    for (const char* line : {"- SYSADM.SELFCC has more than one row for CM",
                             "- SYSADM.CASH_ALLOCATE has more than one row for 03-06-2024",
                             "- SYSADM.FUNDCASH has more than one row for D1, CM, 03-06-2024",
                             "- SYSADM.EN_STOCKRPLG has more than one row for D1, CM, 03-06-2024",
                             "- SYSADM.STOCKAPPROVED approves S1 in CM more than once from 03-06-2024 to 03-06-2024"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_EQ(keys(kEnDailyRep), QStringList{"KEEP CM C"});  // nothing deleted
}

TEST_P(CapitalMarketAssembly, EachStagingTableFillsItsFields)
{
    // One staging row at a time for client E: CM clears through a clearing member, FO itself.
    ledgerClient("E", 0);
    put("UCC_CODE", {{"CODE", "E"}, {"SEG", "FO"}, {"TDATE", day}});
    struct Case {
        const char* table;
        const char* exch;
        Cols more;
        Amounts expect;
    };
    const Cols allo{{"CASH", 600}, {"FD", 100}, {"BG", 50}, {"CLEAR", 750}, {"BANK", 25}};
    for (const Case& c : {
             Case{"EN_MRG_ZRV", "CM", {}, {{10, 90}}},
             Case{"EN_MTM_ZRV", "CM", {}, {}},
             Case{"EN_FDR_ZRV", "CM", {}, {{14, 90}}},
             Case{"EN_BG_ZRV", "FO", {}, {{13, 90}}},
             Case{"EN_COMM_ZRV", "CM", {{"ACTYPE", "C"}}, {{18, 90}, {28, 90}, {36, 90}}},
             Case{"EN_COMM_ZRV", "FO", {{"ACTYPE", "C"}}, {{18, 90}, {51, 90}}},
             Case{"EN_ALLO_ZRV", "CM", allo, {{11, 775}, {12, 775}, {22, 25}, {30, 600}, {31, 50}, {32, 100}}},
             Case{"EN_ALLO_ZRV", "FO", allo, {{11, 775}, {12, 775}, {22, 25}, {46, 600}, {47, 50}, {48, 100}, {61, 50}}},
             Case{"EN_T_ZRV", "CM", {}, {{19, 90}, {29, 90}}},
             Case{"EN_EARLY_ZRV", "CM", {}, {{20, 90}}},
             Case{"EN_P_ZRV", "CM", {}, {{21, 90}}},
         }) {
        SCOPED_TRACE(std::string(c.table) + " " + c.exch);
        for (const char* t : {"EN_MRG_ZRV", "EN_MTM_ZRV", "EN_FDR_ZRV", "EN_BG_ZRV", "EN_COMM_ZRV", "EN_ALLO_ZRV", "EN_T_ZRV",
                              "EN_EARLY_ZRV", "EN_P_ZRV"})
            db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(t));
        Cols cols{{"WDATE", day}, {"EXCH", c.exch}, {"CODE", "E"}};
        if (QString(c.table) != "EN_ALLO_ZRV") cols.emplace_back("VALUE", 90);
        cols.insert(cols.end(), c.more.begin(), c.more.end());
        put(c.table, cols);
        calcOk(inputs());
        const auto row = reportRow(kEnDailyRep, "E", c.exch);
        EXPECT_EQ(row ? nonZero(amounts(kEnDailyRep, "E", c.exch)) : Amounts{}, c.expect);
    }
}

TEST_P(CapitalMarketAssembly, OptionMtmOfClientsAndOfTheFirm)
{
    // O's option MTM is FO's, the firm's own code PRO1's goes to the FO pro row when FO is
    // self-cleared and nowhere otherwise.
    ledgerClient("O", 0);
    client("PRO1");
    registered("PRO1");
    for (const char* code : {"O", "PRO1"}) put("EN_OPTMTM", {{"WDATE", day}, {"CODE", code}, {"SEGMENT", "NSE"}, {"VALUE", 40}});
    struct Case {
        const char* foFlag;
        Amounts client, pro;
    };
    for (const Case& c : {Case{"Y", {{11, 40}, {12, 40}, {46, 40}}, {{11, 40}, {30, 40}}}, Case{"N", {{11, 40}, {12, 40}, {30, 40}}, {}}}) {
        SCOPED_TRACE(c.foFlag);
        db().exec("UPDATE SYSADM.SELFCC SET FLAG = :F WHERE EXCHANGE = 'FO'", {{"F", c.foFlag}});
        CalcInputs in = inputs();
        in.proClient = "PRO1";
        calcOk(in);
        EXPECT_EQ(nonZero(amounts(kEnDailyRep, "O", "FO")), c.client);
        EXPECT_FALSE(reportRow(kEnDailyRep, "PRO1", "FO") && reportRow(kEnDailyRep, "PRO1", "FO")->text("ACTYPE") == "C");
        const auto pro = reportRow(kEnDailyRep, "PROFO", "FO");
        EXPECT_EQ(pro ? nonZero(amounts(kEnDailyRep, "PROFO", "FO", "P")) : Amounts{}, c.pro);
    }
}

TEST_P(CapitalMarketAssembly, KavroEarlyPayIn)
{
    // Early pay-in of the margin computation, matched on the UCC code, after the netting.
    s().gCompanyName = "KAVRO SHARES";
    ledgerClient("KE", 100);
    ledgerClient("KU", 100, {{"SHORTNM", "UCCU"}});
    registered("UCCU");
    staged("EN_ZRV", "FO", "KE", 10);
    put("UCC_CODE", {{"CODE", "KE"}, {"SEG", "FO"}, {"TDATE", day}});
    for (const char* c : {"KE", "KU"}) put("MARGIN_BAL", {{"WDATE", day}, {"CLIENTCD", c}, {"EPI", 500}});
    put("MARGIN_BAL", {{"WDATE", day.addDays(-1)}, {"CLIENTCD", "KE"}, {"EPI", 7}});
    CalcInputs in = inputs();
    in.rules01Sep2023 = true;
    calcOk(in);
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "KE", "CM")), (Amounts{{10, 500}, {11, 100}, {12, 100}, {20, 500}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "KE", "FO")), (Amounts{{11, 10}, {12, 10}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "KU", "CM")), (Amounts{{11, 100}, {12, 100}}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReport1, "KE", "CM")), (Amounts{{11, 100}, {12, 100}}));  // the netting did not see it
}

TEST_P(CapitalMarketAssembly, FiftyOneFieldScreen)
{
    // The old screen: A10 to A51 only, no MTF rows, no uncleared receipts, no "M-" codes.
    ledgerClient("W", 100, {{"MGNCODE", "WF"}});
    staged("EN_MRG_ZRV", "CM", "W", 100);
    staged("EN_MTF_ZRV", "CM", "WF", 1000);
    put("FDRBG", {{"WDATE", day}, {"CODE", "W"}, {"TYPE", "UNCL"}, {"BAL", 30}});
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "FO"}, {"CODE", "PROFO"}, {"CASH", 50}, {"BG", 70}});
    calcOk(inputs(ReportScreen::Daily51));
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"PROFO FO P", "W CM C"}));
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "W", "CM")), (Amounts{{10, 100}, {11, 100}, {12, 100}}));
    const auto row = reportRow(kEnDailyReportFinal, "W", "CM");
    for (const char* f : {"A52", "A53", "A61", "A64", "A65"}) EXPECT_TRUE(row->isNull(f)) << f;
    // The pro row of a self-cleared segment keeps its fields and has no guarantee split.
    EXPECT_EQ(nonZero(amounts(kEnDailyReportFinal, "PROFO", "FO", "P")),
              (Amounts{{11, 50}, {13, 70}, {46, 50}, {47, 70}}));
}

TAMVEX_ON_ENGINES(CapitalMarketAssembly);
