// The screens' start-up: full table layouts, the option switches and the PAN, and the
// firms' securities-ledger corrections from the settings, on both engines.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/session/Settings.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class DailyStartup : public DailyDbTest {
protected:
    bool has(const char* table, const char* column = nullptr)
    {
        Catalog c(db());
        return column ? c.columnExists("SYSADM", table, column) : c.tableExists("SYSADM", table);
    }
    void para(const QVariant& postingDate, const QVariant& inclCom = {}, const QVariant& pro = {})
    {
        ensureReportScreenTables(s(), ReportScreen::Daily65);
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, CLIENT_POSTINGDATE, INCL_COM, PRO_CLIENT, EN_VARNEW)"
                  " VALUES ('MERIDIAN', :P, :C, :R, 'Y')",
                  {{"P", postingDate}, {"C", inclCom}, {"R", pro}});
    }
};

TEST_P(DailyStartup, FirstOpeningCreatesFullLayouts)
{
    startReportScreen(s(), ReportScreen::Daily51, true);
    for (const char* t : {"EN_DAILY_REP", "EN_DAILY_REPORT", "EN_DAILY_REPORT_1", "EN_DAILY_REPORT_FINAL"}) {
        EXPECT_TRUE(has(t, "A51")) << t;
        // The 51-field screen creates the whole layout too: no column is added later.
        EXPECT_TRUE(has(t, "A65")) << t;
    }
    EXPECT_TRUE(has("MARGIN_CLMG02"));
    EXPECT_TRUE(has("EN_OPTMTM"));
    EXPECT_TRUE(has("PARA", "EN_VARNEW"));
    EXPECT_TRUE(has("DEMATLGR", "QZE_CODE"));
    EXPECT_FALSE(has("STOCKAPPROVED"));
}

TEST_P(DailyStartup, ReportNewMakesSureOfTheFinalTableOnly)
{
    startReportScreen(s(), ReportScreen::ReportNew, true);
    EXPECT_TRUE(has("EN_DAILY_REPORT_FINAL", "A65"));
    EXPECT_FALSE(has("EN_DAILY_REP"));
    EXPECT_FALSE(has("MARGIN_CLMG02"));
}

TEST_P(DailyStartup, AnOlderLayoutIsCompletedAndWidened)
{
    QString older = "WDATE DATE, CMPAN VARCHAR2(20), TMPAN VARCHAR2(20), CPCODE VARCHAR2(20), UCC_CODE VARCHAR2(25),"
                    " PAR_CODE VARCHAR2(10), PAR_NAME VARCHAR2(100), CPPAN VARCHAR2(15), CLPAN VARCHAR2(15),"
                    " ACTYPE VARCHAR2(10), EXCH VARCHAR2(10)";
    for (int n = 10; n <= 51; ++n) older += QStringLiteral(", A%1 NUMBER").arg(n);
    ddl::createTable(db(), "SYSADM", "EN_DAILY_REPORT_1", older);
    db().exec("INSERT INTO SYSADM.EN_DAILY_REPORT_1 (WDATE, PAR_CODE, A10) VALUES (:D, 'C1', 5)", {{"D", d("2024-06-03")}});
    startReportScreen(s(), ReportScreen::Daily65, true);
    EXPECT_TRUE(has("EN_DAILY_REPORT_1", "A52"));
    EXPECT_TRUE(has("EN_DAILY_REPORT_1", "A65"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REPORT_1 WHERE A10 = 5"), 1);
    // A long code with the MTF prefix and a long name now fit.
    db().exec("INSERT INTO SYSADM.EN_DAILY_REPORT_1 (PAR_CODE, PAR_NAME) VALUES (:C, :N)",
              {{"C", "M-ABCDEFGHIJKLMNOPQRST"}, {"N", QString(200, 'N')}});
}

TEST_P(DailyStartup, SwitchesAndFormValues)
{
    struct Case {
        QVariant posting;
        const char* expectSwitch;
        BalanceTable table;
    };
    for (const Case& c : {Case{QVariant(), "Y", BalanceTable::Drcrcode}, Case{"N", "N", BalanceTable::DrcrcodeReal},
                          Case{"y", "y", BalanceTable::DrcrcodeReal}}) {
        db().exec("DELETE FROM SYSADM.PARA");
        para(c.posting, QVariant(), "PRO1,PRO2");
        const ReportScreenValues v = startReportScreen(s(), ReportScreen::Daily65, true);
        EXPECT_EQ(s().gClientPostingDate, c.expectSwitch);
        EXPECT_EQ(v.balanceTable, c.table);
        EXPECT_EQ(v.proClient, "PRO1,PRO2");
        EXPECT_EQ(s().gEnVarNew, "Y");
        EXPECT_EQ(s().gEnhVoucher, "N");
        EXPECT_EQ(v.exchItems, (QStringList{"NCL", "ICCL"}));
        EXPECT_EQ(v.exchText, "NCL");
        EXPECT_EQ(v.tmPan, "");  // no holding parameters row
    }
    s().gDbMode = "COM";
    const ReportScreenValues com = startReportScreen(s(), ReportScreen::Daily65, true);
    EXPECT_EQ(com.exchItems, (QStringList{"MCX", "NCDEX"}));
    EXPECT_EQ(com.exchText, "MCX");
}

TEST_P(DailyStartup, PanComesFromTheCommodityOwnerOnceTheSwitchIsLoaded)
{
    para(QVariant(), "Y");
    ensureTable(s(), kHoldPara);
    db().exec("INSERT INTO SYSADM.HOLD_PARA (MEM_PANNO) VALUES ('OWNPAN1234')");
    db().ensureOwner("COMMOD");
    ensureTable(db(), "COMMOD", kHoldPara);
    db().exec("INSERT INTO COMMOD.HOLD_PARA (MEM_PANNO) VALUES ('COMPAN1234')");
    db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, DBUSER) VALUES ('COM', 'Y', 'COMMOD')");
    // The first opening already reads the commodity owner's row: the switch is loaded first.
    s().gInclCom.clear();
    EXPECT_EQ(startReportScreen(s(), ReportScreen::Daily65, true).tmPan, "COMPAN1234");
    db().exec("UPDATE SYSADM.PARA SET INCL_COM = 'N'");
    EXPECT_EQ(startReportScreen(s(), ReportScreen::Daily65, true).tmPan, "OWNPAN1234");
    db().exec("UPDATE SYSADM.HOLD_PARA SET MEM_PANNO = NULL");
    EXPECT_EQ(startReportScreen(s(), ReportScreen::Daily65, true).tmPan, "");
}

TEST_P(DailyStartup, LedgerCorrectionsByFirmFromTheSettings)
{
    ensureReportScreenTables(s(), ReportScreen::Daily65);
    const auto row = [&](const char* scroll, const char* type, const char* seg, const char* date, const QVariant& code) {
        db().exec("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, TRXTYPE, SEGMENT_CODE, DDATE, QZE_CODE, CLIENTCD)"
                  " VALUES (:S, :T, :G, :D, :Q, :C)",
                  {{"S", scroll}, {"T", type}, {"G", seg}, {"D", d(date)}, {"Q", code}, {"C", QString("%1-%2-%3").arg(seg, date, scroll)}});
    };
    const auto reset = [&] {
        db().exec("DELETE FROM SYSADM.DEMATLGR");
        for (const char* seg : {"CM", "Cash", "FO", "CD", "CO"}) {
            row("S1", "R", seg, "2023-05-02", QVariant());   // corrected where the firm's rule names the segment
            row("S1", "R", seg, "2022-11-30", QVariant());   // too early
            row("S1", "B", seg, "2023-05-02", QVariant());   // not a re-pledge
            row(nullptr, "R", seg, "2023-05-02", QVariant());  // no scroll number
            row("S1", "R", seg, "2023-05-02", "KEEP");        // has a code
        }
    };
    // Segments each firm and screen corrects.
    struct Case {
        const char* company;
        ReportScreen screen;
        QStringList segments;
    };
    const std::vector<Case> cases{
        {"SUMVAL SEC", ReportScreen::Daily65, {"CM"}},
        {"KLATON", ReportScreen::Daily51, {"CM"}},
        {"VEXOR CAP", ReportScreen::Daily65, {"Cash"}},
        {"VEXO CAP", ReportScreen::Daily65, {}},
        {"VEXO CAP", ReportScreen::Daily51, {"Cash"}},
        {"PLIMO LTD", ReportScreen::Daily51, {"FO", "CD"}},
        {"PLIMA LTD", ReportScreen::Daily51, {}},
        {"PLIMA LTD", ReportScreen::ReportNew, {"FO", "CD"}},
        {"RASKO", ReportScreen::Daily65, {"FO"}},
        {"ZEMBO", ReportScreen::Daily65, {"CO"}},
        {"MERIDIAN", ReportScreen::Daily65, {}},
    };
    s().settings().setValue(kRepledgeCodeCm, "RPCM01");
    s().settings().setValue(kRepledgeCodeFo, "RPFO01");
    s().settings().setValue(kRepledgeCodeCd, "RPCD01");
    s().settings().setValue(kRepledgeCodeCommodity, "RPCO01");
    const std::map<QString, QString> codeOf{{"CM", "RPCM01"}, {"Cash", "RPCM01"}, {"FO", "RPFO01"}, {"CD", "RPCD01"}, {"CO", "RPCO01"}};
    for (const Case& c : cases) {
        reset();
        s().gCompanyName = c.company;
        applyLedgerCorrections(s(), c.screen);
        const auto rows = db().rows("SELECT SEGMENT_CODE, QZE_CODE FROM SYSADM.DEMATLGR WHERE QZE_CODE IS NOT NULL"
                                    " AND QZE_CODE <> 'KEEP' ORDER BY SEGMENT_CODE");
        QStringList got;
        for (const Row& r : rows) {
            got << r.text(0);
            EXPECT_EQ(r.text(1), codeOf.at(r.text(0))) << c.company;
        }
        QStringList want = c.segments;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.company << " screen " << int(c.screen);
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE QZE_CODE = 'KEEP'"), 5);
    }
    // The commodity rows count from April 2023 only.
    reset();
    row("S1", "R", "CO", "2023-03-31", QVariant());
    s().gCompanyName = "ZEMBO";
    EXPECT_EQ(applyLedgerCorrections(s(), ReportScreen::Daily65), 1);
}

TEST_P(DailyStartup, NoCorrectionWithoutItsSetting)
{
    ensureReportScreenTables(s(), ReportScreen::Daily65);
    db().exec("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, TRXTYPE, SEGMENT_CODE, DDATE) VALUES ('S1', 'R', 'FO', :D)",
              {{"D", d("2023-05-02")}});
    s().gCompanyName = "FENWICK";
    EXPECT_EQ(applyLedgerCorrections(s(), ReportScreen::Daily65), 0);
    s().settings().setValue(kRepledgeCodeFo, QString(21, 'X'));
    EXPECT_THROW(applyLedgerCorrections(s(), ReportScreen::Daily65), std::runtime_error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE QZE_CODE IS NOT NULL"), 0);
}

TAMVEX_ON_ENGINES(DailyStartup);
