// Trade check list: which F&O and currency trades are in and out, the listing's columns and
// the export file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RegistersFixture.h"
#include "platform/ui/ReportGrid.h"
#include "registers/trade_check/TradeCheckList.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::registers;
using tamvex::test::control;

class TradeCheck : public test::RegistersDbTest {
protected:
    void trade(const QString& table, const char* client, const QVariant& exchange, double qty, const char* tradeNo,
               const QDate& day = QDate(2024, 6, 14), const char* status = "11")
    {
        db().exec(QStringLiteral("INSERT INTO %1 (CLIENTCODE, TRADE_DATE, EXCHANGE, SYMBOL, SECURITYNAME, TRN_QTY, TRADEPRICE,"
                                 " NETPRICE, TRN_BROK, TRADESTATUS, TRADENO, ORDERNO, ORDER_TIME, TRADE_TIME)"
                                 " VALUES (:C, :D, :E, 'NIFTY', 'NIFTY24JUNFUT', :Q, 22000, 22001, 2.5, :S, :T, '55',"
                                 " '09:15:00', '09:15:01')")
                      .arg(table),
                  {{"C", client}, {"D", day}, {"E", exchange}, {"Q", qty}, {"S", status}, {"T", tradeNo}});
    }
    QStringList listing(TradeCheckSegment segment, const QString& from, const QString& to)
    {
        TradeCheckOptions o{segment, from, to};
        Result rs = tradeCheckList(s(), o);
        QStringList out;
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.row().size(); ++i) cells << rs.row().text(i);
            out << cells.join('|');
        }
        return out;
    }
};

TEST_P(TradeCheck, FoListingLeavesOutExchangeAndTradingMemberClients)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, BRANCHIND) VALUES ('C1', 'Anil', 'S1', NULL),"
              " ('C2', 'Bina', 'S2', 'TMA1'), ('C3', 'Chetan', 'S3', 'HO'), ('CNSE', 'NSE', 'CNSE', NULL)");
    db().exec("INSERT INTO SYSADM.TMMASTER (EXCHANGE, TMID, CLIENTID) VALUES ('NFO', 'TM1', 'C3'), ('NFO', 'TM2', NULL)");
    trade("SYSADM.FOTRNMAST", "C1", QVariant(), 50, "1");            // no exchange counts as NFO
    trade("SYSADM.FOTRNMAST_OLD", "C1", QVariant(), 50, "1");        // the same trade in the old table: twice
    trade("SYSADM.FOTRNMAST", "C1", "NFO", 0, "2");                  // quantity 0 is a sale
    trade("SYSADM.FOTRNMAST", "C1", "BFO", 50, "3");                 // another exchange
    trade("SYSADM.FOTRNMAST", "C2", "NFO", 50, "4");                 // branch TM...
    trade("SYSADM.FOTRNMAST", "C3", "NFO", 50, "5");                 // a trading member's client
    trade("SYSADM.FOTRNMAST", "CNSE", "NFO", 50, "6");               // the exchange account
    trade("SYSADM.FOTRNMAST", "C1", "NFO", 50, "7", QDate(2024, 6, 14), "9");  // not confirmed
    trade("SYSADM.FOTRNMAST", "C1", "NFO", -25, "8", QDate(2024, 6, 13));      // before the range

    QStringList rows = listing(TradeCheckSegment::FO, "14-06-2024", "14-06-2024");
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"09:15:00|09:15:01|14-06-2024|202406141|55|S1|Anil|NIFTY|NIFTY24JUNFUT|50|22000|22001|2.5|B",
                                 "09:15:00|09:15:01|14-06-2024|202406141|55|S1|Anil|NIFTY|NIFTY24JUNFUT|50|22000|22001|2.5|B",
                                 "09:15:00|09:15:01|14-06-2024|202406142|55|S1|Anil|NIFTY|NIFTY24JUNFUT|0|22000|22001|2.5|S"}));
    EXPECT_EQ(listing(TradeCheckSegment::FO, "13-06-2024", "13-06-2024").size(), 1);
    EXPECT_TRUE(listing(TradeCheckSegment::FO, "", "").isEmpty());
    EXPECT_TRUE(listing(TradeCheckSegment::FO, "14-06-2024' OR 1=1 --", "14-06-2024").isEmpty());
    Result rs = tradeCheckList(s(), {TradeCheckSegment::FO, "", ""});
    EXPECT_EQ(rs.columns(), (QStringList{"ORDER_TIME", "TRADE_TIME", "TRADE_DATE", "TRADENO", "ORDERNO", "CLIENTCODE",
                                         "CLIENTNAME", "SCRIPCODE", "SCRIPNAME", "QTY", "MKTRATE", "NETRATE", "BROKERAGE",
                                         "BUY_SELL"}));
}

TEST_P(TradeCheck, CurrencyListingReadsTheCurrencyBackOffice)
{
    db().exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME, BRANCHIND) VALUES ('C1', 'Anil', 'TMA1'), ('C2', 'Bina', 'TMN1'),"
              " ('C3', 'Chetan', NULL)");
    db().exec("INSERT INTO CURR.CUPARTYMST_FIXES (PARTY_CD, EXCHANGE, SHORTCODE) VALUES ('C1', 'NSE', 'K1'), ('C2', 'NSE', 'K2'),"
              " ('C3', 'NSE', 'K3')");
    db().exec("INSERT INTO CURR.TMMASTER (EXCHANGE, TMID, CLIENTID) VALUES ('NSE', 'TM1', 'C3')");
    trade("CURR.CUTRNMAST", "C1", "NSE", -10, "1");      // branch TMA: listed in the currency listing
    trade("CURR.CUTRNMAST", "C2", "NSE", 10, "2");       // branch TMN: left out
    trade("CURR.CUTRNMAST", "C3", "NSE", 10, "3");       // a trading member's client
    trade("CURR.CUTRNMAST", "C1", QVariant(), 10, "4");  // no exchange: no exchange row of its client
    EXPECT_EQ(listing(TradeCheckSegment::Curr, "14-06-2024", "14-06-2024"),
              QStringList{"09:15:00|09:15:01|14-06-2024|202406141|55|K1|Anil|NIFTY|NIFTY24JUNFUT|10|22000|22001|2.5|S"});
}

TEST_P(TradeCheck, ScreenShowsAndExportsTheGrid)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM) VALUES ('C1', 'Anil', 'S1')");
    trade("SYSADM.FOTRNMAST", "C1", "NFO", 50, "1");
    QWidget* screen = openFromMenu("tr_check", "Trade_Chck");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Trade Check List");
    // It opens on the last day with a confirmed F&O trade up to today (15-06-2024).
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "14-06-2024");
    control<QLineEdit>(*screen, "Text2")->clear();
    // Leaving the first box with a date rewrites it and copies it into the second.
    auto* from = control<QLineEdit>(*screen, "Text1");
    from->setText("140624");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(from, &out);
    EXPECT_EQ(from->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "14-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 14), "BUY_SELL");
    EXPECT_EQ(grid->cellText(1, 6), "S1");
    control<QPushButton>(*screen, "Command2")->click();
    const QString path = QDir(s().programFolder()).filePath("Trade_Checklist_14062024-14062024.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    EXPECT_TRUE(QFileInfo::exists(path));

    // An empty or unreadable date is refused naming its box; the grid keeps what it showed and
    // an export of the changed boxes writes nothing.
    const struct {
        const char *from, *to, *refusal;
    } cases[] = {{"", "", "Date From is Missing!"},
                 {"14-06-2024", "", "Date To is Missing!"},
                 {"14-06-2024", "1406", "Date To: \"1406\" is not a dd-mm-yyyy date"}};
    for (const auto& c : cases) {
        control<QLineEdit>(*screen, "Text1")->setText(c.from);
        control<QLineEdit>(*screen, "Text2")->setText(c.to);
        control<QPushButton>(*screen, "Command1")->click();
        EXPECT_EQ(ui().messageTexts().last(), c.refusal);
        EXPECT_EQ(ui().messages.back().title, "Validate");
        EXPECT_EQ(grid->cellText(1, 6), "S1");
        // The refusal's focus on the To box may have filled it from the From (as leaving the From
        // does): Export is pressed on the boxes as typed.
        control<QLineEdit>(*screen, "Text1")->setText(c.from);
        control<QLineEdit>(*screen, "Text2")->setText(c.to);
        control<QPushButton>(*screen, "Command2")->click();
        EXPECT_EQ(ui().messageTexts().last(), c.refusal);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(s().programFolder()).filePath("Trade_Checklist_-.xlsx")));
    // A day without trades says so.
    control<QLineEdit>(*screen, "Text1")->setText("01-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText("01-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No data found for the trade check list");
}

TEST_P(TradeCheck, LastDayWithTradesUpToADay)
{
    const QDate today(2024, 6, 15);
    EXPECT_EQ(tradeCheckLastDay(s(), today), today);  // no trade: the day itself
    trade("SYSADM.FOTRNMAST", "C1", "NFO", 50, "1", QDate(2024, 6, 10));
    trade("SYSADM.FOTRNMAST_OLD", "C1", "NFO", 50, "2", QDate(2024, 6, 12));
    trade("SYSADM.FOTRNMAST", "C1", "NFO", 50, "3", QDate(2024, 6, 13), "9");  // not confirmed
    trade("SYSADM.FOTRNMAST", "C1", "NFO", 50, "4", QDate(2024, 6, 20));       // after the day
    EXPECT_EQ(tradeCheckLastDay(s(), today), QDate(2024, 6, 12));
    EXPECT_EQ(tradeCheckLastDay(s(), QDate(2024, 6, 11)), QDate(2024, 6, 10));
}

TAMVEX_ON_ENGINES(TradeCheck);
