// The capital-market client ledger files in the "16012021" and "14022022" layouts: the
// sources of each column, the firm rules, the filters, the stored rows and the information
// rows, on both engines.
#include "FinBankFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "weekly/fin_bank/LedgerSql.h"

using namespace tamvex;
using namespace tamvex::test::finbank;

namespace {

class FinBankCapitalLedger : public FinBankTest {
protected:
    void SetUp() override
    {
        FinBankTest::SetUp();
        client("C1", {{"SHORTNM", "U1"}, {"ITAXNO", "AAAPC1111C"}, {"MGNCODE", "M1"}, {"PAR_NAME", "  ANITA SHAH "}});
        client("C2", {{"ITAXNO", QVariant()}});
        client("C3");
        client("C4");
        balance("DRCRCODE_MARGIN", "C1", kDay1, 1000, {{"MCXCOMBAL", 100}});
        balance("DRCRCODE", "C1", kDay1, 900);
        balance("DRCRCODE_REAL", "C1", kDay1, 800);
        balance("E_CODE", "C1", kDay1, 50);
        balance("DRCRCODE_MARGIN", "C2", kDay1, -500);
        balance("DRCRCODE", "C2", kDay1, -500);
        balance("DRCRCODE_MARGIN", "C3", kDay2, 0);  // nil, active
        balance("DRCRCODE_MARGIN", "C4", kDay2, 0);  // nil, not active
        insert("SYSADM.FOBILL", {{"CLIENTID", "C3"}, {"BDATE", QDate(2024, 1, 5)}});
        for (const auto& [type, amount] : {std::pair{"FDR", 100}, {"UNCL", 30}, {"BG", 20}})
            insert("SYSADM.FDRBG", {{"WDATE", kDay1}, {"CODE", "C1"}, {"BAL", amount}, {"EXCH", "NSE"}, {"TYPE", type}});
        voucher("BPV", "C1", kDay1, 5000, 0);
        voucher("BPV", "C1", kDay1, 700, 0, "REVERSAL OF BPV");
        voucher("BRV", "C2", kDay1, 0, 300, {}, "UnPosted");
        insert("SYSADM.EN_MTFCOLL", {{"WDATE", kDay1}, {"CODE", "C1"}, {"MTF", -2000}, {"COLL", 400}});
        ensureTable(s(), kEnOptMtm);
        insert("SYSADM.EN_OPTMTM", {{"WDATE", kDay1}, {"CODE", "C1"}, {"VALUE", 10}});
        trial(kDay1, "Net Debtors/Creditors Summary", "#", -500, "Debtors");
        trial(kDay1, "Net Debtors/Creditors Summary", "#", 1000, "Creditors");
        trial(kDay1, "Client Margin(MG02)", "#", -70, "Creditors Code");
        trial(kDay1, "BG", "#", -20);
        trial(kDay2, "MF-CM", "#", 15.5);
    }
    void voucher(const QString& type, const QString& code, const QDate& day, double debit, double credit,
                 const QString& narration = {}, const QString& number = "V1")
    {
        insert("SYSADM.VOUFILE", {{"VOUTYPE", type}, {"CLIENTCODE", code}, {"VOUDATE", day}, {"DEBIT", debit},
                                  {"CREDIT", credit}, {"NARR1", narration}, {"VOUNO", number}});
    }
    LedgerFile show(bool layout2022 = true, const FinBankRequest& r = period())
    {
        auto f = showNewLayout(s(), r, parameters, layout2022);
        EXPECT_TRUE(f.has_value());
        return f ? *f : LedgerFile();
    }
    // Column n (from 1) of the client's row of the date; "?" when there is none.
    QString cell(const LedgerFile& f, const QString& ucc, int n, const QDate& day = kDay1, const QString& mtf = "NON MTF")
    {
        for (const QStringList& r : rowsFor(f, ucc))
            if (r[1] == day.toString("dd-MM-yyyy") && r[5] == mtf) return r[n - 1];
        return "?";
    }
    int storedRows() { return int(db().scalar("SELECT COUNT(*) FROM SYSADM.VEVEVED_FIN_CODE").toLongLong()); }
};

TEST_P(FinBankCapitalLedger, Layout2022FileAndStoredRows)
{
    const FinBankRequest r = period();
    LedgerFile f = show(true, r);
    ASSERT_EQ(f.captions.size(), 26);
    // Stored: C1 twice (NON MTF and MTF), C2, C3's nil row; C4 is not active.
    EXPECT_EQ(storedRows(), 4);
    EXPECT_TRUE(db().first("SELECT 1 FROM SYSADM.VEVEVED_FIN_CODE WHERE PAR_CODE = 'C2' AND ITAXNO IS NULL").has_value());
    expectExported(f, r, "ledger_2022_nse.csv");

    // Another run of the period replaces its rows; an earlier day of another period stays.
    insert("SYSADM.VEVEVED_FIN_CODE", {{"PAR_CODE", "OLD"}, {"TDATE", QDate(2024, 8, 1)}});
    show(false);
    EXPECT_EQ(storedRows(), 4);
}

TEST_P(FinBankCapitalLedger, BalancesFollowTheSwitches)
{
    struct Case {
        const char* name;
        const char* change;  // statement run before the build
        const char* company;
        bool includeFdr;
        int column;
        const char* expected;
    };
    const char* const realDate = "UPDATE SYSADM.PARA SET CLIENT_POSTINGDATE = 'N'";
    const Case cases[] = {
        {"A with early pay-in, less FDR, plus collateral", nullptr, nullptr, false, 7, "1350"},
        {"B clear by posting date, option MTM", nullptr, nullptr, false, 8, "1210"},
        {"C adds the day's payment, not the reversal", nullptr, nullptr, false, 9, "6210"},
        {"FDR shown apart", nullptr, nullptr, false, 14, "100"},
        {"uncleared by posting date: none from FDRBG", nullptr, nullptr, false, 19, "0"},
        {"Include FDR IN bal keeps FDR in A", nullptr, nullptr, true, 7, "1450"},
        {"Include FDR IN bal: FDR column 0", nullptr, nullptr, true, 14, "0"},
        {"MGN_FIN Y takes MTF and collateral out of A", "UPDATE SYSADM.PARA SET MGN_FIN = 'Y'", nullptr, false, 7, "2950"},
        {"real date: B from DRCRCODE_REAL", realDate, nullptr, false, 8, "1110"},
        {"real date: uncleared from FDRBG", realDate, nullptr, false, 19, "30"},
        {"Jaxmor counts the uncleared amounts once", realDate, "JAXMOR SECURITIES", false, 19, "30"},
        {"Jaxmor by posting date: once too", nullptr, "JAXMOR SECURITIES", false, 19, "30"},
        {"not frozen: not unclaimed", nullptr, nullptr, false, 22, "NO"},
        {"frozen with a credit: unclaimed, the bank account", "UPDATE SYSADM.PARTYMST SET AC_FREEZE = 'Y'", nullptr, false, 23,
         "00112233"},
        {"frozen: no settlement date", "UPDATE SYSADM.PARTYMST SET AC_FREEZE = 'Y'", nullptr, false, 24, "NA"},
        {"disabled counts only with EN_UN_ACSTATUS", "UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Disabled'", nullptr, false, 22, "NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("UPDATE SYSADM.PARA SET MGN_FIN = 'N', CLIENT_POSTINGDATE = 'Y', EN_UN_ACSTATUS = 'N', EN_BANKNO = '00112233'");
        db().exec("UPDATE SYSADM.PARTYMST SET AC_FREEZE = NULL, ACSTATUS = NULL");
        if (c.change) db().exec(c.change);
        s().gCompanyName = c.company ? c.company : "MERIDIAN STOCK BROKING";
        reload();
        FinBankRequest r = period();
        r.includeFdr = c.includeFdr;
        EXPECT_EQ(cell(show(true, r), "U1", c.column), c.expected);
    }
}

TEST_P(FinBankCapitalLedger, RowsLeftOutOrKept)
{
    insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C2"}, {"TRADE_DATE", QDate(2024, 8, 9)}});
    insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C2"}, {"TRADE_DATE", kDay2}});
    client("C5", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", kDay1}, {"CPCODE", "CP9"}});
    balance("DRCRCODE_MARGIN", "C5", kDay1, 10);
    balance("DRCRCODE_MARGIN", "C2", kDay2, -500);

    LedgerFile f = show();
    EXPECT_EQ(cell(f, "C2", 24), "09-08-2024");  // the latest settlement on or before the day
    EXPECT_EQ(cell(f, "C2", 24, kDay2), "13-08-2024");
    EXPECT_EQ(cell(f, "C3", 7, kDay2), "0");  // nil balance of an active client
    EXPECT_EQ(cell(f, "C4", 7, kDay2), "?");
    EXPECT_EQ(cell(f, "C5", 7), "?");  // closed on the From date
    EXPECT_EQ(cell(f, "U1", 21, kDay1, "MTF"), "400");
    EXPECT_EQ(cell(f, "U1", 7, kDay1, "MTF"), "-2000");
    EXPECT_EQ(cell(f, "C2", 4), "ABCDE1234F");
    EXPECT_EQ(cell(f, "U1", 5), "ANITA SHAH");

    para("INCL_CLOSED", "Y");
    EXPECT_EQ(cell(show(), "C5", 7), "10");
    para("IGN_CUSTCODE", "Y");
    EXPECT_EQ(cell(show(), "C5", 7), "?");

    // "UCC Code Only": registered with the exchange by an import of the period.
    ensureTable(s(), kUccCode);
    insert("SYSADM.UCC_CODE", {{"CODE", "U1"}, {"EXCH", "NSE"}, {"TDATE", kDay2}});
    insert("SYSADM.UCC_CODE", {{"CODE", "C2"}, {"EXCH", "BSE"}, {"TDATE", kDay2}});
    FinBankRequest r = period();
    r.uccOnly = true;
    f = show(true, r);
    EXPECT_EQ(cell(f, "U1", 7), "1350");
    EXPECT_EQ(cell(f, "C2", 7), "?");
    EXPECT_EQ(storedRows(), 2);
}

TEST_P(FinBankCapitalLedger, InformationRowsAndLayout2021)
{
    LedgerFile f = show(false);
    ASSERT_EQ(f.captions.size(), 23);
    const auto rows = rowsOf(f);
    QStringList info;
    for (const QStringList& r : rows)
        if (r[2] == "NA") info << r[1] + " " + r[21] + " " + r[22];
    EXPECT_EQ(info, (QStringList{"12-08-2024 TOTAL CR BALANCE 1000", "12-08-2024 TOTAL DR BALANCE -500",
                                 "12-08-2024 TOTAL CR MARGIN 70", "12-08-2024 NON FUNDED BG 20",
                                 "13-08-2024 FREE COLL AT CM 15.5"}));
    // Non-zero rows first, then the nil rows of active clients.
    EXPECT_EQ(rows.front()[2], "C2");
    EXPECT_EQ(rows[2][2], "C3");
    EXPECT_EQ(cell(f, "U1", 6), "?");  // no MTF rows: the client's MTF code marks it
    EXPECT_EQ(cell(f, "U1", 7, kDay1, "MTF"), "950");
    expectExported(f, period(), "ledger_2021_nse.csv");
}

TEST_P(FinBankCapitalLedger, KavroEarlyPayInAndMissingTables)
{
    s().gCompanyName = "KAVRO CAPITAL";
    ensureTable(s(), kMarginBal);
    insert("SYSADM.MARGIN_BAL", {{"WDATE", kDay1}, {"CLIENTCD", "U1"}, {"EPI", 25}});
    client("M-C1");
    balance("DRCRCODE", "M-C1", kDay1, 5);
    LedgerFile f = show();
    EXPECT_EQ(cell(f, "U1", 17), "25");
    EXPECT_EQ(cell(f, "U1", 7), "1275");  // A from DRCRCODE: 900 + 50 - 100 + 400 + 25
    EXPECT_EQ(cell(f, "M-C1", 7), "?");

    db().exec("DROP TABLE SYSADM.MARGIN_BAL");
    ui().clearShown();
    EXPECT_FALSE(showNewLayout(s(), period(), parameters, true).has_value());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.contains("SYSADM.MARGIN_BAL")) << ui().messages[0].text.toStdString();
}

TEST_P(FinBankCapitalLedger, PeriodWithoutDays)
{
    for (const QDate& to : {QDate(), QDate(2024, 8, 11)}) {
        const LedgerFile f = show(true, period(to));
        EXPECT_EQ(f.captions.size(), 26);
        EXPECT_TRUE(f.rows.empty());
    }
    EXPECT_EQ(storedRows(), 0);
}

TEST_P(FinBankCapitalLedger, LastSettlementOfEachDay)
{
    const QDate early(2024, 7, 1), later(2024, 8, 20);
    struct Case {
        const char* code;
        std::vector<QDate> settled;  // an invalid date: a row without one
        QDate expected[3];           // on kDay1, kDay2, kDay3
    };
    const Case cases[] = {
        {"S1", {QDate(2024, 8, 1), kDay1, later}, {kDay1, kDay1, kDay1}},  // one on the From date, one after the To date
        {"S2", {early, kDay3, kDay3}, {early, early, kDay3}},              // twice on the To date
        {"S3", {kDay2, QDate()}, {QDate(), kDay2, kDay2}},                 // none before the period
        {"S4", {later}, {}},
    };
    for (const Case& c : cases)
        for (const QDate& d : c.settled) insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", c.code}, {"TRADE_DATE", d}});
    fillLastSettlementDays(s(), period());
    Db& con = s().db();  // CM_MAX is the session connection's
    EXPECT_EQ(con.scalar("SELECT COUNT(*) FROM (SELECT CODE, TDATE FROM CM_MAX GROUP BY CODE, TDATE HAVING COUNT(*) > 1) D").toLongLong(), 0);
    const QString single = "SELECT " + lastSettlementOf(":C", ":D");
    const QString joined = "SELECT L.MXDATE FROM (SELECT :C AS CODE, :D AS WDATE) G" + lastSettlementJoin("L", "G.CODE", "G.WDATE");
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(QString("%1 day %2").arg(c.code).arg(i + 1).toStdString());
            const Binds b{{"C", c.code}, {"D", kDay1.addDays(i)}};
            EXPECT_EQ(con.scalar(single, b).toDate(), c.expected[i]);
            EXPECT_EQ(con.scalar(joined, b).toDate(), c.expected[i]);
        }
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankCapitalLedger);
