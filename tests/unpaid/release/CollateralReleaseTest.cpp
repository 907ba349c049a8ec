// The collateral release of a settlement's pay-in (release lines, valuation, summary and the
// three lists), the pool accounts' holding reports, and the screen's Show and export of them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/LoginTestHelpers.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/screen/ScreenSupport.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/Golden.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"
#include "unpaid/UnpaidScreens.h"
#include "unpaid/allocation/DematAllocationScreen.h"
#include "unpaid/imports/NetSellImport.h"
#include "unpaid/release/CollateralRelease.h"
#include "unpaid/reports/UnpaidReports.h"

namespace tamvex::test::unpaidreleasetest {
namespace {

using namespace unpaid;

const QDate kPayin(2024, 6, 14), kRate(2024, 6, 13);

TEST(UnpaidRelease, SettlementPatternReportChoiceAndExportFiles)
{
    for (const auto& [settno, pattern] : {std::pair{"NN0512", "N%0512"}, {"NN2412345", "N%2412"}, {"", "%"}, {"B", "B%"}})
        EXPECT_EQ(releaseSettlementPattern(settno), QString::fromLatin1(pattern)) << settno;

    struct Case {
        const char* type;
        bool exch, cuspa, client;
        UnpaidReport report;
        const char* file;
        bool excel, message;
    };
    const Case cases[] = {
        {"Unpaid Selling Qty", true, false, false, UnpaidReport::SellingQty, "Allocation_Record.xlsx", true, true},
        {"CM Coll Release Report", false, false, false, UnpaidReport::Release, "CM_COLL_Record.xlsx", true, true},
        {"CM Coll Release Report", true, true, false, UnpaidReport::ReleaseExchWise, "F_RRQ_14062024_02.csv", false, true},
        {"CM Coll Release Report", false, true, true, UnpaidReport::ReleaseCuspa, "14062024CUSPA.csv", false, false},
        {"CM Coll Release Report", false, false, true, UnpaidReport::ReleaseClientWise, "14062024Client.csv", false, false},
        {"T5 Scripwise Detail", false, false, false, UnpaidReport::T5Scripwise, "T5_SCRIPWISE_Record.xlsx", true, true},
        {"Cusa Holding-Settno WIse", false, true, false, UnpaidReport::CusaHolding, "CUSA_Record.xlsx", true, true},
        {"CUSPA Holding-Settno WIse", false, false, false, UnpaidReport::CuspaHolding, "CUSA_Record.xlsx", true, true},
        {"", false, false, false, UnpaidReport::None, "", true, true},
    };
    for (const Case& c : cases) {
        const UnpaidReport report = chooseReport(c.type, c.exch, c.cuspa, c.client);
        EXPECT_EQ(report, c.report) << c.type;
        const ExportTarget t = exportTarget(report, kPayin);
        EXPECT_EQ(t.fileName, QString::fromLatin1(c.file)) << c.type;
        EXPECT_EQ(t.excel, c.excel) << c.type;
        EXPECT_EQ(t.message, c.message) << c.type;
    }
}

class UnpaidRelease : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        for (const auto& [code, isin] : {std::pair{"X", "INX000000001"}, {"Y", "INY000000001"}, {"Z", "INZ000000001"}})
            insertRow(db(), "SYSADM.SHAREMST",
                      {{"SH_CODE", code}, {"ISINCODE", isin}, {"SH_SYMBOL", QString(code) + "SYM"}, {"SH_NAME", QString(code) + " LTD"}});
        for (int i = 1; i <= 6; ++i) {
            const QString code = QString("ABCDEF"[i - 1]) + QString::number(i);
            insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"BRANCHIND", "HO"}, {"DPCODE", "IN300001"},
                                                {"DPACCOUNTNO", QString("1000000%1").arg(i)}});
        }
        // Sales of the settlement's four kinds, pending: 100 each.
        lgr("A1", "X", "C", 100, 0, "NN2412");
        lgr("B2", "X", "C", 100, 0, "NG2412");
        lgr("C3", "X", "C", 100, 0, "NU2412");
        lgr("D4", "Y", "C", 100, 0, "NW2412");
        lgr("A1", "X", "C", 7, 0, "NA2412");                      // not one of the four kinds
        lgr("A1", "X", "C", 9, 0, "NN2413");                      // another settlement
        lgr("A1", "X", "C", 11, 0, "NN2412", {{"SCROLLNO", "S9"}});  // a slip without its date
        lgr("ZZ", "X", "C", 10, 0, "NN2412");                     // not a client
        lgr("A1", "Q", "C", 10, 0, "NN2412");                     // not a scrip
        // E5 sold 50 of Z and delivered 10 from the pool and 5 itself.
        lgr("E5", "Z", "C", 50, 0, "NN2412");
        lgr("POOL01", "Z", "B", 0, 10, "NN2412", {{"CLIENTTO", "E5"}, {"SCROLLNO", "S1"}, {"SCROLLDATE", kPayin}});
        lgr("E5", "Z", "C", 0, 5, "NN2412", {{"SCROLLNO", "S2"}, {"SCROLLDATE", kPayin}});
        // Pay-outs: A1's of the payout settlement; F6 has only a pay-out.
        lgr("A1", "X", "C", 0, 60, "NN2411");
        lgr("F6", "Y", "C", 0, 10, "NN2411");
        lgr("A1", "X", "C", 0, 4, "NN9902");
        lgr("C3", "X", "C", 5, 0, "NN9901");
        // The unpaid pool before the pay-in date: 40 each of X for A1, B2, C3.
        for (const char* c : {"A1", "B2", "C3"}) {
            lgr("CUSPA", "X", "U", 50, 0, "NN2410", {{"CLIENTTO", c}, {"DDATE", kPayin.addDays(-3)}});
            lgr("CUSPA", "X", "U", 0, 10, "NN2410", {{"CLIENTTO", c}, {"DDATE", kPayin.addDays(-2)}});
        }
        lgr("CUSPA", "X", "U", 99, 0, "NN2412", {{"CLIENTTO", "A1"}, {"DDATE", kPayin}});  // on the date: not yet
        // Repledges to the pay-in date: A1 50, B2 20 (booked on another account), D4 25.
        lgr("PLG", "X", "R", 50, 0, {}, {{"CLIENTTO", "A1"}, {"DDATE", kPayin.addDays(-5)}});
        lgr("PLG", "X", "R", 30, 10, {}, {{"CLIENTTO", "PLGAC"}, {"TRADING_CODE", "B2"}, {"DDATE", kPayin}});
        lgr("PLG", "X", "R", 100, 0, {}, {{"CLIENTTO", "B2"}, {"DDATE", kPayin.addDays(1)}});
        lgr("PLG", "Y", "R", 25, 0, {}, {{"CLIENTTO", "D4"}, {"DDATE", kPayin.addDays(-1)}});
        // Holdings at the firm's participant of two depositories: 30 of X for A1, B2, C3; D4 90
        // free and 30 locked of Y; a holding of another participant's account is not counted.
        s().gDpLink = nsdlSchema();
        s().gDpcLink = "SYSADM";
        for (const QString& dp : {nsdlSchema(), QString("SYSADM")}) insertRow(db(), dp + ".PARA", {{"MAINDPID", "IN300001"}});
        for (int i = 1; i <= 3; ++i) holding(nsdlSchema(), QString("1000000%1").arg(i), "INX000000001", 30, "F");
        holding(nsdlSchema(), "10000004", "INY000000001", 90, "F");
        holding("SYSADM", "10000004", "INY000000001", 30, "L");
        holding("SYSADM", "99999999", "INY000000001", 500, "F");
        // Collateral prices: A1 in the cash statement (twice, and on another date), B2 only in
        // the derivatives one.
        for (int i = 0; i < 2; ++i) price("CSEC_PLEDGE", kRate, "A1", 100, 20);
        price("CSEC_PLEDGE", kRate.addDays(-1), "A1", 999, 0);
        price("SEC_PLEDGE", kRate, "A1", 70, 50);
        price("SEC_PLEDGE", kRate, "B2", 50, 10);
    }
    void lgr(const QString& client, const QString& scrip, const QString& trx, double debit, double credit, const QString& settno,
             const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"CLIENTCD", client}, {"CLIENTTO", client}, {"SCRIPCD", scrip}, {"TRXTYPE", trx},
                                      {"DEBIT", debit},     {"CREDIT", credit},   {"SETTNO", settno}, {"DDATE", kPayin.addDays(-1)}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.DEMATLGR", v);
    }
    void holding(const QString& dp, const QString& account, const QString& isin, double qty, const QString& flag)
    {
        insertRow(db(), dp + ".HOLDINGMST", {{"CLIENTID", account}, {"ISINCODE", isin}, {"HOLDING", qty}, {"BLOCKLOCKFLAG", flag}});
    }
    void price(const QString& table, const QDate& day, const QString& client, double price, double haircut)
    {
        ensureTable(s(), table == "SEC_PLEDGE" ? kSecPledge : kCSecPledge);
        insertRow(db(), "SYSADM." + table,
                  {{"TDATE", day}, {"CPUCC", client}, {"ISINCD", "INX000000001"}, {"PRICE", price}, {"HAIRCUT", haircut}});
    }
    ReleaseOptions options()
    {
        ReleaseOptions o;
        o.payin = kPayin;
        o.rateDate = kRate;
        o.settno = "NN2412";
        o.payoutSettno = "NN2411";
        o.memberCode = "M0042";
        o.tmCode = "T0099";
        return o;
    }
    // Each row's cells joined by "|": numbers with two decimals, NULL empty.
    static QStringList lines(Result r)
    {
        QStringList out;
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < r.columns().size(); ++i) {
                const QVariant& v = r.row().value(i);
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
                cells << (r.row().isNull(i) ? QString() : number ? QString::number(r.row().num(i), 'f', 2) : r.row().text(i));
            }
            out << cells.join('|');
        }
        return out;
    }
};

// CLIENTCD|BRANCHIND|DPCODE|DPACCOUNTNO|SCRIPCD|SYMBOL|SCRIPNAME|ISINCODE| then the figures.
const QString kHead = "CLIENTCD,BRANCHIND,DPCODE,DPACCOUNTNO,SCRIPCD,SYMBOL,SCRIPNAME,ISINCODE,SALE_QTY,PAYOUT,CUSPA,POA,"
                      "TOTAL_CUSPA_POA,DIFF,RPLG,EXCH_RELEASE,RATE,VALUE,HAIRCUT,HAIRCUT_VALUE,CUSPA_END_RELEASE";
const QString kA1 = "A1|HO|IN300001|10000001|X|XSYM|X LTD|INX000000001|100.00|60.00|40.00|30.00|70.00|-30.00|50.00|30.00|100.00|3000.00|20.00|2400.00|40.00";
const QString kB2 = "B2|HO|IN300001|10000002|X|XSYM|X LTD|INX000000001|100.00|0.00|40.00|30.00|70.00|-30.00|20.00|20.00|50.00|1000.00|10.00|900.00|40.00";
const QString kC3 = "C3|HO|IN300001|10000003|X|XSYM|X LTD|INX000000001|100.00|0.00|40.00|30.00|70.00|-30.00|0.00|-30.00|||||40.00";
const QString kD4 = "D4|HO|IN300001|10000004|Y|YSYM|Y LTD|INY000000001|100.00|0.00|0.00|120.00|120.00|20.00|25.00|0.00|||||0.00";
const QString kE5 = "E5|HO|IN300001|10000005|Z|ZSYM|Z LTD|INZ000000001|35.00|0.00|0.00|0.00|0.00|-35.00|0.00|-35.00|||||-35.00";

TEST_P(UnpaidRelease, ReleaseLinesAndValuation)
{
    Result r = collateralRelease(s(), options());
    EXPECT_EQ(r.columns().join(','), kHead);
    EXPECT_EQ(lines(std::move(r)), (QStringList{kA1, kB2, kC3, kD4, kE5}));

    // Free POA: D4's locked 30 no longer counts, so 10 of its repledge is to be released.
    ReleaseOptions o = options();
    o.freePoa = true;
    const QStringList free = lines(collateralRelease(s(), o));
    ASSERT_EQ(free.size(), 5);
    EXPECT_EQ(free[3], "D4|HO|IN300001|10000004|Y|YSYM|Y LTD|INY000000001|100.00|0.00|0.00|90.00|90.00|-10.00|25.00|10.00|||||-10.00");

    // The further settlements: C3's pending pay-in is sold too, A1's pending payout counts.
    o = options();
    o.npPayin = "NN9901";
    o.npPayout = "NN9902";
    const QStringList more = lines(collateralRelease(s(), o));
    ASSERT_EQ(more.size(), 5);
    EXPECT_TRUE(more[0].contains("|100.00|64.00|40.00|")) << more[0].toStdString();
    EXPECT_EQ(more[2], "C3|HO|IN300001|10000003|X|XSYM|X LTD|INX000000001|105.00|0.00|40.00|30.00|70.00|-35.00|0.00|-35.00|||||40.00");

    // The sale quantities of the last net sell import instead of the ledger: by symbol.
    o = options();
    o.netSaleQty = true;
    ensureNetSellTable(s());
    for (const auto& [client, symbol, qty] : {std::tuple{"A1", "XSYM", 45}, {"A1", "XSYM", 5}, {"B2", "NOSYM", 9}})
        insertRow(db(), "SYSADM.DEMAT_ALLO1", {{"WDATE", kPayin}, {"CLIENTCD", client}, {"SCRIPCD", symbol}, {"QTY", qty}});
    EXPECT_EQ(lines(collateralRelease(s(), o)),
              QStringList{"A1|HO|IN300001|10000001|X|XSYM|X LTD|INX000000001|50.00|60.00|40.00|30.00|70.00|20.00|50.00|0.00|100.00|0.00|"
                          "20.00|0.00|20.00"});

    // No depository linked: no power-of-attorney stock.
    s().gDpLink.clear();
    s().gDpcLink.clear();
    EXPECT_TRUE(lines(collateralRelease(s(), options()))[0].contains("|40.00|0.00|40.00|-60.00|50.00|50.00|")) << "A1";
}

TEST_P(UnpaidRelease, SummaryAndTheThreeLists)
{
    ReleaseOptions o = options();
    o.summary = true;
    Result summary = collateralRelease(s(), o);
    EXPECT_EQ(summary.columns().join(','), "CLIENTCD,BRANCHIND,DPCODE,DPACCOUNTNO,VALUE");
    EXPECT_EQ(lines(std::move(summary)), (QStringList{"A1|HO|IN300001|10000001|2400.00", "B2|HO|IN300001|10000002|900.00"}));

    Result exch = releaseList(s(), options(), ReleaseList::ExchWise);
    EXPECT_EQ(exch.columns().join(','), "A,B,C,D,E,E1,SYMBOL,EXCH_RELEASE,F,G,H,CLIENTCD,I,J");
    EXPECT_EQ(lines(std::move(exch)), (QStringList{"F|M0042|ABC|SDP||CDSL|XSYM|30.00|NA|NA|T0099|A1|NA|Y",
                                                   "F|M0042|ABC|SDP||CDSL|XSYM|20.00|NA|NA|T0099|B2|NA|Y"}));
    EXPECT_EQ(lines(releaseList(s(), options(), ReleaseList::Cuspa)),
              (QStringList{"A1|INX000000001|40.00", "B2|INX000000001|40.00", "C3|INX000000001|40.00"}));
    EXPECT_EQ(lines(releaseList(s(), options(), ReleaseList::ClientWise)),
              (QStringList{"A1|INX000000001|30.00", "B2|INX000000001|20.00"}));

    // The request lines need both firm codes.
    for (int missing = 0; missing < 2; ++missing) {
        o = options();
        (missing ? o.tmCode : o.memberCode).clear();
        try {
            releaseList(s(), o, ReleaseList::ExchWise);
            ADD_FAILURE() << "ran without a firm code";
        } catch (const kit::Refusal& e) {
            EXPECT_TRUE(e.text().contains(missing ? "Firms/RRQ_TM_CODE" : "Firms/RRQ_MEMBER_CODE")) << e.text().toStdString();
        }
    }
}

TEST_P(UnpaidRelease, PoolHoldingsBySettlement)
{
    insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "POOL01"}, {"BENTYPE", "POOL"}});
    insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "BEN01"}, {"BENTYPE", "BEN"}});
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2405"}, {"PAYOUTDATE", QDate(2024, 6, 5)}});
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2408"}, {"PAYOUTDATE", QDate(2024, 6, 10)}});
    const auto pool = [&](const char* account, const char* client, const char* scrip, double debit, double credit, const char* settno,
                          const QVariant& ref = {}) {
        lgr(account, scrip, "B", debit, credit, settno, {{"CLIENTTO", client}, {"REF_SETTNO", ref}});
    };
    pool("POOL01", "A1", "X", 10, 2, "NN2405");
    pool("POOL01", "A1", "X", 6, 0, "NN2499", "NN2408");  // the reference settlement wins
    pool("POOL01", "B2", "Y", 5, 5, "NN2408");             // nets to 0
    pool("POOL01", "C3", "X", 3, 0, "NN2477");             // settlement not in the calendar
    pool("BEN01", "C3", "Y", 4, 0, "NN2405");              // not a pool account
    pool("POOL01", "C3", "Q", 4, 0, "NN2405");             // not a scrip
    const QString head = "SETTNO,CLIENTTO,SCRIPCD,ISINCODE,SH_SERIES,SH_SYMBOL,QTY,PAYOUTDATE,DAYS";
    Result r = cusaSettnoReport(s(), {{}, s().today()});
    EXPECT_EQ(r.columns().join(','), head);
    const QString older = "NN2405|A1|X|INX000000001||XSYM|8.00|2024-06-05|10.00";
    const QString newer = "NN2408|A1|X|INX000000001||XSYM|6.00|2024-06-10|5.00";
    QStringList got = lines(std::move(r));
    for (QString& l : got) l.replace(QRegularExpression("\\|(\\d{4}-\\d\\d-\\d\\d)[^|]*\\|"), "|\\1|");
    EXPECT_EQ(got, (QStringList{older, newer}));
    EXPECT_TRUE(lines(cusaSettnoReport(s(), {"A1", s().today()})).isEmpty());  // the box names the pool account
    EXPECT_EQ(lines(cusaSettnoReport(s(), {"POOL01", s().today()})).size(), 2);

    // The unpaid pool per scroll number, from its first date: A1's X under two scrolls.
    lgr("CUSPA", "X", "U", 7, 0, "NN2410", {{"CLIENTTO", "A1"}, {"SCROLLNO", "S5"}, {"DDATE", QDate(2024, 6, 1)}});
    Result u = cuspaSettnoReport(s(), {"A1", s().today()});
    EXPECT_EQ(u.columns().join(','), "CLIENTTO,SCRIPCD,CLIENTDP,ACNO,ISINCODE,SH_SERIES,SH_SYMBOL,QTY,PAYOUTDATE,DAYS");
    got = lines(std::move(u));
    for (QString& l : got) l.replace(QRegularExpression("\\|(\\d{4}-\\d\\d-\\d\\d)[^|]*\\|"), "|\\1|");
    EXPECT_EQ(got, (QStringList{"A1|X|||INX000000001||XSYM|7.00|2024-06-01|14.00",
                                "A1|X|||INX000000001||XSYM|139.00|2024-06-11|4.00"}));
    EXPECT_EQ(lines(cuspaSettnoReport(s(), {{}, s().today()})).size(), 4);
}

TEST_P(UnpaidRelease, ScreenShowsAndExportsTheReleaseFiles)
{
    insertRow(db(), "SYSADM.FOMARGIN", {{"WDATE", kRate}, {"CLIENTCD", "A1"}});
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2412"}, {"PAYINDATE", kPayin}});
    // The screen loads the depository links itself: here the NSDL database only.
    db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, LINKNAME, DBUSER) VALUES ('DP', 'Y', 'NSDLDATA', 'SYSADM')");
    db().exec("DELETE FROM SYSADM.PARA");
    s().gDpLink.clear();
    s().gDpcLink.clear();
    s().settings().setValue(kRrqMemberSetting, "M0042");
    s().settings().setValue(kRrqTmSetting, "T0099");
    MenuRegistry registry;
    registerUnpaidScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    QApplication::processEvents();
    main.menuControl("unpaid_sell")->trigger();
    QApplication::processEvents();
    auto* w = static_cast<Demat_Allocation*>(visibleTopWindow("Demat_Allocation"));
    ASSERT_NE(w, nullptr);
    w->Combo1->setEditText("NN2412");
    w->Combo1_LostFocus();
    w->Combo3->setCurrentText("CM Coll Release Report");
    w->Combo3_Click();
    EXPECT_TRUE(w->Text13->isVisibleTo(w));

    w->Command1_Click();
    const ReportGrid& g = *w->Grid1;
    ASSERT_EQ(g.rows(), 6);
    EXPECT_EQ(g.cellText(1, 1), "A1");
    EXPECT_EQ(g.cellText(1, 12), "30");  // A1's POA at the NSDL database
    ui().clearShown();
    w->Command8_Click();
    const QString workbook = QDir(s().programFolder()).filePath("CM_COLL_Record.xlsx");
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"File Successfully Exported : " + QDir::toNativeSeparators(workbook), "Message", Icon::Information}}));
    EXPECT_EQ(WorkbookReader(workbook).sheet(0).text(1, 16), "EXCH_RELEASE");

    // The release request: exchange-wise wins over CUSPA; written without heading, as the golden file
    // (D4 too: its locked CDSL holding is not linked here).
    w->Check4->setChecked(true);
    w->Check5->setChecked(true);
    ui().clearShown();
    w->Command8_Click();  // the boxes changed since Show
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    w->Command1_Click();
    EXPECT_EQ(g.cellText(0, 8), "EXCH_RELEASE");
    ui().clearShown();
    w->Command8_Click();
    const QString rrq = QDir(s().programFolder()).filePath("F_RRQ_14062024_02.csv");
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"File Successfully Exported : " + QDir::toNativeSeparators(rrq), "Message", Icon::Information}}));
    QFile got(rrq), want(goldenPath("unpaid/release", "F_RRQ_14062024_02.csv"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll().toStdString(), want.readAll().toStdString());

    // The CUSPA list: no message, no heading; an empty list writes nothing.
    w->Check4->setChecked(false);
    w->Command1_Click();
    ui().clearShown();
    w->Command8_Click();
    EXPECT_TRUE(ui().messages.empty());
    QFile cuspa(QDir(s().programFolder()).filePath("14062024CUSPA.csv"));
    ASSERT_TRUE(cuspa.open(QIODevice::ReadOnly));
    EXPECT_EQ(cuspa.readAll(), "A1,INX000000001,40\r\nB2,INX000000001,40\r\nC3,INX000000001,40\r\n");
    w->Text1->setText("01-01-2024");
    w->Command1_Click();
    EXPECT_EQ(g.rows(), 1);
    ui().clearShown();
    w->Command8_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("01012024CUSPA.csv")));

    // The holding reports go to one workbook.
    w->Combo3->setCurrentText("CUSPA Holding-Settno WIse");
    w->Command1_Click();
    EXPECT_EQ(g.cellText(0, 1), "CLIENTTO");
    ui().clearShown();
    w->Command8_Click();
    EXPECT_TRUE(QFile::exists(QDir(s().programFolder()).filePath("CUSA_Record.xlsx")));
    w->close();
    QApplication::processEvents();
}

}  // namespace

TAMVEX_ON_ENGINES(UnpaidRelease);

}  // namespace tamvex::test::unpaidreleasetest
