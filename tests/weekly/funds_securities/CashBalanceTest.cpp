// The weekly balance of NSE, BSE and MCX: which clients are reported under which options,
// the fields of a row per exchange, and the upload files, on both engines.
#include <functional>

#include "FundsFixture.h"
#include "core/session/Settings.h"
#include "platform/db/CountingDb.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ScriptedUi.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

using namespace tamvex;
using namespace tamvex::test::funds;

namespace {

class CashBalance : public FundsTest {
protected:
    void SetUp() override
    {
        FundsTest::SetUp();
        s().settings().setValue("Firms/PlaceholderEmail", "noreply@meridian.in");
        insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "12345"}});
        insert("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "6543"}});
        scrip("S1", "INE001A01011");
        rate("S1", 100.0, 50.0);
        scrip("S2", "INE002A01012");
        rate("S2", 12.5, 20.0);

        // C1: balances on two exchanges, held and deposited securities, settled twice.
        client("C1", {{"PAR_NAME", "ANITA SHAH"}, {"EMAILNO", "anita@example.in;shah@example.in"}, {"SHORTNM", "ANI01"},
                      {"BRANCHIND", "PUN"}});
        balance("C1", 1500.5, "NSEBAL", 1000.25);
        db().exec("UPDATE SYSADM.DRCRCODE SET BSEBAL = 500.25 WHERE CODE = 'C1'");
        demat("C1", "S1", 10);
        demat("C1", "S2", 3);
        deposit("C1", "S1", 4);
        insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", QDate(2024, 7, 5)}});
        insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", QDate(2024, 8, 17)}});
        // C2: no PAN, mobile or e-mail, a debit balance, never settled.
        client("C2", {{"PAR_NAME", "BHARAT RAO"}, {"ITAXNO", QVariant()}, {"MOBILENOS", QVariant()}, {"EMAILNO", QVariant()}});
        balance("C2", -250);
        // C3: nil and active (opened in the period); C4 nil and not active.
        client("C3", {{"INTRODATE", QDate(2024, 6, 1)}});
        balance("C3", 0, "NSEBAL", 0);
        client("C4");
        balance("C4", 0);
        // C5: a debit balance that the securities' figures would cancel in a plain sum.
        client("C5", {{"ACTIVEFLAG", "00000001000000000000"}});
        balance("C5", -205);
        deposit("C5", "S1", 2);
        // C6: nothing across exchanges, a balance on NSE.
        client("C6");
        balance("C6", 0, "NSEBAL", 100);
        calculated();
    }
    void demat(const QString& code, const QString& scripCode, double credit)
    {
        insert("SYSADM.DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", code}, {"SCRIPCD", scripCode}, {"CREDIT", credit}, {"DDATE", kAsOn}});
    }
    void deposit(const QString& code, const QString& scripCode, double credit)
    {
        insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", code}, {"SCRIPCD", scripCode}, {"DQTYCREDIT", credit}, {"TRXDATE", kAsOn}});
    }
    fundsec::BalanceResult show(const fundsec::BalanceRequest& r, const fundsec::FundsParameters& p = {})
    {
        auto result = fundsec::showBalance(s(), p, r);
        if (!result) throw std::logic_error("nothing shown");
        return *result;
    }
    // The code column of the client rows, in order.
    static QStringList codes(const fundsec::BalanceResult& b)
    {
        QStringList out;
        for (int r = b.sheet.rowCount() - b.clientRows; r < b.sheet.rowCount(); ++r) out << b.sheet.text(r, 2);
        return out;
    }
    static QStringList row(const fundsec::BalanceResult& b, int clientRow)
    {
        return b.sheet.rows[size_t(b.sheet.rowCount() - b.clientRows + clientRow)].mid(1);
    }
};

struct SelectionCase {
    const char* name;
    std::function<void(fundsec::BalanceRequest&, fundsec::FundsParameters&)> setUp;
    QStringList codes;
};

}  // namespace

TEST_P(CashBalance, WhichClientsAreReported)
{
    using R = fundsec::BalanceRequest;
    using P = fundsec::FundsParameters;
    const std::vector<SelectionCase> cases = {
        {"balance rows by code; a cancelling sum is no nil row", [](R&, P&) {}, {"C1", "C2", "C5", "C6"}},
        {"nil rows of active clients after them", [](R& r, P&) { r.includeNil = true; }, {"C1", "C2", "C5", "C6", "C3"}},
        {"only nil rows, whatever the other box says",
         [](R& r, P&) { r.onlyNil = r.includeNil = true; },
         {"C3"}},
        {"PAN, mobile and e-mail mandatory", [](R& r, P&) { r.panMandatory = true; }, {"C1", "C5", "C6"}},
        {"mobile mandatory", [](R& r, P&) { r.mobileMandatory = true; }, {"C1", "C5", "C6"}},
        {"e-mail mandatory", [](R& r, P&) { r.emailMandatory = true; }, {"C1", "C5", "C6"}},
        {"UCC registrations of the exchange",
         [this](R& r, P&) {
             r.uccOnly = true;
             insert("SYSADM.UCC_CODE", {{"CODE", "C1"}, {"EXCH", "NSE"}});
             insert("SYSADM.UCC_CODE", {{"CODE", "C2"}, {"EXCH", "BSE"}});
         },
         {"C1"}},
        {"short codes, clients without one left out", [](R&, P& p) { p.en7DaysClient = "N"; }, {"ANI01"}},
        {"short codes where there are some", [](R&, P& p) { p.en7DaysClient = "X"; }, {"ANI01", "C2", "C5", "C6"}},
        {"custodial clients left out",
         [this](R&, P& p) {
             p.ignCustCode = "Y";
             db().exec("UPDATE SYSADM.PARTYMST SET CPCODE = 'CP1' WHERE PAR_CODE = 'C5'");
         },
         {"C1", "C2", "C6"}},
        {"disabled accounts left out",
         [this](R&, P& p) {
             p.ignDisCode = "Y";
             db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'C6'");
         },
         {"C1", "C2", "C5"}},
        {"closed by the date left out, closed the day after shown",
         [this](R&, P&) {
             db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Closed', ACSTATUSDATE = :D WHERE PAR_CODE = 'C2'", {{"D", kAsOn}});
             db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Closed', ACSTATUSDATE = :D WHERE PAR_CODE = 'C5'",
                       {{"D", kAsOn.addDays(1)}});
         },
         {"C1", "C5", "C6"}},
        {"no active segment, demat-charge names and other groups left out",
         [this](R&, P&) {
             db().exec("UPDATE SYSADM.PARTYMST SET ACTIVEFLAG = '00001000000000000000' WHERE PAR_CODE = 'C6'");
             db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'DM-NSE CHARGES' WHERE PAR_CODE = 'C2'");
             db().exec("UPDATE SYSADM.PARTYMST SET GROUPLEVEL1 = 'Other' WHERE PAR_CODE = 'C5'");
         },
         {"C1"}},
        {"no segment test for a company Like PELKO*",
         [this](R&, P&) {
             s().gCompanyName = "PELKON SHARES";
             db().exec("UPDATE SYSADM.PARTYMST SET ACTIVEFLAG = NULL");
         },
         {"C1", "C2", "C5", "C6"}},
        {"MCX currency clients only",
         [this](R& r, P&) {
             r.mcxCurrencyOnly = true;
             s().gCurrLink = "CURR";
             s().gCurrDbUser = "CURR";
             insert("CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "C5"}, {"EXCHANGE", "MCX"}});
             insert("CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "C6"}, {"EXCHANGE", "NSE"}});
         },
         {"C5"}},
        {"another exchange's balance column", [](R& r, P&) { r.exchange = "MCX"; }, {"C1", "C2", "C5"}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        s().gCompanyName = "MERIDIAN STOCK BROKING";
        s().gCurrLink.clear();
        R r = request();
        P p;
        c.setUp(r, p);
        EXPECT_EQ(codes(show(r, p)), c.codes);
        db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = NULL, ACSTATUSDATE = NULL, CPCODE = NULL,"
                  " ACTIVEFLAG = '10000000000000000000', GROUPLEVEL1 = GROUPCODE");
        db().exec("UPDATE SYSADM.PARTYMST SET ACTIVEFLAG = '00000001000000000000' WHERE PAR_CODE = 'C5'");
        db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'BHARAT RAO' WHERE PAR_CODE = 'C2'");
        db().exec("DELETE FROM SYSADM.UCC_CODE");
        db().exec("DELETE FROM CURR.CUPARTYMST_FIXES");
    }
}

TEST_P(CashBalance, FieldsOfARowByExchange)
{
    fundsec::BalanceRequest r = request();
    fundsec::BalanceResult nse = show(r);
    EXPECT_EQ(nse.memberId, "12345");
    EXPECT_EQ(nse.sheet.text(0, 1), "Aug-24");
    EXPECT_EQ(nse.sheet.text(0, 3), "4");
    EXPECT_EQ(nse.sheet.text(2, 8), "Total number of ISINs");
    EXPECT_EQ(nse.sheet.text(2, 10), "Total number of ISINs pledged");
    EXPECT_EQ(row(nse, 0), QStringList({"ANITA SHAH", "C1", "ABCDE1234F", "anita@example.in", "9800000001", "1000.25",
                                        "1500.50", "2", "17", "1", "4", "400.00", "05-JUL-24"}));
    EXPECT_EQ(row(nse, 1), QStringList({"BHARAT RAO", "C2", "NNNNN1111N", "noreply@meridian.in", "6666666666", "0.00",
                                        "-250.00", "0", "0", "0", "0", "0.00", "NA"}));

    r.exchange = "BSE";
    fundsec::BalanceResult bse = show(r);
    EXPECT_EQ(bse.memberId, "6543");
    EXPECT_EQ(bse.sheet.text(0, 6), "Fund Balance(BSE)");
    EXPECT_EQ(bse.sheet.text(1, 13), "(DD-MMM-YY)");
    EXPECT_EQ(row(bse, 0), QStringList({"ANITA SHAH", "C1", "ABCDE1234F", "anita@example.in", "9800000001", "500.25",
                                        "1500.50", "2", "17", "1", "4", "400.00", "05-07-2024", "A"}));

    r.exchange = "MCX";
    r.includeNcom = r.includeBranch = true;
    fundsec::BalanceResult mcx = show(r);
    EXPECT_EQ(mcx.sheet.cols, 19);
    EXPECT_EQ(mcx.sheet.text(0, 18), "BRANCH");
    EXPECT_EQ(mcx.sheet.text(0, 16), "Last balance settlement date");
    EXPECT_EQ(row(mcx, 0), QStringList({"ANITA SHAH", "C1", "ABCDE1234F", "9800000001", "anita@example.in", "0.00", "1500.50",
                                        "2", "17", "1", "4", "400.00", "0.00", "0.00", "0.00", "05-07-2024", "", "PUN"}));

    // New format: no fund balance of the exchange, the active clients of every exchange.
    r = request();
    r.newFormat = r.includeNil = true;
    insert("SYSADM.FOBILL", {{"CLIENTID", "C4"}, {"BDATE", kAsOn}, {"EXCHANGE", "BSE"}});
    fundsec::BalanceResult fresh = show(r);
    EXPECT_EQ(codes(fresh), QStringList({"C1", "C2", "C5", "C6", "C3", "C4"}));
    EXPECT_EQ(row(fresh, 0)[5], "0.00");
    EXPECT_EQ(row(fresh, 0)[6], "1500.50");
}

TEST_P(CashBalance, StopsWithAMessageWhenItsTablesLackTheDate)
{
    fundsec::BalanceRequest r = request();
    r.asOn = r.asOn.addDays(1);
    EXPECT_FALSE(fundsec::showBalance(s(), {}, r));
    EXPECT_EQ(ui().messages.back().text, "No client balances for 17-08-2024: run Calc Data for it first");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SECURITY_FUND").toInt(), 0);  // nothing was run

    // One table of the set without the day is enough, whichever table the options read (with
    // the margin box and no posting-date switch the file reads the balances by real date with
    // the margin accounts).
    for (const char* table : {"DRCRCODE_REAL_MARGIN", "DRCRCODE_MARGIN"}) {
        SCOPED_TRACE(table);
        calculated();
        db().exec(QString("DELETE FROM SYSADM.%1").arg(table));
        for (bool margin : {false, true}) {
            r = request();
            r.withMargin = margin;
            ui().clearShown();
            EXPECT_FALSE(fundsec::showBalance(s(), {}, r));
            EXPECT_EQ(ui().messages.back().text, "No client balances for 16-08-2024: run Calc Data for it first");
        }
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SECURITY_FUND").toInt(), 0);

    ddl::dropTable(db(), "SYSADM", "CM_SETTLED_CLIENTS");
    EXPECT_FALSE(fundsec::showBalance(s(), {}, request()));
    EXPECT_EQ(ui().messages.back(), (Shown{"Table doesn't Exist", "Validate", Icon::Warning}));
}

TEST_P(CashBalance, UploadFilesAsGoldenFiles)
{
    fundsec::BalanceRequest r = request();
    r.includeNil = true;
    const fundsec::BalanceResult nse = show(r);
    const fundsec::ExportBoxes boxes{"NSE", r.asOnText, false};
    const auto upload = fundsec::exportForUpload(s(), &nse, boxes);
    ASSERT_TRUE(upload);
    EXPECT_TRUE(upload->endsWith("/12345_Aug_24_C_01.csv"));
    expectGolden(*upload, "nse_upload.csv");
    EXPECT_EQ(ui().messages.back().text, "File Successfully Exported : " + *upload);
    const auto copy = fundsec::exportBalance(s(), &nse, boxes);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->endsWith("/NSE_16082024.csv"));
    EXPECT_EQ(bytes(*copy), bytes(*upload));

    r.exchange = "BSE";
    const fundsec::BalanceResult bse = show(r);
    const auto bseFile = fundsec::exportForUpload(s(), &bse, {"BSE", r.asOnText, false});
    ASSERT_TRUE(bseFile);
    EXPECT_TRUE(bseFile->endsWith("/6543_CFS_20082024.csv"));  // the day of the export
    expectGolden(*bseFile, "bse_upload.csv");

    r.exchange = "MCX";
    const fundsec::BalanceResult mcx = show(r);
    const auto mcxFile = fundsec::exportForUpload(s(), &mcx, {"MCX", r.asOnText, true});
    ASSERT_TRUE(mcxFile);
    EXPECT_TRUE(mcxFile->endsWith("/MCX_20082024.xlsx"));
    const SheetCells cells = WorkbookReader(*mcxFile).sheet(0);
    ASSERT_EQ(cells.rowCount(), mcx.sheet.rowCount());
    for (int row = 0; row < mcx.sheet.rowCount(); ++row)
        for (int col = 1; col < mcx.sheet.cols; ++col)
            EXPECT_EQ(cells.text(row + 1, col), mcx.sheet.text(row, col)) << row << "," << col;
}

TEST_P(CashBalance, ExportsRefuseWhatTheGridDoesNotShow)
{
    const fundsec::BalanceRequest r = request();
    EXPECT_FALSE(fundsec::exportForUpload(s(), nullptr, {"NSE", r.asOnText, false}));
    EXPECT_EQ(ui().messages.back().text, "Press \"Show\" first.");
    const fundsec::BalanceResult nse = show(r);
    EXPECT_FALSE(fundsec::exportForUpload(s(), &nse, {"BSE", r.asOnText, false}));
    EXPECT_EQ(ui().messages.back().text, "The grid shows NSE as on 16-08-2024: press \"Show\" for BSE as on 16-08-2024 first.");
    EXPECT_FALSE(fundsec::exportBalance(s(), &nse, {"NSE", "17-08-2024", false}));
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_FALSE(fundsec::exportForUpload(s(), &nse, {"NMCE", r.asOnText, false}));

    fundsec::BalanceResult noMember = nse;
    noMember.memberId.clear();
    EXPECT_FALSE(fundsec::exportForUpload(s(), &noMember, {"NSE", r.asOnText, false}));
    EXPECT_EQ(ui().messages.back().text, "The member id of NSE is empty: the file cannot be named.");
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());

    // A file of the same name is replaced only when the user agrees.
    const auto first = fundsec::exportForUpload(s(), &nse, {"NSE", r.asOnText, false});
    ASSERT_TRUE(first);
    QFile::resize(*first, 3);
    ui().answer(Answer::No);
    EXPECT_FALSE(fundsec::exportForUpload(s(), &nse, {"NSE", r.asOnText, false}));
    EXPECT_EQ(QFileInfo(*first).size(), 3);
    ui().answer(Answer::Yes);
    EXPECT_TRUE(fundsec::exportForUpload(s(), &nse, {"NSE", r.asOnText, false}));
    EXPECT_GT(QFileInfo(*first).size(), 3);
}

TEST_P(CashBalance, TheFirmVanduReportsItsOwnClientReport)
{
    s().gCompanyName = "VANDU SHARES";
    insert("SYSADM.SHORT_RPT_CLIENT", {{"PARTY_CD", "C2"}, {"WDATE", kAsOn}, {"LDG_BAL", 0.0}, {"NSE_BAL", 0.0}});
    insert("SYSADM.SHORT_RPT_CLIENT",
           {{"PARTY_CD", "C1"}, {"WDATE", kAsOn}, {"LDG_BAL", 900.0}, {"NSE_BAL", 700.0}, {"BSE_BAL", 200.0}});
    insert("SYSADM.LAST_SETL_DATE", {{"CODE", "C1"}, {"DT2", QDate(2024, 7, 5)}});
    insert("SYSADM.STK_RPT", {{"CLIENTCD", "C1"}, {"ISINCODE", "INE001A01011"}, {"STOCK_CM", 10.0}, {"STOCK_FO", 2.0},
                              {"STOCK_CDS", 1.0}, {"RATE", 100.0}, {"BRANCHIND", "HO"}});
    insert("SYSADM.STK_RPT", {{"CLIENTCD", "C1"}, {"ISINCODE", "INE002A01012"}, {"STOCK_CM", 5.0}, {"STOCK_FO", 0.0},
                              {"STOCK_CDS", 0.0}, {"RATE", 10.0}, {"BRANCHIND", "HO"}});
    insert("SYSADM.STK_RPT", {{"CLIENTCD", "C1"}, {"ISINCODE", "INE003A01013"}, {"STOCK_CM", 5.0}, {"BRANCHIND", "TM01"}});
    fundsec::BalanceRequest r = request();
    r.onlyNil = r.panMandatory = true;  // no effect for this firm
    const fundsec::BalanceResult b = show(r);
    EXPECT_EQ(codes(b), QStringList({"C1", "C2"}));
    EXPECT_EQ(row(b, 0), QStringList({"ANITA SHAH", "C1", "ABCDE1234F", "anita@example.in", "9800000001", "700.00", "900.00",
                                      "3", "15", "1", "3", "300.00", "05-JUL-24"}));
}

// The Show works on all its clients at once: more clients, held and deposited securities
// and balances add rows to the grid, never statements.
TEST_P(CashBalance, ItsStatementsDoNotGrowWithItsClients)
{
    auto counting = std::make_unique<CountingDb>(std::move(s().con1));
    CountingDb* watched = counting.get();
    s().con1 = std::move(counting);
    fundsec::BalanceRequest r = request();
    r.includeNil = true;
    const auto statementsOfShow = [&](int& rows) {
        const qint64 before = watched->statements;
        const fundsec::BalanceResult b = show(r);
        rows = b.clientRows;
        return watched->statements - before;
    };
    int rows = 0, moreRows = 0;
    statementsOfShow(rows);  // the first Show also completes the work tables' layout
    const qint64 first = statementsOfShow(rows);
    for (int i = 0; i < 40; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        client(code);
        balance(code, 10 + i, "NSEBAL", i);
        demat(code, i % 2 ? "S1" : "S2", 1 + i);
        if (i % 3 == 0) deposit(code, "S1", 2);
    }
    EXPECT_EQ(statementsOfShow(moreRows), first);
    EXPECT_EQ(moreRows, rows + 40);
}

TAMVEX_ON_ENGINES(CashBalance);
