// Stock ledger and stock statement: which entries they hold, their received/delivered
// columns and balances, and the screens' report, "report.txt" and print command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/screen/ScreenSupport.h"
#include "core/session/Settings.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "stock/ledger/StockLedger.h"
#include "stock/ledger/StockReportsFixture.h"
#include "stock/statement/StockStatement.h"
#include "stock/statement/StockStatementScreen.h"
#include "support/Controls.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::stock;
using tamvex::test::closeNextModal;
using tamvex::test::control;

namespace {

const QDate kLedgerDay(2024, 6, 10);

QStringList ledgerReportLines(const Report& r)
{
    QStringList out;
    for (const QVariantList& row : r.rows()) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << cells.join('|');
    }
    return out;
}

}  // namespace

class StockLedger : public test::StockReportsTest {
protected:
    void fill()
    {
        // Sale bill: OUTDEMAT shown received; purchase bill: DEMAT shown delivered; others 0.
        entry("N001", "INFY", "C1", "S100", kLedgerDay, 0, 50, 40, 10, 7, 30);
        entry("N001", "TCS", "C2", "P200", kLedgerDay.addDays(-1), 20, 5, 3, QVariant(), 15, 9);
        entry("N001", "WIPRO", "C3", "X300", kLedgerDay.addDays(1), 1, 2, 8, 6, 4, 4);
        entry("N001", "NOSUCH", "C1", "S101", kLedgerDay, 0, 9);  // scrip not in the master
        entry("N002", "INFY", "C1", "S102", kLedgerDay, 0, 11);   // another settlement
    }
    QStringList ledger(StockLedgerOptions o)
    {
        if (o.settNo.isEmpty()) o.settNo = "N001";
        const StockQuery q = stockLedgerQuery(s(), o);
        Result rs = db().query(q.sql, q.binds);
        return lines(rs);
    }
    static QStringList column(const QStringList& rows, int i)
    {
        QStringList out;
        for (const QString& r : rows) out << r.section('|', i, i);
        return out;
    }
};

TEST_P(StockLedger, EntriesOfTheSettlementWithReceivedAndDeliveredByBill)
{
    fill();
    const StockQuery q = stockLedgerQuery(s(), {.settNo = "N001"});
    Result rs = db().query(q.sql, q.binds);
    EXPECT_EQ(rs.columns(), (QStringList{"SH_NAME", "SCRIPCD", "BILLNO", "SDATE", "NARR", "SETTNO", "TR_DATE", "RECVDQTY",
                                         "DEBIT", "DELVQTY", "CREDIT", "BAL_QTY", "BALANCE"}));
    EXPECT_EQ(lines(rs), (QStringList{
                             "TCS LTD|TCS|P200|2024-06-09|C2 P200|N001|2024-06-09|0|20|15|5|-15|-",
                             "INFOSYS|INFY|S100|2024-06-10|C1 S100|N001|2024-06-10|30|0|0|50|50|30",
                             "WIPRO LTD|WIPRO|X300|2024-06-11|C3 X300|N001|2024-06-11|0|1|0|2|1|2",
                         }));
}

TEST_P(StockLedger, RangesAndOrders)
{
    fill();
    entry("N001", "INFY", "C0", "S103", kLedgerDay.addDays(2), 0, 1, {}, {}, {}, {}, "AAA FIRST");
    struct Case {
        const char* what;
        StockLedgerOptions o;
        QStringList bills;
    } cases[] = {
        {"dates order", {.order = StockLedgerOrder::DateWise}, {"P200", "S100", "X300", "S103"}},
        {"codes order", {.order = StockLedgerOrder::CodeWise}, {"S103", "S100", "P200", "X300"}},
        {"narration order", {.order = StockLedgerOrder::Alphabetical}, {"S103", "S100", "P200", "X300"}},
        {"client range", {.clientFrom = "C1", .clientTo = "C2"}, {"P200", "S100"}},
        {"open upper client end", {.clientFrom = "C1"}, {}},
        {"upper end alone is not read", {.clientTo = "C1"}, {"P200", "S100", "X300", "S103"}},
        {"scrip range", {.scripFrom = "TCS", .scripTo = "WIPRO"}, {"P200", "X300"}},
        {"hostile range", {.clientFrom = "C1' OR '1'='1", .clientTo = "C9"}, {"P200", "X300"}},
    };
    for (const Case& c : cases) EXPECT_EQ(column(ledger(c.o), 2), c.bills) << c.what;
    EXPECT_TRUE(ledger({.settNo = "N009"}).isEmpty());
    // The period boxes only head the report.
    const Report r = stockLedgerReport(s(), {.settNo = "N001", .fromText = "01-01-2030", .toText = "02-01-2030"});
    EXPECT_EQ(r.rows().size(), 4u);
    EXPECT_TRUE(r.headerLines.join('\n').contains("From 01-01-2030 To 02-01-2030"));
}

TEST_P(StockLedger, StatementCountsEntriesBeforeTheAsOnDate)
{
    fill();
    entry("N003", "TCS", "C2", "S400", kLedgerDay.addDays(-2), 0, 15);  // nets TCS to zero with P200's -15
    entry("N003", "TCS", "C2", "S401", kLedgerDay.addDays(-2), QVariant(), 10, 4);
    const Report r = stockStatementReport(s(), {.asOnText = "10-06-2024"});
    // The 10th's own entries are not counted; TCS nets to 0 and is still listed.
    EXPECT_EQ(ledgerReportLines(r), QStringList{"10-06-2024|TCS LTD|TCS|7|20|-|30|0|-"});
    EXPECT_EQ(ledgerReportLines(stockStatementReport(s(), {.asOnText = "11-06-2024"})),
              (QStringList{"11-06-2024|INFOSYS|INFY|40|0|10|61|61|30", "11-06-2024|TCS LTD|TCS|7|20|-|30|0|-"}));
    EXPECT_EQ(ledgerReportLines(stockStatementReport(s(), {.asOnText = "11-06-2024", .scrip = "INFY"})).size(), 1);
    EXPECT_TRUE(stockStatementReport(s(), {.asOnText = ""}).rows().empty());
    EXPECT_THROW(stockStatementReport(s(), {.asOnText = "31-02-2024"}), kit::Refusal);
}

TEST_P(StockLedger, LedgerScreenViewsExportsAndPrints)
{
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES ('N001', :F, :T), ('N002', :T, :T)",
              {{"F", kLedgerDay.addDays(-3)}, {"T", kLedgerDay.addDays(1)}});
    fill();
    QWidget* screen = openFromMenu("st_lgr", "FrmStockLgr");
    ASSERT_TRUE(screen);
    // The latest settlement with entries, and its period.
    auto* sett = control<QComboBox>(*screen, "Combo1");
    auto* fromDate = control<QLineEdit>(*screen, "dt1");
    EXPECT_EQ(sett->currentText(), "N002");
    EXPECT_EQ(fromDate->text(), "11-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "dt2")->text(), "11-06-2024");
    // Leaving the box unchanged keeps typed dates; another settlement brings its period.
    fromDate->setText("12-06-2024");
    QMetaObject::invokeMethod(screen, "Combo1_Click");
    EXPECT_EQ(fromDate->text(), "12-06-2024");
    sett->setCurrentText("N001");
    QMetaObject::invokeMethod(screen, "Combo1_Click");
    EXPECT_EQ(fromDate->text(), "07-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "dt2")->text(), "11-06-2024");
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option3")->isChecked());
    auto* viewer = control<ReportViewer>(*screen, "CReport");
    control<QPushButton>(*screen, "Command1")->click();
    ASSERT_TRUE(viewer->reportSource());
    EXPECT_EQ(viewer->reportSource()->rows().size(), 3u);

    const QString path = QDir(s().programFolder()).filePath("report.txt");
    control<QPushButton>(*screen, "Command3")->click();
    const QByteArray text = fileBytes(path);
    EXPECT_TRUE(text.contains("Stock Ledger")) << text.constData();
    EXPECT_TRUE(text.contains("INFOSYS")) << text.constData();
    EXPECT_TRUE(text.contains("Bal Qty    Balance\r\n")) << text.constData();  // the last column fits the line
    EXPECT_EQ(text, fileBytes(test::goldenPath("stock", "stock_ledger.txt")));
    EXPECT_EQ(ui().messageTexts().last(), "Report Exported Successfully : " + path);

    // A known client fills both ends of the range; an unknown one is refused.
    auto* from = control<QLineEdit>(*screen, "Text1");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'One')");
    for (const char* code : {"C1", "ZZ"}) {
        from->setText(code);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(from, &out);
    }
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "C1");
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Client!");
    from->clear();  // empties the other end too
    EXPECT_TRUE(control<QLineEdit>(*screen, "Text2")->text().isEmpty());

    // Dos Print without a print command goes to the installation's printer, named when it
    // is not installed.
    QFile::remove(path);
    s().settings().setValue("Programs/Printer", "No Such Printer 4711");
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    ASSERT_FALSE(ui().questions.empty());
    EXPECT_TRUE(ui().questions.back().text.startsWith("The printer \"No Such Printer 4711\" is not installed."));
    EXPECT_TRUE(QFileInfo::exists(path));
    QFile::remove(path);

    // A settlement without entries: nothing to export, nothing written.
    control<QComboBox>(*screen, "Combo1")->setCurrentText("N009");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No Record Found!");
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_P(StockLedger, StatementScreenExportsWithoutTheReportWindow)
{
    fill();
    QWidget* screen = openFromMenu("st_st", "FrmStockStatement");
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QLineEdit>(*screen, "dt1")->text(), "15-06-2024");
    QString modal;
    QTimer::singleShot(0, [&modal] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            modal = w->objectName();
            w->close();
        }
    });
    control<QPushButton>(*screen, "Command3")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(modal, "");  // no report window opened
    const QString path = QDir(s().programFolder()).filePath("report.txt");
    EXPECT_EQ(ui().messageTexts().last(), "Report Exported Successfully : " + path);
    const QByteArray text = fileBytes(path);
    EXPECT_TRUE(text.contains("As On 15-06-2024")) << text.constData();
    EXPECT_TRUE(text.contains("WIPRO LTD")) << text.constData();
    auto* st = qobject_cast<FrmStockStatement*>(screen);
    ASSERT_TRUE(st && st->lastReport());
    EXPECT_EQ(st->lastReport()->paper.sizeMm.height(), 355.6);
}

TAMVEX_ON_ENGINES(StockLedger);
