// The allocation of the pool account's unpaid securities to the clients, the "Unpaid Selling
// Qty" report read from it, and the screen opened from its menu entry.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>

#include "core/LoginTestHelpers.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/InsertRow.h"
#include "support/RefuseInserts.h"
#include "support/TopWindows.h"
#include "unpaid/UnpaidScreens.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/allocation/DematAllocationScreen.h"

namespace tamvex::test::unpaidtest {
namespace {

using namespace unpaid;

const QDate kPayin(2024, 6, 14), kPending(2024, 6, 10), kRate(2024, 6, 13), kOther(2024, 6, 12);

TEST(UnpaidPayoutSettno, NumberOfFifthAndSixthLessOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NN2412", "NN2411"}, {"NN2410", "NN249"}, {"NN2401", "NN240"}, {"NN241234", "NN2411"},
        {"NN241", ""},        {"", ""},            {"NN24A1", ""},       {"NN24 1", ""},
    };
    for (const auto& [settno, payout] : cases) EXPECT_EQ(payoutSettno(settno), QString::fromLatin1(payout)) << settno;
}

class UnpaidAllocation : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        for (const auto& [code, isin] : {std::pair{"X", "INX000000001"}, {"Y", "INY000000001"}, {"Z", "INZ000000001"}})
            insertRow(db(), "SYSADM.SHAREMST",
                      {{"SH_CODE", code}, {"ISINCODE", isin}, {"SH_SYMBOL", QString(code) + "SYM"}, {"SH_SERIES", "EQ"}});
        // X entered twice on the rate date: one line, at the higher rate.
        insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "X"}, {"RDATE", kRate}, {"CLOS", 100}});
        insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "X"}, {"RDATE", kRate}, {"CLOS", 100.5}});
        insertRow(db(), "SYSADM.CLGRATE", {{"CLG_SCRIPCD", "Y"}, {"CDATE", kRate}, {"CLG_RATE", 50}});
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "A1"}, {"PAR_NAME", "A ONE"}, {"POAFLAG", "Y"}});
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "B2"}, {"PAR_NAME", "B TWO"}});
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "C3"}, {"PAR_NAME", "C THREE"}, {"POAFLAG", "N"}});
        insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2412"}, {"PAYINDATE", kPayin}});

        // The pool account on the pay-in date.
        pool("A1", "X", 10, 0, "NN2412");
        pool("A1", "X", 5, 0, "NN9999", kPayin, "NN2411");  // REF_SETTNO wins
        pool("B2", "Y", 8, 3, "NN2412");
        pool("C3", "Z", 4, 4, "NN2412");   // nets to 0
        pool("ZZ", "X", 7, 0, "NN2412");   // not a client
        pool("A1", "Y", 9, 0, "NN2412", kOther);
        lgr("A1", "X", "B", 11, 0, kPayin);  // another kind of row
        // Pending sales from the pending date on.
        lgr("A1", "X", "C", 6, 0, kPending.addDays(1));
        lgr("A1", "X", "C", 40, 0, kPending.addDays(-1));
        lgr("A1", "X", "C", 50, 0, kPending, {{"SCROLLNO", "S1"}});
        lgr("B2", "X", "C", 9, 0, kPending);  // no unpaid X of B2: no line
        ensureUnpaidTables(s());
        // What earlier runs left: the date's rows of both kinds, and another date's.
        allocation(kPayin, "A1", "T_S", 99);
        allocation(kPayin, "A1", "B", 98);
        allocation(kOther, "A1", "B", 97);
    }
    void pool(const QString& client, const QString& scrip, double debit, double credit, const QString& settno,
              const QDate& day = kPayin, const QString& ref = {})
    {
        lgr("CUSPA", scrip, "U", debit, credit, day, {{"CLIENTTO", client}, {"SETTNO", settno}, {"REF_SETTNO", ref}});
    }
    void lgr(const QString& client, const QString& scrip, const QString& trx, double debit, double credit, const QDate& day,
             const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"CLIENTCD", client}, {"CLIENTTO", client}, {"SCRIPCD", scrip}, {"TRXTYPE", trx},
                                      {"DEBIT", debit},     {"CREDIT", credit},   {"DDATE", day}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.DEMATLGR", v);
    }
    void allocation(const QDate& day, const QString& client, const QString& type, double debit,
                    const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"WDATE", day}, {"CLIENTCD", client}, {"SCRIPCD", "X"}, {"TYPE", type}, {"DEBIT", debit}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.DEMAT_ALLOCATION", v);
    }
    AllocationOptions options(const QString& type = "BOTH")
    {
        AllocationOptions o;
        o.payin = kPayin;
        o.pendingFrom = kPending;
        o.rateDate = kRate;
        o.type = type;
        return o;
    }
    // The date's rows: client|scrip|settno|isin|series|symbol|credit|debit|transfer|type|rate (empty when NULL).
    QStringList allocated(const QDate& day = kPayin)
    {
        QStringList out;
        Result r = db().query("SELECT CLIENTCD, SCRIPCD, SETTNO, ISINCODE, SERIES, SYMBOL, CREDIT, DEBIT, TRANSFER, TYPE, CL_RATE"
                              " FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :D ORDER BY CLIENTCD, SETTNO, SCRIPCD, TYPE",
                              {{"D", day}});
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < 11; ++i)
                cells << (r.row().isNull(i) ? QString() : i >= 6 && i != 9 ? QString::number(r.row().num(i), 'f', 2) : r.row().text(i));
            out << cells.join('|');
        }
        return out;
    }
};

const QString kA1Old = "A1|X|NN2411|INX000000001|EQ|XSYM|5.00|6.00|0.00|B|100.50";
const QString kA1New = "A1|X|NN2412|INX000000001|EQ|XSYM|10.00|6.00|0.00|B|100.50";
const QString kB2 = "B2|Y|NN2412|INY000000001|EQ|YSYM|8.00|0.00|3.00|B|50.00";

TEST_P(UnpaidAllocation, ReplacesTheDatesRowsByOneLinePerSettlementClientAndScrip)
{
    EXPECT_EQ(allocateUnpaid(s(), options()), 3);
    EXPECT_EQ(allocated(), (QStringList{kA1Old, kA1New, kB2}));
    EXPECT_EQ(allocated(kOther).size(), 1);  // another date's rows stay

    // A scrip without rates keeps its line with an empty rate.
    db().exec("DELETE FROM SYSADM.CLGRATE");
    allocateUnpaid(s(), options());
    EXPECT_EQ(allocated().last(), "B2|Y|NN2412|INY000000001|EQ|YSYM|8.00|0.00|3.00|B|");
}

TEST_P(UnpaidAllocation, ClientIgnoreListAndPoaChoice)
{
    const struct {
        const char* type;
        const char* client;
        const char* ignore;
        QStringList rows;
    } cases[] = {
        {"POA", "", "", {kA1Old, kA1New}},
        {"NON-POA", "", "", {kB2}},  // an empty flag reads "N"
        {"BOTH", "B2", "", {kB2}},
        {"BOTH", "", "A1, B2", {kB2}},  // " B2" is not B2
        {"BOTH", "", "B2,,ZZ", {kA1Old, kA1New}},  // an empty piece leaves nobody else out
        {"BOTH", "", "A1,B2", {}},
    };
    for (const auto& c : cases) {
        AllocationOptions o = options(c.type);
        o.client = c.client;
        o.ignore = c.ignore;
        allocateUnpaid(s(), o);
        EXPECT_EQ(allocated(), c.rows) << c.type << " " << c.client << " " << c.ignore;
    }
}

TEST_P(UnpaidAllocation, FailedRunKeepsTheEarlierRows)
{
    allocateUnpaid(s(), options());
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('ZZ', 'Z Z')");
    // The insert fails on ZZ's line: the deletion is undone with it.
    refuseInserts(db(), "SYSADM", "DEMAT_ALLOCATION", "NEW.CLIENTCD = 'ZZ'");
    EXPECT_THROW(allocateUnpaid(s(), options()), DbError);
    EXPECT_EQ(allocated(), (QStringList{kA1Old, kA1New, kB2}));
}

TEST_P(UnpaidAllocation, SellingReportSumsKindsAndFilters)
{
    allocateUnpaid(s(), options());
    allocation(kPayin, "A1", "T_S", 2, {{"SETTNO", "NN2412"}, {"ISINCODE", "INX000000001"}, {"SERIES", "EQ"}, {"SYMBOL", "XSYM"},
                                        {"FIN_DEBIT", 500}, {"ACTUAL_DEBIT", 450}});
    allocation(kPayin, "B2", "T_S", 5, {{"SETTNO", "NN2412"}, {"SCRIPCD", "Y"}, {"ISINCODE", "INY000000001"}, {"SERIES", "EQ"},
                                        {"SYMBOL", "YSYM"}});
    const auto report = [&](const QString& filter, const QString& client = {}) {
        SellingReportOptions o{kPayin, client, filter};
        Result r = sellingReport(s(), o);
        QStringList out;
        while (r.next()) {
            QStringList cells;
            for (int i = 0; i < r.row().size(); ++i)
                cells << (i >= 6 && !r.row().isNull(i) ? QString::number(r.row().num(i), 'f', 2) : r.row().text(i));
            out << cells.join('|');
        }
        return out;
    };
    // A1's NN2411 line sells more than it bought: never shown.
    const QString a1 = "NN2412|A1|X|INX000000001|EQ|XSYM|450.00|100.50|10.00|6.00|0.00|2.00|2.00";
    const QString b2 = "NN2412|B2|Y|INY000000001|EQ|YSYM|0.00|50.00|8.00|0.00|3.00|5.00|0.00";
    EXPECT_EQ(report(""), (QStringList{a1, b2}));
    EXPECT_EQ(report("To be Sell Only"), (QStringList{a1, b2}));
    EXPECT_EQ(report("Net Qty Only"), QStringList{a1});
    EXPECT_EQ(report("anything"), (QStringList{a1, b2}));
    EXPECT_EQ(report("", "B2"), QStringList{b2});

    Result r = sellingReport(s(), SellingReportOptions{kPayin, {}, {}});
    EXPECT_EQ(r.columns().join(','), "SETTNO,CLIENTCD,SCRIPCD,ISINCODE,SERIES,SYMBOL,T5_DEBIT,RATE,SETTLEMENT_BUYING,PENDING_SETTNO,"
                               "PAYIN/OFF-MKT,TO_BE_SELL,NET");
}

TEST_P(UnpaidAllocation, TheLatestUnpaidSettlementIsTheLastPayinWithPoolRows)
{
    // Two settlements paid in on the pool's last day: the one its rows name wins.
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NZ2412"}, {"PAYINDATE", kPayin}});
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NN2413"}, {"PAYINDATE", kPayin.addDays(3)}});
    const auto latest = latestUnpaidSettlement(s(), kPayin.addDays(5));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->settNo, "NN2412");
    EXPECT_EQ(latest->payin, kPayin);
    // Before the pay-in only the earlier pool day counts, whose date no settlement pays in.
    EXPECT_FALSE(latestUnpaidSettlement(s(), kPayin.addDays(-1)));
}

TEST_P(UnpaidAllocation, ScreenFromItsMenuAllocatesShowsAndExports)
{
    insertRow(db(), "SYSADM.FOMARGIN", {{"WDATE", kRate}, {"CLIENTCD", "A1"}});
    s().settings().setValue(kAccessCodeSetting, "Open9");
    MenuRegistry registry;
    registerUnpaidScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    QApplication::processEvents();
    ASSERT_TRUE(main.menuControl("unpaid_sell")->isEnabled());
    main.menuControl("unpaid_sell")->trigger();
    QApplication::processEvents();
    auto* w = static_cast<Demat_Allocation*>(visibleTopWindow("Demat_Allocation"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text3->text(), "13-06-2024");
    EXPECT_EQ(w->Combo4->currentText(), "BOTH");
    // It opens on the last pay-in with unpaid securities in the pool.
    EXPECT_EQ(w->Combo1->currentText(), "NN2412");
    EXPECT_EQ(w->Text1->text(), "14-06-2024");
    EXPECT_EQ(w->Text7->text(), "14-06-2024");
    EXPECT_EQ(w->Text12->text(), "NN2411");
    EXPECT_EQ(s().gDematAllocationSettNo, "");  // not handed on until the box is left
    w->Text7->clear();
    w->Combo1->setEditText("");
    ui().clearShown();
    w->Command6_Click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Settno is Missing"});

    // Leaving the settlement: pay-in date, payout settlement, and the rate date set again.
    w->Text3->setText("01-01-2024");
    w->Combo1->setEditText("NN2412");
    w->Combo1_LostFocus();
    EXPECT_EQ(w->Text1->text(), "14-06-2024");
    EXPECT_EQ(w->Text12->text(), "NN2411");
    EXPECT_EQ(w->Text3->text(), "13-06-2024");
    EXPECT_EQ(s().gDematAllocationSettNo, "NN2412");  // handed to the pay-in's Easiest upload

    ui().clearShown();
    w->Command6_Click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Enter Payin Date for Pending Settlement", "Validate", Icon::Information}}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :D", {{"D", kPayin}}).toInt(), 2);
    w->Text7->setText("10-06-2024");
    ui().clearShown();
    w->Command6_Click();
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"Process Done\n3 lines allocated for the pay-in of 14-06-2024", "Message", Icon::Information}}));
    EXPECT_EQ(allocated(), (QStringList{kA1Old, kA1New, kB2}));

    // Export before Show: refused.
    ui().clearShown();
    w->Command8_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    w->Command1_Click();
    const ReportGrid& g = *w->Grid1;
    ASSERT_EQ(g.rows(), 3);  // heading, A1's NN2412 line and B2's
    EXPECT_EQ(g.cellText(0, 2), "CLIENTCD");
    EXPECT_EQ(g.cellText(1, 2), "A1");
    // Quantities in whole shares, the debit and rate in rupees and paise.
    for (int c = 1; c < g.cols(); ++c) {
        const QString head = g.cellText(0, c);
        if (head == "SETTLEMENT_BUYING" || head == "NET") EXPECT_EQ(g.columnFormat(c), "0.###") << head.toStdString();
        if (head == "T5_DEBIT" || head == "RATE") EXPECT_EQ(g.columnFormat(c), "0.00") << head.toStdString();
    }
    ui().clearShown();
    w->Command8_Click();
    const QString path = QDir(s().programFolder()).filePath("Allocation_Record.xlsx");
    EXPECT_EQ(ui().messages,
              (std::vector<Shown>{{"File Successfully Exported : " + QDir::toNativeSeparators(path), "Message", Icon::Information}}));
    const SheetCells cells = WorkbookReader(path).sheet(0);
    EXPECT_EQ(cells.text(1, 1), "SETTNO");
    EXPECT_EQ(cells.text(3, 2), "B2");
    // A box changed since Show: refused, the file stays as written.
    w->Text2->setText("B2");
    ui().clearShown();
    w->Command8_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");

    // The posting frame opens only for the whole access code, case and all.
    EXPECT_FALSE(w->Frame1->isEnabled());
    for (const auto& [typed, open] : {std::pair{"Open9", true}, {"Open99", false}, {"OPEN9", false}, {"", false}}) {
        w->Text10->setText(typed);
        EXPECT_EQ(w->Frame1->isEnabled(), open) << typed;
    }
    w->close();
    QApplication::processEvents();
}

TAMVEX_ON_ENGINES(UnpaidAllocation);

}  // namespace
}  // namespace tamvex::test::unpaidtest
