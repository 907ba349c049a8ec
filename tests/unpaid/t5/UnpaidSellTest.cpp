// "Calc-Final" (the debit refresh and the sell quantities), the "Debit Col" check, the sell
// order files for the trading terminals, the "T5 Scripwise Detail" report, and the screen's
// buttons for them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/screen/ScreenSupport.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/Golden.h"
#include "support/InsertRow.h"
#include "support/RefuseInserts.h"
#include "support/TopWindows.h"
#include "unpaid/UnpaidScreens.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/allocation/DematAllocationScreen.h"
#include "unpaid/sell/CalcFinal.h"
#include "unpaid/sell/RmsExport.h"
#include "unpaid/t5/T5Scripwise.h"

namespace tamvex::test::unpaidselltest {
namespace {

using namespace unpaid;

const QDate kPayin(2024, 1, 5), kRate(2024, 1, 4);

TEST(UnpaidDebitCol, NamesOnlyANumericColumnOfT5Debit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NVL(T5_DEBIT,0)", "T5_DEBIT"}, {"T5_DEBIT", "T5_DEBIT"}, {" nvl( t5_debit , 0 ) ", "T5_DEBIT"},
        {"CODE", ""},                    {"NVL(CODE,0)", ""},      {"NVL(T5_DEBIT,1)", ""},
        {"T5_DEBIT*2", ""},              {"T5_DEBIT) OR (1=1", ""}, {"NVL(T5_DEBIT,0);DROP TABLE T5DEBIT", ""},
        {"", ""},                        {"SUM(T5_DEBIT)", ""},
    };
    for (const auto& [text, column] : cases) EXPECT_EQ(debitColumn(text), QString::fromLatin1(column)) << text;
}

class UnpaidSell : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        ensureUnpaidTables(s());
        for (const char* code : {"K1", "K2", "K3"})
            insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", code}, {"GROUPLEVEL1", "Sundry"}, {"BRANCHIND", "B1"}});
        db().exec("UPDATE SYSADM.PARTYMST SET SHORTNM = 'KONE' WHERE PAR_CODE = 'K1'");
        for (const char* code : {"A", "B", "C"})
            insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", code}, {"SH_SYMBOL", QString(code) + "SYM"}, {"SH_SERIES", "EQ"}});
    }
    void ledger(const char* client, const QDate& day, double debit, double credit, const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"PARTY_CD", client}, {"WDATE", day}, {"DEBIT", debit}, {"CREDIT", credit}, {"BILLNO", "JV1"}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.PARTYTRN", v);
    }
    // One allocation line of kind "B": the net quantity held for the client, at a closing rate.
    void held(const char* client, const char* scrip, double qty, double rate, const char* settno = "NN1")
    {
        insertRow(db(), "SYSADM.DEMAT_ALLOCATION", {{"WDATE", kPayin}, {"CLIENTCD", client}, {"SCRIPCD", scrip}, {"CREDIT", qty + 3},
                                                    {"DEBIT", 2}, {"TRANSFER", 1}, {"TYPE", "B"}, {"SETTNO", settno},
                                                    {"ISINCODE", QString("IN") + scrip}});
        if (rate > 0 && db().scalar("SELECT COUNT(*) FROM SYSADM.RATEFILE WHERE RATE_CODE = :S", {{"S", scrip}}).toInt() == 0)
            insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", scrip}, {"RDATE", kRate}, {"CLOS", rate}});
    }
    CalcFinalOptions options(const QString& addPer = "1")
    {
        CalcFinalOptions o;
        o.payin = kPayin;
        o.rateDate = kRate;
        o.addPer = addPer;
        return o;
    }
    // The date's sell rows: client=scrip=settno=qty=rate=fin=actual.
    QStringList sold()
    {
        QStringList out;
        Result r = db().query("SELECT CLIENTCD, SCRIPCD, SETTNO, SERIES, SYMBOL, TRXTYPE, DEBIT, CL_RATE, FIN_DEBIT, ACTUAL_DEBIT"
                              " FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P AND TYPE = 'T_S' ORDER BY CLIENTCD, SCRIPCD, SETTNO",
                              {{"P", kPayin}});
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << r.row().text(i);
            for (int i = 6; i < 10; ++i) cells << QString::number(r.row().num(i), 'f', 2);
            out << cells.join('=');
        }
        return out;
    }
    QStringList debits()
    {
        QStringList out;
        Result r = s().db().query("SELECT CODE, T5_DEBIT FROM T5DEBIT ORDER BY CODE");
        while (r.next()) out << r.row().text(0) + "=" + QString::number(r.row().num(1), 'f', 2);
        return out;
    }
};

TEST_P(UnpaidSell, WalksEachClientsScripsUpToTheTarget)
{
    struct Holding {
        const char* scrip;
        double qty, rate;
    };
    struct Case {
        const char* name;
        double debit;
        const char* addPer;
        std::vector<Holding> held;
        QStringList sold;  // scrip=qty
    };
    const Case cases[] = {
        // T 10100: A whole (5000), B crosses with 5100 left (34 shares), C nothing.
        {"worked example", 10000, "1", {{"A", 50, 100}, {"B", 40, 150}, {"C", 10, 200}}, {"A=50.00", "B=34.00"}},
        {"target reached exactly", 10000, "0", {{"A", 50, 100}, {"B", 50, 100}, {"C", 10, 100}}, {"A=50.00", "B=50.00"}},
        {"remainder of half the rate", 5075, "0", {{"A", 50, 100}, {"B", 10, 150}}, {"A=50.00", "B=1.00"}},
        {"remainder under half the rate", 5074, "0", {{"A", 50, 100}, {"B", 10, 150}}, {"A=50.00"}},
        {"add 2.5 per cent", 10000, "2.5", {{"A", 50, 100}, {"B", 100, 100}}, {"A=50.00", "B=53.00"}},
        {"add per text no number", 10000, "x", {{"A", 50, 100}, {"B", 100, 100}}, {"A=50.00", "B=50.00"}},
        {"below the target", 100000, "1", {{"A", 50, 100}, {"B", 40, 150}}, {"A=50.00", "B=40.00"}},
        {"scrip without a rate", 3000, "0", {{"A", 50, 0}, {"B", 40, 150}}, {"B=20.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM SYSADM.DEMAT_ALLOCATION");
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        db().exec("DELETE FROM SYSADM.RATEFILE");
        ledger("K1", kPayin.addDays(-1), c.debit, 0);
        for (const Holding& h : c.held) held("K1", h.scrip, h.qty, h.rate);
        const qint64 rows = calcFinal(s(), options(c.addPer));
        QStringList got;
        for (const QString& row : sold()) got << row.section('=', 1, 1) + "=" + row.section('=', 6, 6);
        EXPECT_EQ(got, c.sold);
        EXPECT_EQ(rows, c.sold.size());
    }
    // The worked example's rows in full; a rerun replaces them and leaves the "B" rows.
    db().exec("DELETE FROM SYSADM.DEMAT_ALLOCATION");
    db().exec("DELETE FROM SYSADM.PARTYTRN");
    db().exec("DELETE FROM SYSADM.RATEFILE");
    ledger("K1", kPayin.addDays(-1), 10000, 0);
    held("K1", "A", 50, 100);
    held("K1", "B", 40, 150);
    held("K1", "C", 10, 200);
    for (int run = 0; run < 2; ++run) calcFinal(s(), options());
    EXPECT_EQ(sold(), (QStringList{"K1=A=NN1=EQ=ASYM=S=50.00=100.00=10100.00=10000.00",
                                   "K1=B=NN1=EQ=BSYM=S=34.00=150.00=10100.00=10000.00"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMAT_ALLOCATION WHERE TYPE = 'B'").toInt(), 3);
}

TEST_P(UnpaidSell, LedgerDebitFollowsTheClientBoxesAndLaterReceipts)
{
    ledger("K1", kPayin.addDays(-1), 10000, 0);
    ledger("K1", kPayin.addDays(1), 700, 0);                     // a later charge: no change
    ledger("K1", kPayin.addDays(2), 0, 2000);                    // a later receipt lowers the debit
    ledger("K1", kPayin, 0, 500, {{"BILLNO", "TRF-1"}});         // transfers never count
    ledger("K1", kPayin, 0, 300, {{"CHQNO", "INTER9"}});         // counts here
    ledger("K2", kPayin.addDays(-3), 4000, 0);
    ledger("K3", kPayin.addDays(-3), 100, 0, {{"TRN_TYPE", "M"}});
    db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Disabled' WHERE PAR_CODE = 'K2'");
    held("K1", "A", 50, 100);
    held("K2", "A", 50, 100);
    const struct {
        const char* client;
        const char* ignore;
        QStringList debits;
        int sold;
    } cases[] = {
        {"", "", {"K1=-7700.00", "K2=-4000.00"}, 1},  // the disabled K2 sells nothing
        {"K2", "", {"K2=-4000.00"}, 0},
        {"", "K1,K9", {"K2=-4000.00"}, 0},
        {"", "K2, K1", {"K1=-7700.00"}, 1},  // " K1" is no client
    };
    for (const auto& c : cases) {
        CalcFinalOptions o = options();
        o.client = c.client;
        o.ignore = c.ignore;
        calcFinal(s(), o);
        EXPECT_EQ(debits(), c.debits) << c.client << "/" << c.ignore;
        EXPECT_EQ(sold().size(), c.sold) << c.client << "/" << c.ignore;
    }
    // "Debit Col" anything but a numeric column of T5DEBIT: refused, nothing changed.
    CalcFinalOptions bad = options();
    bad.debitCol = "NVL(T5_DEBIT,0) + 1";
    EXPECT_THROW(calcFinal(s(), bad), kit::Refusal);
    EXPECT_EQ(debits(), QStringList{"K1=-7700.00"});
    EXPECT_EQ(sold().size(), 1);
    // The ageing takes the same client boxes.
    CalcFinalOptions aged = options();
    aged.newAgeing = true;
    aged.client = "K2";
    calcFinal(s(), aged);
    EXPECT_EQ(debits(), QStringList{"K2=-4000.00"});
}

TEST_P(UnpaidSell, ARunThatSellsNothingSaysWhy)
{
    const struct {
        const char* name;
        double debit, credit, rate;
        const char* holder;  // of the allocated line, none when empty
        QString reason;
    } cases[] = {
        {"nothing allocated", 10000, 0, 100, "", "no unpaid line is allocated for the pay-in of 05-01-2024: press Calculation-1 first"},
        {"no debit", 0, 500, 100, "K1", "no client has a debit in T5_DEBIT on 05-01-2024"},
        {"no rate", 10000, 0, 0, "K1", "the 1 allocated line of the clients in debit has no rate of 04-01-2024"},
        {"another client's line", 10000, 0, 100, "K2", "the client in debit holds no allocated line of an enabled account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM SYSADM.DEMAT_ALLOCATION");
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        db().exec("DELETE FROM SYSADM.RATEFILE");
        ledger("K1", kPayin.addDays(-1), c.debit, c.credit);
        if (*c.holder) held(c.holder, "A", 50, c.rate);
        EXPECT_EQ(calcFinal(s(), options()), 0);
        EXPECT_EQ(sellLineCount(s(), kPayin), 0);
        EXPECT_EQ(nothingToSellReason(s(), options()), c.reason);
    }
}

TEST_P(UnpaidSell, FailedRunKeepsTheEarlierSellRows)
{
    ledger("K1", kPayin.addDays(-1), 10000, 0);
    held("K1", "A", 50, 100);
    calcFinal(s(), options());
    ledger("K2", kPayin.addDays(-1), 10000, 0);
    held("K2", "B", 50, 100);
    refuseInserts(db(), "SYSADM", "DEMAT_ALLOCATION", "NEW.CLIENTCD = 'K2' AND NEW.TYPE = 'T_S'");
    EXPECT_THROW(calcFinal(s(), options()), DbError);
    EXPECT_EQ(sold(), QStringList{"K1=A=NN1=EQ=ASYM=S=50.00=100.00=10100.00=10000.00"});
}

TEST_P(UnpaidSell, OrderFilesForTheTradingTerminals)
{
    const auto sell = [&](const char* client, const char* scrip, const QVariant& symbol, const QVariant& series, double qty,
                          double rate) {
        insertRow(db(), "SYSADM.DEMAT_ALLOCATION", {{"WDATE", kPayin}, {"CLIENTCD", client}, {"SCRIPCD", scrip}, {"SYMBOL", symbol},
                                                    {"SERIES", series}, {"DEBIT", qty}, {"CL_RATE", rate}, {"TYPE", "T_S"},
                                                    {"TRXTYPE", "S"}, {"SETTNO", "NN1"}});
    };
    sell("K2", "500010", QVariant(), "EQ", 34, 250.5);  // no symbol: the scrip code
    sell("K1", "A", "ABCD", QVariant(), 10, 0.75);      // no series: an empty field
    insertRow(db(), "SYSADM.DEMAT_ALLOCATION", {{"WDATE", kPayin}, {"CLIENTCD", "K1"}, {"SCRIPCD", "B"}, {"TYPE", "B"}, {"DEBIT", 9}});
    EXPECT_EQ(rmsFileName(RmsLayout::Now, kPayin), "Now_05012024.txt");

    // Without the NSE station row nothing is written, and an earlier file stays.
    const QString now = QDir(s().programFolder()).filePath("Now_05012024.txt");
    QDir().mkpath(s().programFolder());
    {
        QFile f(now);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    EXPECT_EQ(exportRms(s(), kPayin, RmsLayout::Now), QString());
    QFile earlier(now);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    earlier.close();

    insertRow(db(), "SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "M1"}});
    insertRow(db(), "SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "M2"}});
    for (const auto& [layout, golden] : {std::pair{RmsLayout::Now, "unpaid_sell_now.txt"}, {RmsLayout::Odin, "unpaid_sell_odin.txt"}}) {
        const QString path = exportRms(s(), kPayin, layout);
        ASSERT_FALSE(path.isEmpty());
        QFile got(path), want(goldenPath("unpaid", golden));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        ASSERT_TRUE(want.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll(), want.readAll()) << golden;
    }
    EXPECT_TRUE(QFile::exists(QDir(s().programFolder()).filePath("Odin_05012024.txt")));
}

TEST_P(UnpaidSell, ScripwiseReportOfTheAgeingsParts)
{
    ensureTempTable(s().db(), kT5DebitDetail);
    for (const auto& [code, scrip, amount] : {std::tuple{"K1", "Opening", -500.0}, {"K1", "A", 70.0}, {"K1", "", 5.0},
                                              {"K2", "ZZ", 9.0}, {"K1", "Adjustment", 40.0}, {"NOPE", "A", 1.0}})
        s().db().exec("INSERT INTO T5DEBIT_DETAIL (CODE, SCRIP, T5_DEBIT) VALUES (:C, :S, :V)",
                      {{"C", code}, {"S", scrip}, {"V", amount}});
    const auto report = [&](const QString& client) {
        Result r = t5ScripwiseReport(s(), client);
        QStringList out;
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < 4; ++i) cells << r.row().text(i);
            out << cells.join('|') + "|" + QString::number(r.row().num(4), 'f', 2);
        }
        return std::pair{r.columns().join(','), out};
    };
    const auto [columns, all] = report({});
    EXPECT_EQ(columns, "CODE,TR_CODE,SCRIP,SH_SYMBOL,T5_DEBIT");
    // An empty part sorts as "A"; a code not in PARTYMST is left out; TR_CODE falls back to CODE.
    EXPECT_EQ(all, (QStringList{"K1|KONE|||5.00", "K1|KONE|A|ASYM|70.00", "K1|KONE|Adjustment||40.00",
                                "K1|KONE|Opening||-500.00", "K2|K2|ZZ||9.00"}));
    EXPECT_EQ(report("K2").second, QStringList{"K2|K2|ZZ||9.00"});
}

TEST_P(UnpaidSell, ScreenCalcFinalScripwiseAndOrderFile)
{
    insertRow(db(), "SYSADM.FOMARGIN", {{"WDATE", kRate}, {"CLIENTCD", "K1"}});
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2401"}, {"PAYINDATE", kPayin}});
    insertRow(db(), "SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "M1"}});
    ledger("K1", kPayin.addDays(-1), 10000, 0);
    held("K1", "A", 50, 100);
    held("K1", "B", 40, 150);
    MenuRegistry registry;
    registerUnpaidScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    main.menuControl("unpaid_sell")->trigger();
    QApplication::processEvents();
    auto* w = static_cast<Demat_Allocation*>(visibleTopWindow("Demat_Allocation"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text5->text(), "NVL(T5_DEBIT,0)");
    EXPECT_EQ(w->Text6->text(), "1");
    EXPECT_TRUE(w->Option1->isChecked());
    w->Combo1->setEditText("NN2401");
    w->Combo1_LostFocus();

    // A "Debit Col" naming anything else is refused before anything runs.
    w->Text5->setText("T5_DEBIT FROM T5DEBIT --");
    ui().clearShown();
    w->Command2_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(sold().size(), 0);
    w->Text5->setText("NVL(T5_DEBIT,0)");
    ui().clearShown();
    w->Command2_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QString("Process Done\n2 lines to be sold for the pay-in of %1").arg(w->Text1->text()));
    EXPECT_EQ(w->Label10->text(), "TO BE SELL Qty");
    EXPECT_EQ(sold().size(), 2);

    // Paid up: the date's sell lines go and it says so; again, nothing is done, and why.
    ledger("K1", kPayin, 0, 20000, {{"BILLNO", "RCPT"}});
    const QString day = w->Text1->text();
    ui().clearShown();
    w->Command2_Click();
    w->Command2_Click();
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"No line to be sold for the pay-in of " + day + " (no client has a debit in T5_DEBIT on " + day +
                                       "): 2 earlier lines of the date removed.",
                                   "Message", Icon::Information},
                                  {"Nothing was done: no client has a debit in T5_DEBIT on " + day + ".", "Validate", Icon::Information}}));
    EXPECT_EQ(sold().size(), 0);
    db().exec("DELETE FROM SYSADM.PARTYTRN WHERE BILLNO = 'RCPT'");

    // The ageing instead of the ledger alone: its parts fill the scripwise report.
    w->Check1->setChecked(true);
    w->Command2_Click();
    w->Combo3->setCurrentText("T5 Scripwise Detail");
    w->Combo3_Click();
    EXPECT_FALSE(w->Command2->isVisible());
    w->Command1_Click();
    ASSERT_EQ(w->Grid1->rows(), 2);
    EXPECT_EQ(w->Grid1->cellText(0, 3), "SCRIP");
    EXPECT_EQ(w->Grid1->cellText(1, 3), "Opening");
    ui().clearShown();
    w->Command8_Click();
    const QString book = QDir(s().programFolder()).filePath("T5_SCRIPWISE_Record.xlsx");
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"File Successfully Exported : " + QDir::toNativeSeparators(book), "Message", Icon::Information}}));
    EXPECT_EQ(WorkbookReader(book).sheet(0).text(2, 1), "K1");

    w->Option2->setChecked(true);
    ui().clearShown();
    w->Command3_Click();
    const QString odinPath = QDir(s().programFolder()).filePath("Odin_05012024.txt");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"File Exported Successfully : " + QDir::toNativeSeparators(odinPath), "Message",
                                                  Icon::Information}}));
    QFile odin(odinPath);
    ASSERT_TRUE(odin.open(QIODevice::ReadOnly));
    const QByteArray bytes = odin.readAll();
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                    .startsWith("1,1,2,ASYM,EQ,1,,,,MKT,,50,,,2,K1,BULK,,2,HO\r\n1,1,2,BSYM,EQ,1,,,,MKT,,34,"));
    db().exec("DELETE FROM SYSADM.STNMAST");
    ui().clearShown();
    w->Command3_Click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No Record Found!", "Validate", Icon::Information}}));
    w->close();
    QApplication::processEvents();
}

TAMVEX_ON_ENGINES(UnpaidSell);

}  // namespace
}  // namespace tamvex::test::unpaidselltest
