// The drill-down of a statement row: which list a row opens, the account lines with their
// group subtotals, the client balances in both modes, the securities and the two margin
// lists in each of their forms.
#include "ReportFixture.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "supervision/report/drilldown/DrillDown.h"

namespace tamvex::test::supvtest {
namespace {

using tamvex::supv::DrillInputs;
using tamvex::supv::DrillKind;

class DrillDown : public ReportTest {
protected:
    DrillInputs inputs()
    {
        DrillInputs in;
        in.asOnDate = kDay;
        in.marginDate = kDay;
        in.proClient = "PRO1,PRO2";
        return in;
    }
    QStringList lines(const DrillInputs& in, DrillKind kind, const QString& detail = {})
    {
        QStringList out;
        for (const auto& l : tamvex::supv::drillLines(s(), in, kind, detail)) {
            QString t = QString("%1 %2").arg(l.code).arg(l.bal);
            if (!l.total && kind == DrillKind::Balances) t += QString(" %1 %2 %3").arg(l.fin).arg(l.cash).arg(l.balPost);
            out << (l.total ? "[" + t + "]" : t);
        }
        return out;
    }
    void fo(const QString& code, const QString& exchange, const QVariant& type, double init, double total, double varElm,
            const QString& fileType = "MG13", double mtmValue = 0, double mtmLoss = 0, double adl = 0)
    {
        insert("SYSADM.FOMARGIN", {{"WDATE", kDay}, {"CLIENTCD", code}, {"EXCHANGE", exchange}, {"FILETYPE", fileType},
                                   {"TYPE", type}, {"INITMARGIN", init}, {"TOTALMGN", total}, {"VAR_ELM", varElm},
                                   {"MTMVALUE", mtmValue}, {"MTMLOSS", mtmLoss}, {"ADLMGN", adl}, {"DELVMGN", 0.0}});
    }
    void marginRows()
    {
        for (const char* c : {"C1", "C2", "C3", "PRO1"}) account(c);
        fo("C1", "NSE", "MG13", 300, 400, 250, "MG13", 20, 10, 5);
        fo("C1", "BSE", "MG13", 100, 150, 0);
        fo("C2", "NSE", "MG18", 100, 100, 100);
        fo("C3", "NSE", QVariant(), 50, 50, 50);
        fo("PRO1", "NSE", "MG13", 70, 70, 70);
        fo("C1", "NSE", "MG13", 999, 999, 999, "RS13");
        for (const OwnTable* t : {&kMarginMg02, &kMarginBse}) ensureTable(s(), *t);
        for (const auto& [code, amount, type] : {std::tuple{QVariant("C1"), 40.0, "30"}, std::tuple{QVariant("PRO1"), 15.0, "30"},
                                                 std::tuple{QVariant(), 5.0, "30"}, std::tuple{QVariant("C1"), 999.0, "10"}})
            insert("SYSADM.MARGIN_MG02", {{"MARGIN_DATE", kDay}, {"RECORD_TYPE", type}, {"CLIENTCD", code}, {"MARGIN_TOTAL", amount}});
        insert("SYSADM.SLB_MG02", {{"MARGIN_DATE", kDay}, {"RECORD_TYPE", "20"}, {"CLIENTCD", "C2"}, {"MARGIN_TOTAL", 7.0}});
        insert("SYSADM.MARGIN_BSE", {{"MARGIN_DATE", kDay}, {"CLIENTCD", "C1"}, {"MARGIN_AMT", 10.0}, {"MTM_PL", 2.0}});
        for (const auto& [code, bal] : {std::pair{"C1", 1000.0}, std::pair{"C2", 0.0}, std::pair{"C3", -500.0}, std::pair{"PRO1", 100.0}})
            insert("SYSADM.DRCRCODE", {{"WDATE", kDay}, {"CODE", code}, {"BAL", bal}});
        insert("SYSADM.FDRBG", {{"WDATE", kDay}, {"CODE", "C1"}, {"TYPE", "RPLG"}, {"BAL", 65.0}});
        insert("SYSADM.FDRBG", {{"WDATE", kDay}, {"CODE", "C2"}, {"TYPE", "RPLG"}, {"BAL", 10.0}});
        insert("SYSADM.EN_STOCKRPLG", {{"WDATE", kDay}, {"CLIENT", "C1"}, {"SEGMENT", "NSE"}, {"RPLG", 300.0}});
    }
};

TEST_P(DrillDown, EachStatementRowOpensItsList)
{
    using K = DrillKind;
    const struct {
        int row;
        std::optional<K> kind;
        const char* detail;
        bool collateral;
    } rows[] = {{0, {}, "", false},           {1, {}, "", false},          {2, K::Accounts, "CLIENT,SETTLEMENT,FDR", false},
                {3, K::Accounts, "COL-CC", true}, {4, K::Accounts, "COL-CM", true}, {5, K::Balances, "CREDITOR", false},
                {6, K::Balances, "DEBITOR", false}, {7, K::SecCc, "SEC_CC", true},  {8, K::SecCm, "SEC_CM", true},
                {9, {}, "", true},            {10, K::Pro, "PRO", false},      {11, K::Margin, "MARGIN", false},
                {12, {}, "", true},           {13, {}, "", true},              {14, {}, "", false},
                {15, {}, "", false},          {18, {}, "", false}};
    for (const auto& r : rows) {
        const auto t = tamvex::supv::drillTargetForRow(r.row);
        EXPECT_EQ(t.kind, r.kind) << r.row;
        EXPECT_EQ(t.detail, r.detail) << r.row;
        EXPECT_EQ(t.collateral, r.collateral) << r.row;
    }
}

TEST_P(DrillDown, AccountLinesAreSubtotalledByGroup)
{
    EXPECT_EQ(lines(inputs(), DrillKind::Accounts, "CLIENT,SETTLEMENT,FDR"), (QStringList{"[ :  0]", "[ TOT : 0]"}));
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}});
    account("HDFCS", {{"GROUPLEVEL1", "Bank Accounts"}});
    line("CLIENT", "HDFC", "HDFC", -1000);
    line("SETTLEMENT", "HDFCS", "HDFCS", -500);
    line("FDR", "FD1", "FD1", -200);
    line("CLIENT", "#", "#", -99);
    line("COL-CC", "NSECOLL", "NSE", 40);
    EXPECT_EQ(lines(inputs(), DrillKind::Accounts, "CLIENT,SETTLEMENT,FDR"),
              (QStringList{"FD1 -200", "[* :  -200]", "HDFC -1000", "HDFCS -500", "[Bank Accounts :  -1500]", "[ TOT : -1700]"}));
    EXPECT_EQ(lines(inputs(), DrillKind::Accounts, "COL-CC"), (QStringList{"NSECOLL 40", "[* :  40]", "[ TOT : 40]"}));
}

TEST_P(DrillDown, ClientBalancesInPostingAndRealDateMode)
{
    for (const auto& [code, bal, cash] : {std::tuple{"C1", 500.0, 200.0}, std::tuple{"C2", -300.0, -300.0},
                                          std::tuple{"C3", 0.0, 0.0}, std::tuple{"C4", 50.0, 50.0}})
        insert("SYSADM.DRCRCODE", {{"WDATE", kDay}, {"CODE", code}, {"BAL", bal}, {"CASHBAL", cash}});
    for (const auto& [code, bal] : {std::pair{"C1", 400.0}, std::pair{"C2", -100.0}, std::pair{"C3", 0.0}})
        insert("SYSADM.DRCRCODE_REAL", {{"WDATE", kDay}, {"CODE", code}, {"BAL", bal}, {"CASHBAL", bal}});
    DrillInputs in = inputs();
    EXPECT_EQ(lines(in, DrillKind::Balances, "CREDITOR"), (QStringList{"C1 500 300 200 0", "C4 50 0 50 0", "[Net : 550]"}));
    EXPECT_EQ(lines(in, DrillKind::Balances, "DEBITOR"), (QStringList{"C2 -300 0 -300 0", "[Net : -300]"}));
    EXPECT_FALSE(tamvex::supv::drillShowsPosting(DrillKind::Balances, in));
    in.clientPostingDate = "N";
    EXPECT_TRUE(tamvex::supv::drillShowsPosting(DrillKind::Balances, in));
    EXPECT_EQ(lines(in, DrillKind::Balances, "CREDITOR"),
              (QStringList{"C1 400 0 400 500", "C2 0 0 0 -300", "C3 0 0 0 0", "C4 0 0 0 50", "[Net : 400]"}));
    EXPECT_EQ(lines(in, DrillKind::Balances, "DEBITOR"), (QStringList{"C2 -100 0 -100 0", "[Net : -100]"}));
}

TEST_P(DrillDown, OwnSecuritiesAreSummedPerCode)
{
    for (const auto& [code, value] : {std::pair{"SECCC", 100.0}, std::pair{"SECCC", 50.5}, std::pair{"SECC2", 10.0}})
        insert("SYSADM.SEC_CC", {{"WDATE", kDay}, {"CODE", code}, {"STOCKVAL", value}});
    EXPECT_EQ(lines(inputs(), DrillKind::SecCc), (QStringList{"SECC2 10", "SECCC 150.5", "[Net : 160.5]"}));
    EXPECT_EQ(lines(inputs(), DrillKind::SecCm), QStringList{"[Net : 0]"});
}

TEST_P(DrillDown, MarginOfCreditBalanceClientsInEachForm)
{
    marginRows();
    DrillInputs in = inputs();
    EXPECT_EQ(lines(in, DrillKind::Margin), (QStringList{"C1 470", "C2 7", "[Net : 477]"}));
    in.marginType = "BOTH";
    EXPECT_EQ(lines(in, DrillKind::Margin), (QStringList{"C1 470", "C2 107", "[Net : 577]"}));
    in.marginType = "MG13";
    s().gBseInitElm = "Y";
    EXPECT_EQ(lines(in, DrillKind::Margin).first(), "C1 472");
    s().gBseInitElm = "N";
    s().gEnhMtmLoss = "Y";
    EXPECT_EQ(lines(in, DrillKind::Margin).first(), "C1 600");
    s().gEnhMtmLoss = "N";
    s().gCompanyName = "KAVRO CAPITAL";  // a zero balance is no creditor here
    EXPECT_EQ(lines(in, DrillKind::Margin), (QStringList{"C1 470", "[Net : 470]"}));
    s().gCompanyName = "MERIDIAN STOCK BROKING";

    // The capped rule: margin less repledge, not above the credit balance, never negative.
    in.enhNewFormat = true;
    EXPECT_EQ(lines(in, DrillKind::Margin), (QStringList{"C1 350", "C2 0", "PRO1 0", "[Net : 350]"}));
    // Per exchange, with the repledge of the clearing file: a segment never goes below 0.
    s().gEnRplgFile = "Y";
    EXPECT_EQ(lines(in, DrillKind::Margin), (QStringList{"C1 150", "PRO1 0", "[Net : 150]"}));
}

TEST_P(DrillDown, ProprietaryMarginAndTheMg02Row)
{
    marginRows();
    DrillInputs in = inputs();
    EXPECT_EQ(lines(in, DrillKind::Pro), (QStringList{"PRO1 70", "P(MG02) 20", "[Net : 90]"}));
    in.proClient.clear();
    EXPECT_EQ(lines(in, DrillKind::Pro), (QStringList{"P(MG02) 77", "[Net : 77]"}));
    // No PRO code: MC leaves nobody out.
    EXPECT_EQ(lines(in, DrillKind::Margin), (QStringList{"C1 470", "C2 7", "PRO1 85", "[Net : 562]"}));
}

TEST_P(DrillDown, CommodityModeReadsTheOwnersCommodityMargin)
{
    marginRows();
    fo("C1", "MCX", "MG13", 0, 80, 0);
    fo("PRO1", "NMCE", "MG13", 0, 0, 0);
    db().exec("UPDATE SYSADM.FOMARGIN SET MARGIN = 30 WHERE CLIENTCD = 'PRO1' AND EXCHANGE = 'NMCE'");
    s().gDbMode = "COM";
    EXPECT_EQ(lines(inputs(), DrillKind::Margin), (QStringList{"C1 80", "[Net : 80]"}));
    EXPECT_EQ(lines(inputs(), DrillKind::Pro), (QStringList{"PRO1 30", "[Net : 30]"}));
}

TAMVEX_ON_ENGINES(DrillDown);

}  // namespace
}  // namespace tamvex::test::supvtest
