// Last trading date: the latest trade per exchange, client and traded id for each segment,
// the clients left out, and the screen's boxes and export.
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include "ClientListsFixture.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/trades/LastTradingDate.h"
#include "registers/trades/LastTradingScreen.h"
#include "support/Controls.h"
#include "support/TableRows.h"

namespace tamvex::test::regtest {
namespace last_trading {

using registers::LastTradingOptions;

const QDate kFrom(2024, 6, 1), kTo(2024, 6, 30);

class LastTrading : public RegistersTest {
protected:
    QStringList rows(const QString& segment, const QString& code = {}, const QDate& from = kFrom)
    {
        const auto q = registers::lastTradingQuery(s(), LastTradingOptions{from, kTo, segment, code});
        return tableRows(db(), q.sql, q.binds);
    }
    void cashSumm(const QString& code, const QString& org, const QDate& day, const QString& settNo = "N2024101")
    {
        insert("SYSADM.TRNMAST_SUMM", {{"TRN_CLIENTCD", code}, {"TRN_ORGCLIENTID", org}, {"TRN_DATE", day},
                                        {"TRN_DELVSETTNO", settNo}, {"TRN_QTY", 1.0}, {"TRN_MKTRATE", 10.0}});
    }
};

TEST_P(LastTrading, CashRowsPerExchangeClientAndTradedId)
{
    client("A'1", {{"BRANCHIND", "HO"}});
    client("TM1", {{"BRANCHIND", "TMX"}});
    client("NOBR");
    client("CNSE", {{"BRANCHIND", "HO"}});
    cashSumm("A'1", "A'1", QDate(2024, 6, 3));
    cashSumm("A'1", "A'1", QDate(2024, 6, 5));
    cashSumm("A'1", "A'1", QDate(2024, 7, 1));  // after the range
    cashSumm("A'1", "A'1", QDate(2024, 6, 4), "B2024050");
    cashSumm("A'1", "X9", QDate(2024, 6, 2));
    for (const char* c : {"TM1", "NOBR", "CNSE"}) cashSumm(c, c, QDate(2024, 6, 3));
    QStringList cap = rows("CAP");
    cap.sort();  // the order within a client is the database's
    EXPECT_EQ(cap, (QStringList{"B|A'1|A'1|NAME OF A'1|2024-06-04", "N|A'1|A'1|NAME OF A'1|2024-06-05",
                                "N|A'1|X9|NAME OF A'1|2024-06-02"}));
    EXPECT_EQ(rows("CAP", "A'1").size(), 3);
    EXPECT_TRUE(rows("CAP", "A' OR '1'='1").isEmpty());
    EXPECT_TRUE(rows("CAP", {}, QDate()).isEmpty());  // an empty from date matches nothing
}

TEST_P(LastTrading, DerivativeCurrencyAndCommoditySegments)
{
    client("F1", {{"BRANCHIND", "HO"}});
    client("F2", {{"BRANCHIND", "HO"}});
    client("K1", {{"BRANCHIND", "HO"}}, "COMM.PARTYMST");
    const QDate d(2024, 6, 10);
    foTrade("SYSADM.FOTRNMAST_SUMM", "F1", d, {{"ORGCLIENTID", "F1"}});  // no exchange: NFO
    foTrade("SYSADM.FOTRNMAST_SUMM", "F1", d, {{"ORGCLIENTID", "F1"}, {"EXCHANGE", "NFO"}, {"EXCH_NEW", "BFO"}});
    foTrade("SYSADM.FOTRNMAST_SUMM", "F2", d, {{"TRADESTATUS", "12"}});
    foTrade("SYSADM.FOTRNMAST_SUMM", "F2", d, {{"TRADEPRICE", 0.0}});
    foTrade("CURR.CUTRNMAST", "F2", d, {{"EXCHANGE", "NCD"}, {"ORGCLIENTID", "F2"}});
    foTrade("CURR.CUTRNMAST", "F1", d, {{"TRADESTATUS", "12"}});
    foTrade("COMM.COTRNMAST_SUMM", "K1", d, {{"EXCHANGE", "MCX"}, {"ORGCLIENTID", "K1"}});
    foTrade("COMM.COTRNMAST_SUMM", "F1", d, {{"EXCHANGE", "MCX"}});  // not a commodity client
    QStringList fo = rows("FO");
    fo.sort();
    EXPECT_EQ(fo, (QStringList{"BFO|F1|F1|NAME OF F1|2024-06-10", "NFO|F1|F1|NAME OF F1|2024-06-10"}));
    EXPECT_EQ(rows("CURR"), (QStringList{"NCD|F2|F2|NAME OF F2|2024-06-10"}));
    EXPECT_EQ(rows("COM"), (QStringList{"MCX|K1|K1|NAME OF K1|2024-06-10"}));
    // A status other than "11" counts in the cash segment.
    EXPECT_TRUE(rows("CAP").isEmpty());
}

TEST_P(LastTrading, ScreenShowsAndExportsWhatItShows)
{
    client("A1", {{"BRANCHIND", "HO"}});
    cashSumm("A1", "A1", QDate(2024, 6, 3));
    s().gFinYearFromDate = QDate(2024, 4, 1);
    auto* screen = new last_trdate(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    // The financial year to date at load.
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "01-04-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "15-06-2024");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "CAP");
    auto* from = control<QLineEdit>(*screen, "Text1");
    control<QLineEdit>(*screen, "Text2")->setText("31-05-2024");
    from->setText("010624");
    screen->Text1_LostFocus();
    EXPECT_EQ(from->text(), "01-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "01-06-2024");
    auto* code = control<QLineEdit>(*screen, "Text3");
    for (const QChar c : QString("a1")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(code, &press);
    }
    EXPECT_EQ(code->text(), "A1");
    // An emptied date is refused naming it.
    from->clear();
    screen->Command1_Click();
    EXPECT_EQ(ui().messages.back().text, "Date From is Missing!");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    from->setText("01-06-2024");
    // One day without trades: said so; nothing to export.
    screen->Command1_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for CAP from 01-06-2024 to 01-06-2024");
    screen->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "No data to export for CAP from 01-06-2024 to 01-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText("30-06-2024");
    screen->Command2_Click();
    EXPECT_EQ(ui().messages.back().title, "Validate");  // not what the grid shows
    screen->Command1_Click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 2), "TRN_CLIENTCD");
    EXPECT_EQ(grid->cellText(1, 5), "03-06-2024");
    ui().clearShown();
    screen->Command2_Click();
    const QString path = QDir(s().programFolder()).filePath("LAST_TRADING_CAP.xlsx");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File Successfully Exported : " + path);
    WorkbookReader book(path);
    EXPECT_EQ(book.sheetNames().size(), 1);
    screen->close();
}

// Leaving From (the focus moving on to the code box) copies it into To only when To is
// empty, holds no date or holds an earlier one; From holding no date changes nothing.
TEST_P(LastTrading, LeavingFromFillsToOnlyWhenToIsNotLater)
{
    struct Case {
        const char* from;
        const char* to;
        const char* fromAfter;
        const char* toAfter;
        int refused;  // "Invalid Date" shown
    };
    const Case cases[] = {
        {"01-06-2024", "30-06-2024", "01-06-2024", "30-06-2024", 0},  // a later To stays
        {"15-06-2024", "01-06-2024", "15-06-2024", "15-06-2024", 0},  // an earlier To becomes From
        {"01-06-2024", "", "01-06-2024", "01-06-2024", 0},            // an empty To becomes From
        {"01-06-2024", "JUNE", "01-06-2024", "01-06-2024", 0},        // so does a To holding no date
        {"01-06-2024", "01-06-2024", "01-06-2024", "01-06-2024", 0},  // the same day stays
        {"150624", "14-06-2024", "15-06-2024", "15-06-2024", 0},      // the short form, rewritten first
        {"150624", "16-06-2024", "15-06-2024", "16-06-2024", 0},
        {"31-02-2024", "01-06-2024", "31-02-2024", "01-06-2024", 1},  // From not a date: To untouched
        {"", "01-06-2024", "", "01-06-2024", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        ui().clearShown();
        auto* screen = new last_trdate(s());
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        QApplication::setActiveWindow(screen);
        auto* from = control<QLineEdit>(*screen, "Text1");
        auto* to = control<QLineEdit>(*screen, "Text2");
        from->setFocus();
        QApplication::processEvents();
        from->setText(c.from);
        to->setText(c.to);
        control<QLineEdit>(*screen, "Text3")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(from->text(), c.fromAfter);
        EXPECT_EQ(to->text(), c.toAfter);
        EXPECT_EQ(ui().messageTexts().count("Invalid Date"), c.refused);
        screen->close();
        QApplication::processEvents();
    }
}

TAMVEX_ON_ENGINES(LastTrading);

}  // namespace last_trading
}  // namespace tamvex::test::regtest
