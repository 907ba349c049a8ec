#include "TrialFixture.h"

namespace tamvex::test::trial::margins {


Tweak pro(const char* codes)
{
    return options([codes](TrialOptions& o) { o.balance.proClient = codes; });
}
const Tweak kRplgFile = withSession([](Session& s) { s.gEnRplgFile = "Y"; });
const Tweak kEnhMtmLoss = withSession([](Session& s) { s.gEnhMtmLoss = "Y"; });
const Tweak kBefore = options([](TrialOptions& o) { o.beforeJune2020 = true; });

QStringList one(const char* line) { return {QString(line)}; }

class MarginLines : public TrialTest {
protected:
    void fixture() override
    {
        for (const char* c : {"D1", "D2", "Z0", "K1", "K2", "K3", "K4", "N1", "P1", "P2", "P4"}) account(c);
        account("P3", {{"GROUPLEVEL1", "Other"}});
        // Client balances of the date: debtors D1, D2; Z0 at 0; creditors K1 to K4; N1 none.
        for (const auto& [code, amount] : std::vector<std::pair<const char*, double>>{
                 {"D1", -1000}, {"D2", -10}, {"Z0", 0}, {"K1", 500}, {"K2", 100}, {"K3", 50}, {"K4", 1000}})
            balanceRow("DRCRCODE", code, amount);
        balanceRow("DRCRCODE", "K9", 777, QDate(2024, 6, 29));
        balanceRow("DRCRCODE_REAL", "R1", -7);
        balanceRow("DRCRCODE_REAL", "R2", 0);

        // The F&O margin (file type MG13 unless said).
        auto fo = [&](const char* client, std::map<QString, QVariant> more, const QDate& day = kAsOn) {
            if (!more.count("FILETYPE")) more["FILETYPE"] = "MG13";
            margin("FODB.FOMARGIN", client, more, day);
        };
        fo("D1", {{"TYPE", "MG13"}, {"EXCHANGE", "NSE"}, {"INITMARGIN", 300}, {"MTMVALUE", 20}, {"DELVMGN", 10}, {"TOTALMGN", 999},
                  {"VAR_ELM", 100}, {"MTMLOSS", 5}, {"ADLMGN", 1}});
        fo("D1", {{"TYPE", "MG18"}, {"EXCHANGE", "NFO"}, {"INITMARGIN", 1}, {"TOTALMGN", 1}});
        fo("D1", {{"EXCHANGE", "NFO"}, {"INITMARGIN", 5000}, {"TOTALMGN", 5000}}, QDate(2024, 6, 29));
        fo("D2", {{"FILETYPE", "RS13"}, {"EXCHANGE", "NFO"}, {"INITMARGIN", 50}, {"TOTALMGN", 50}});
        fo("K1", {{"EXCHANGE", "NFO"}, {"INITMARGIN", 800}, {"TOTALMGN", 700}});
        fo("K2", {{"EXCHANGE", "NFO"}, {"INITMARGIN", 40}});
        fo("K3", {{"EXCHANGE", "NFO"}, {"MTMVALUE", 9}});
        fo("Z0", {{"EXCHANGE", "NFO"}, {"INITMARGIN", 25}, {"TOTALMGN", 25}});
        fo("N1", {{"EXCHANGE", "NFO"}, {"INITMARGIN", 70}, {"TOTALMGN", 70}});
        fo("P1", {{"TYPE", "MG13"}, {"EXCHANGE", "NFO"}, {"INITMARGIN", 100}, {"TOTALMGN", 100}});
        fo("P1", {{"TYPE", "MG18"}, {"EXCHANGE", "NFO"}, {"INITMARGIN", 1000}, {"TOTALMGN", 1000}});
        margin("SYSADM.FOMARGIN", "D1", {{"FILETYPE", "MG13"}, {"INITMARGIN", 3}});  // the owner's own table
        margin("FODB.FOMARGIN_MG17", "K3", {{"EXCHANGE", "NSE"}, {"INITMARGIN", 30}});
        margin("FODB.FOMARGIN_MG17", "P1", {{"EXCHANGE", "NSE"}, {"INITMARGIN", 20}});
        auto mg02 = [&](const char* table, QVariant client, const char* type, double total) {
            insert(QString("SYSADM.") + table,
                   {{"MARGIN_DATE", kAsOn}, {"CLIENTCD", client}, {"RECORD_TYPE", type}, {"MARGIN_TOTAL", total}});
        };
        mg02("SLB_MG02", "K2", "20", 15);
        mg02("SLB_MG02", "K2", "30", 999);
        mg02("SLB_MG02", "P1", "20", 5);
        // The currency and commodity margin.
        auto cu = [&](const char* client, const char* exchange, const char* file, double m, double loss) {
            margin("CURR.CUMARGIN", client, {{"EXCHANGE", exchange}, {"FILETYPE", file}, {"MARGIN", m}, {"MTMLOSS", loss}});
        };
        cu("K4", "NSE", "MG13", 200, 50);
        cu("K4", "MCX", "MG17", 10, 0);
        cu("K4", "NSE", "RS13", 999, 0);
        cu("K4", "CDS", "MG13", 999, 0);
        cu("D1", "BSE", "MG13", 20, 0);
        cu("P1", "NSE", "MG17", 30, 0);
        margin("CURR.CUMARGIN_MG17", "K4", {{"MARGIN", 10}});
        margin("CURR.CUMARGIN_MG17", "P1", {{"MARGIN", 7}});
        auto com = [&](const char* client, const char* exchange, const char* file, double total, double m) {
            margin("COMM.FOMARGIN", client, {{"EXCHANGE", exchange}, {"FILETYPE", file}, {"TOTALMGN", total}, {"MARGIN", m}});
        };
        com("K4", "MCX", "MG13", 100, 0);
        com("K4", "NMCE", "MG13", 999, 5);
        com("K4", "NCDEX", "MG17", 77, 0);
        com("P1", "MCX", "MG17", 8, 0);
        // Repledges: the deposit file and the clearing file.
        auto fdrbg = [&](const char* code, const char* type, double amount) {
            insert("SYSADM.FDRBG", {{"WDATE", kAsOn}, {"CODE", code}, {"TYPE", type}, {"BAL", amount}});
        };
        fdrbg("K1", "RPLG", 900);
        fdrbg("K4", "RPLG", 100);
        fdrbg("K4", "FDR", 5000);
        fdrbg("D1", "RPLG", 50);
        insert("SYSADM.EN_STOCKRPLG", {{"WDATE", kAsOn}, {"CLIENT", "K1"}, {"SEGMENT", "NSE"}, {"RPLG", 900}});
        insert("SYSADM.EN_STOCKRPLG", {{"WDATE", kAsOn}, {"CLIENT", "K4"}, {"SEGMENT", "BSE"}, {"RPLG", 100}});

        // The PRO ledgers.
        const QDate d(2024, 6, 10);
        trn("P1", d, -500);
        trn("P1", d, 50, {{"SCRIPCD", "SLBMAR"}});
        trn("P1", d, -999, {{"SCRIPCD", "CDSMAR"}});
        trn("P1", QDate(2024, 7, 1), 1000);
        trn("P2", d, 200);
        trn("P3", d, 77);
        trn("P4", d, -200);
        account("P1", {}, "FODB");
        trn("P1", d, 100, {}, "FODB");
        account("P1", {}, "CURR");
        trn("P1", d, 8, {{"SCRIPCD", "F&OMAR"}}, "CURR");
        trn("P1", d, -3, {{"SCRIPCD", "CDSMAR"}}, "CURR");

        // The MG02 files.
        mg02("MARGIN_MG02", "D1", "30", 100);
        mg02("MARGIN_MG02", "K1", "30", 200);
        mg02("MARGIN_MG02", QVariant(), "30", 40);
        mg02("MARGIN_MG02", "P1", "30", 9);
        mg02("MARGIN_MG02", "K1", "10", 999);
        insert("SYSADM.MARGIN_BSE", {{"MARGIN_DATE", kAsOn}, {"CLIENTCD", "Z0"}, {"MARGIN_AMT", 5}, {"MTM_PL", 1}});
    }
};

TEST_P(MarginLines, NetDebtorsAndCreditors)
{
    check({
        {"debtors and creditors of the date", kOld, 2, "",
         {"2|Net Debtors/Creditors Summary|#|Creditors|1650.00", "2|Net Debtors/Creditors Summary|#|Debtors|-1010.00"}},
        {"by realisation date: the other table; a zero balance counts nowhere", k02, 2, "",
         one("2|Net Debtors/Creditors Summary|#|Debtors|-7.00"), {options([](TrialOptions& o) { o.clientPostingDate = "N"; })}},
    });
}

TEST_P(MarginLines, ProNetBalance)
{
    check({
        {"netted over the codes; SLBMAR in; later rows, CDSMAR and other groups out", kOld, 5, "",
         one("5|PRO Net Debtors/Creditors Summary|#|Debtors|-250.00"), {pro("P1,P2,P3")}},
        {"newer: SLBMAR out", k02, 5, "", one("5|PRO Net Debtors/Creditors Summary|#|Debtors|-300.00"), {pro("P1,P2,P3")}},
        {"each linked ledger adds its balance; F&OMAR counts in the currency ledger", kOld, 5, "",
         one("5|PRO Net Debtors/Creditors Summary|#|Debtors|-142.00"), {pro("P1,P2"), kLinks}},
        {"a total of 0: no line", kOld, 5, "", {}, {pro("P2,P4")}},
        {"no PRO code: no line", kOld, 5, "", {}},
        {"a blank beside the comma is part of the code", kOld, 5, "",
         one("5|PRO Net Debtors/Creditors Summary|#|Debtors|-450.00"), {pro("P1, P2")}},
        {"a positive total", kOld, 5, "", one("5|PRO Net Debtors/Creditors Summary|#|Creditors|200.00"), {pro("P2")}},
    });
}

TEST_P(MarginLines, DebtorsMargin)
{
    const char* name = "Debtors Code";
    check({
        // D1: F&O MG13 old 330 (MG18 row 1, other date 5000), currency 20; D2's row is RS13.
        {"old expression and the currency margin", kOld, 4, name, one("4|Client Margin|#|Debtors Code|350.00"), {kLinks}},
        {"enhanced: TOTALMGN and the whole currency MARGIN", kOld, 4, name, one("4|Client Margin|#|Debtors Code|1019.00"),
         {kLinks, kEnhMtmLoss}},
        {"margin type BOTH takes every type", kOld, 4, name, one("4|Client Margin|#|Debtors Code|351.00"),
         {kLinks, options([](TrialOptions& o) { o.marginType = "BOTH"; })}},
        {"file type RS13", kOld, 4, name, one("4|Client Margin|#|Debtors Code|50.00"),
         {kLinks, options([](TrialOptions& o) { o.marginFileType = "RS13"; })}},
        {"new formats: NSE row by VAR_ELM, MTMLOSS and ADLMGN", k02, 4, name, one("4|Client Margin|#|Debtors Code|126.00"), {kLinks}},
        {"_01 for Plimo: the exchange expression", k01, 4, name, one("4|Client Margin|#|Debtors Code|126.00"),
         {kLinks, firm("PLIMO")}},
        {"_01 for another firm: the old one", k01, 4, name, one("4|Client Margin|#|Debtors Code|350.00"), {kLinks}},
        {"each source its own date", kOld, 4, name, one("4|Client Margin|#|Debtors Code|5020.00"),
         {kLinks, options([](TrialOptions& o) { o.balance.marginDate = QDate(2024, 6, 29); })}},
        {"a PRO code is left out", kOld, 4, name, one("4|Client Margin|#|Debtors Code|-"), {kLinks, pro("D1")}},
        {"the NSE link when there is no F&O link", kOld, 4, name, one("4|Client Margin|#|Debtors Code|330.00"),
         {withSession([](Session& s) { s.gNseLink = "FODB"; })}},
        {"neither link: the owner's own margin table", kOld, 4, name, one("4|Client Margin|#|Debtors Code|3.00"), {}},
        {"another file type: nothing counts", kOld, 4, name,
         one("4|Client Margin|#|Debtors Code|-"), {kLinks, options([](TrialOptions& o) { o.marginFileType = "XX"; })}},
    });
}

TEST_P(MarginLines, CreditorsMarginInItsFourForms)
{
    const char* name = "Creditors Code";
    auto line = [](const char* amount) { return one(qPrintable(QString("4|Client Margin|#|Creditors Code|%1").arg(amount))); };
    // Margins: Z0 25 (F&O), K1 800 old / 700 by exchange, K2 40 old / none by exchange with SLB
    // 15, K3 30 (MG17), K4 275 (currency 150 + 10 + MG17 10, commodity 100 + NMCE 5).
    // Balances: K1 500, K2 100, K3 50, K4 1000, Z0 0. Repledges: K1 900 (NSE), K4 100 (BSE).
    check({
        {"old format: whole margin of balances at or above 0", kOld, 4, name, line("1170.00"), {kLinks}},
        {"old format for Kavro: above 0", kOld, 4, name, line("1145.00"), {kLinks, firm("KAVRO SEC")}},
        {"_01: capped at the credit balance", k01, 4, name, line("845.00"), {kLinks}},
        {"_01 for Vexora: exchange expression, capped", k01, 4, name, line("805.00"), {kLinks, firm("VEXORA")}},
        {"_02: less the deposit-file repledge, floored, capped", k02, 4, name, line("220.00"), {kLinks}},
        {"_03 without the repledge file: as _02", k03, 4, name, line("220.00"), {kLinks}},
        {"_02 with the repledge file: netted over the whole margin", k02, 4, name, line("220.00"), {kLinks, kRplgFile}},
        {"_03 with the repledge file: netted per exchange", k03, 4, name, line("820.00"), {kLinks, kRplgFile}},
        {"no margin at all: every creditor counts 0", k01, 4, name, line("0.00"),
         {options([](TrialOptions& o) { o.marginFileType = "XX"; })}},
    });
}

TEST_P(MarginLines, ProMargin)
{
    const char* name = "";
    check({
        // P1: F&O 100 (MG13) and 1000 (MG18), MG17 20, SLB 5, currency MG17 30 and 7, commodity MG17 8.
        {"every source of the PRO codes", kOld, 6, name, one("6|Pro Margin|#|Creditors|165.00"), {kLinks, pro("P1")}},
        {"margin type BOTH", kOld, 6, name, one("6|Pro Margin|#|Creditors|1165.00"),
         {kLinks, pro("P1"), options([](TrialOptions& o) { o.marginType = "BOTH"; })}},
        {"new formats add the SLB margin", k02, 6, name, one("6|Pro Margin|#|Creditors|170.00"), {kLinks, pro("P1")}},
        {"no PRO code: nothing", kOld, 6, name, {}, {kLinks}},
        {"no PRO code in the new formats: every SLB row", k03, 6, name, one("6|Pro Margin|#|Creditors|20.00"), {kLinks}},
    });
}

TEST_P(MarginLines, Mg02Lines)
{
    // MG02 "30": D1 100, K1 200, no client 40, P1 9; SLB "20": K2 15, P1 5; BSE: Z0 5, MTM 1.
    check({
        {"debtors", kOld, 7, "", one("7|Client Margin(MG02)|#|Debtors Code|100.00"), {kBefore}},
        {"creditors at or above 0", kOld, 8, "", one("8|Client Margin(MG02)|#|Creditors Code|220.00"), {kBefore}},
        {"with the BSE mark-to-market", kOld, 8, "", one("8|Client Margin(MG02)|#|Creditors Code|221.00"),
         {kBefore, withSession([](Session& s) { s.gBseInitElm = "Y"; })}},
        {"Kavro: above 0", kOld, 8, "", one("8|Client Margin(MG02)|#|Creditors Code|215.00"), {kBefore, firm("KAVRO")}},
        {"PRO codes and rows of no client", kOld, 9, "", one("9|Pro Margin(MG02)|#|Creditors|54.00"), {kBefore, pro("P1")}},
        {"no PRO code: every row", kOld, 9, "", one("9|Pro Margin(MG02)|#|Creditors|374.00"), {kBefore}},
        {"none from June 2020", kOld, 8, "", {}},
    });
}

TAMVEX_ON_ENGINES(MarginLines);

}  // namespace tamvex::test::trial::margins
