// Transaction details above a value: the strict threshold, the sides, the ignored client and
// user id, the station's account picked with the exchange, the export's name and the screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RegistersFixture.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/transaction_details/TransactionDetails.h"

using namespace tamvex;
using namespace tamvex::registers;
using tamvex::test::control;

class TransactionDetails : public test::RegistersDbTest {
protected:
    void SetUp() override
    {
        RegistersDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE) VALUES ('N', 'NSE', NULL), ('B', 'BSE', 'BSEOWN')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD3, PINCODE, ITAXNO) VALUES"
                  " ('C1', 'Anil', 'Line 1', 'Line 3', '400001', 'ABCDE1234F'), ('C2', 'Bina', NULL, NULL, NULL, NULL),"
                  " ('BSEOWN', 'BSE own', NULL, NULL, NULL, NULL)");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('I1', 'RELIANCE')");
        const auto trade = [&](const char* client, double qty, double rate, const char* sett, const char* user) {
            db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_DELVSETTNO,"
                      " TRN_USERID) VALUES (:C, :D, 'I1', :Q, :R, :S, :U)",
                      {{"C", client}, {"D", QDate(2024, 6, 14)}, {"Q", qty}, {"R", rate}, {"S", sett}, {"U", user}});
        };
        trade("C1", 1000, 100, "NN24115", "U1");    // exactly 100000: not above
        trade("C1", 1000, 100.01, "NN24115", "U1");  // 100010
        trade("C2", -2000, 60, "NN24115", "U2");     // a sale of 120000
        trade("C2", 10, 5, "NN24115", "U2");         // small
        trade("BSEOWN", 5000, 30, "BG24115", "U1");  // the BSE station's account
        trade("C1", 3000, 40, "BG24115", "U1");
    }
    QStringList list(TransactionDetailOptions o)
    {
        o.dateFrom = o.dateFrom.isEmpty() ? "14-06-2024" : o.dateFrom;
        o.dateTo = o.dateTo.isEmpty() ? "14-06-2024" : o.dateTo;
        QStringList out;
        for (const TransactionDetailLine& l : transactionDetailLines(s(), o))
            out << QStringLiteral("%1|%2|%3").arg(l.clientCode).arg(l.amount, 0, 'f', 2).arg(l.quantity);
        out.sort();
        return out;
    }
};

TEST_P(TransactionDetails, ListsTradesStrictlyAboveTheThresholdBySideClientAndUser)
{
    struct Case {
        const char* name;
        TransactionDetailOptions options;
        QStringList expected;
    };
    const auto opts = [](const char* exch, const char* value, TradeSide side, const char* ignore = "", const char* user = "") {
        TransactionDetailOptions o;
        o.exchange = exch;
        o.value = value;
        o.side = side;
        o.ignoreCode = ignore;
        o.userId = user;
        return o;
    };
    const Case cases[] = {
        {"buy", opts("NSE", "100000.00", TradeSide::Buy), {"C1|100010.00|1000"}},
        {"sale", opts("NSE", "100000.00", TradeSide::Sale), {"C2|120000.00|2000"}},
        {"all", opts("NSE", "100000", TradeSide::All), {"C1|100010.00|1000", "C2|120000.00|2000"}},
        {"zero lists every trade", opts("NSE", "0", TradeSide::All),
         {"C1|100000.00|1000", "C1|100010.00|1000", "C2|120000.00|2000", "C2|50.00|10"}},
        {"decimals of the threshold count", opts("NSE", " 100009.9999 ", TradeSide::Buy), {"C1|100010.00|1000"}},
        {"ignored client", opts("NSE", "0", TradeSide::All, "C2"), {"C1|100000.00|1000", "C1|100010.00|1000"}},
        {"user id", opts("NSE", "0", TradeSide::All, "", "U2"), {"C2|120000.00|2000", "C2|50.00|10"}},
        {"hostile user id", opts("NSE", "0", TradeSide::All, "", "U2' OR '1'='1"), {}},
        {"bse", opts("BSE", "0", TradeSide::Buy, "BSEOWN"), {"C1|120000.00|3000"}},
        {"fo lists nothing", opts("FO", "0", TradeSide::All), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(list(c.options), c.expected) << c.name;

    TransactionDetailOptions o;
    o.dateFrom = "14-06-2024";
    o.dateTo = "14-06-2024";
    o.value = "0";
    const auto lines = transactionDetailLines(s(), o);
    ASSERT_FALSE(lines.empty());
    for (const TransactionDetailLine& l : lines)
        if (l.clientCode == "C1") EXPECT_EQ(l.address, "Line 1  Line 3 ");
        else EXPECT_EQ(l.address, "   ");  // blanks kept where lines are empty
}

TEST_P(TransactionDetails, IgnoreCodeAndExportNameFollowTheExchange)
{
    EXPECT_EQ(transactionIgnoreCode(s(), "BSE"), QString("BSEOWN"));
    EXPECT_EQ(transactionIgnoreCode(s(), "NSE"), QString());  // a station without an account code
    EXPECT_EQ(transactionIgnoreCode(s(), "FO"), QString());
    db().exec("DELETE FROM SYSADM.STNMAST WHERE STN_CODE = 'B'");
    EXPECT_EQ(transactionIgnoreCode(s(), "BSE"), std::nullopt);  // no station row: the box keeps its text

    TransactionDetailOptions o;
    o.exchange = "BSE";
    o.dateFrom = "14-06-2024";
    o.side = TradeSide::Sale;
    EXPECT_EQ(transactionExportName(o), "BSE_14062024_S.xls");
    EXPECT_DOUBLE_EQ(transactionThreshold("100000.00"), 100000);
}

TEST_P(TransactionDetails, RefusesAValueThatIsNotANumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "Transaction Details, Value >=: \"abc\" is not a number"},
        {"x100", "Transaction Details, Value >=: \"x100\" is not a number"},
        {"100000abc", "Transaction Details, Value >=: \"100000abc\" is not a number"},
        {"1,00,000", "Transaction Details, Value >=: \"1,00,000\" is not a number"},
        {"1e5", "Transaction Details, Value >=: \"1e5\" is not a number"},
        {"nan", "Transaction Details, Value >=: \"nan\" is not a number"},
        {"", "Transaction Details, Value >=: is blank"},
        {"  ", "Transaction Details, Value >=: is blank"},
    };
    for (const auto& [value, text] : cases) {
        TransactionDetailOptions o;
        o.dateFrom = o.dateTo = "14-06-2024";
        o.value = value;
        o.side = TradeSide::All;
        try {
            transactionDetailLines(s(), o);
            ADD_FAILURE() << "not refused: \"" << value << "\"";
        } catch (const kit::Refusal& r) {
            EXPECT_EQ(r.text(), text) << value;
        }
        EXPECT_THROW(transactionThreshold(value), kit::Refusal) << value;
    }
}

TEST_P(TransactionDetails, ScreenChecksItsBoxesShowsAndExports)
{
    QWidget* screen = openFromMenu("TR_DET", "TrxnReg1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Transaction Details");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "100000.00");
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option1")->isChecked());
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 9), "Pan No");

    // Leaving From Date with six digits rewrites it and copies it to an earlier To Date.
    auto* from = control<QLineEdit>(*screen, "Text1");
    control<QLineEdit>(*screen, "Text3")->setText("13-06-2024");
    from->setText("140624");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(from, &out);
    EXPECT_EQ(from->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "14-06-2024");
    from->setText("31-02-2024");
    QApplication::sendEvent(from, &out);
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Date!");
    auto* ignore = control<QLineEdit>(*screen, "Text4");
    ignore->setText("NOBODY");
    QApplication::sendEvent(ignore, &out);
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Client Code!");
    // Two refusing boxes do not hand the focus back and forth.
    EXPECT_EQ(ui().messageTexts().count("Invalid Date!"), 1);
    EXPECT_EQ(ui().messageTexts().count("Invalid Client Code!"), 1);
    ignore->clear();

    from->clear();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Trade Date is Missing!");
    from->setText("14-06-2024");
    control<QRadioButton>(*screen, "Option3")->setChecked(true);
    // An empty or unreadable To Date is refused naming it, not answered with "no data".
    auto* to = control<QLineEdit>(*screen, "Text3");
    const std::pair<const char*, const char*> toCases[] = {{"", "To Date is Missing!"},
                                                           {"14-13-2024", "To Date: \"14-13-2024\" is not a dd-mm-yyyy date"}};
    for (const auto& [text, refusal] : toCases) {
        to->setText(text);
        control<QPushButton>(*screen, "Command1")->click();
        EXPECT_EQ(ui().messageTexts().last(), refusal);
        EXPECT_EQ(ui().messages.back().title, "Validate");
    }
    to->setText("14-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(grid->rows(), 11);
    EXPECT_EQ(grid->cellText(1, 1), "1");
    EXPECT_EQ(grid->cellText(1, 4), "14-Jun-2024");

    control<QPushButton>(*screen, "Command3")->click();
    const QString path = QDir(s().programFolder()).filePath("NSE_14062024_A.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File " + path + " Exported Successfully");
    const WorkbookReader book(path);
    EXPECT_EQ(book.sheetNames(), QStringList{"1"});
    EXPECT_EQ(book.sheet(0).text(1, 10), "Qty");
    control<QLineEdit>(*screen, "Text2")->setText("5");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");

    // Letters in Value >= are refused at Show; the grid keeps what it showed.
    const QStringList shownCodes{grid->cellText(1, 2), grid->cellText(2, 2)};
    ASSERT_FALSE(shownCodes[0].isEmpty());
    control<QLineEdit>(*screen, "Text2")->setText("abc");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Transaction Details, Value >=: \"abc\" is not a number");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ((QStringList{grid->cellText(1, 2), grid->cellText(2, 2)}), shownCodes);
}

TAMVEX_ON_ENGINES(TransactionDetails);
