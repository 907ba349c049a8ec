// Client trade and position lists: each list's rows (own accounts, states, exchanges and the
// summary books left out or chosen), trade and order numbers kept as text, the closing-price
// date; the one-client F&O trade list; both screens opened from the menu and exported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "core/session/Settings.h"
#include "platform/ui/ReportGrid.h"
#include "statements/StatementsScreens.h"
#include "statements/trades/TradeLists.h"
#include "statements/trades/TradeScreens.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace tamvex::statements::trades {
namespace {

const char* kFoCols =
    "CLIENTCODE, TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, USERID,"
    " BUYSELLIND, TRN_QTY, TRADEPRICE, TRADE_TIME, TMID, ORDER_TIME, TRADENO, ORDERNO, EXCHANGE, EXCH_NEW";

// Trades up to 05-04-2024: a NIFTY future netting to 30 long, an option bought and sold back,
// an option without a closing price, and rows that every list leaves out (a carried-forward
// state, the firm's own code, another exchange).
void addTrades(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARA (FOCMID, EXCHANGE) VALUES ('OWNFO', 'NFO')");
    db.exec(QStringLiteral("INSERT INTO SYSADM.FOTRNMAST (%1) VALUES"
                           " ('C1', '2024-04-04', '11', 'FUTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', NULL, 'XX', 'U1', '1', 50, 22000,"
                           "  '10:00:01', 'TM1', '09:59:59', '7', '1234567', 'NFO', NULL),"
                           " ('C2', '2024-04-05', '11', 'FUTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', NULL, 'XX', 'U2', '2', -20, 22010,"
                           "  '11:00:00', 'TM1', '10:59:00', '42', '012345678', 'NFO', 'NFO'),"
                           " ('C1', '2024-04-05', '11', 'OPTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', 22000, 'CE', 'U1', '1', 5, 100,"
                           "  '12:00:00', 'TM1', '11:59:00', '123456789', '9876543210', 'NFO', NULL),"
                           " ('C1', '2024-04-05', '11', 'OPTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', 22000, 'CE', 'U1', '2', -5, 110,"
                           "  '13:00:00', 'TM1', '12:59:00', '43', '77', 'NFO', NULL),"
                           " ('C2', '2024-04-05', '11', 'OPTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', 21000, 'PE', 'U2', '1', 10, 50,"
                           "  '14:00:00', 'TM1', '13:59:00', '44', '78', NULL, NULL),"
                           " ('C1', '2024-04-05', 'CF', 'FUTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', NULL, 'XX', 'U1', '1', 99, 22000,"
                           "  '15:00:00', 'TM1', '14:59:00', '45', '79', 'NFO', NULL),"
                           " ('OWNFO', '2024-04-05', '11', 'FUTIDX', 'NIFTY', 'NIFTY24APR', '2024-04-25', NULL, 'XX', 'U9', '1', 7,"
                           "  22000, '15:00:00', 'TM1', '14:59:00', '46', '80', 'NFO', NULL),"
                           " ('C1', '2024-03-01', '11', 'FUTIDX', 'NIFTY', 'NIFTY24MAR', '2024-03-28', NULL, 'XX', 'U1', '1', 40, 21000,"
                           "  '10:00:00', 'TM1', '09:59:00', '6', '76', 'NFO', NULL),"
                           " ('C3', '2024-04-05', '11', 'FUTIDX', 'SENSEX', 'SENSEX24APR', '2024-04-26', NULL, 'XX', 'U3', '1', 1, 7e4,"
                           "  '15:00:00', 'TM2', '14:59:00', '47', '81', 'BFO', 'BFO')")
                .arg(QLatin1String(kFoCols)));
    db.exec("INSERT INTO SYSADM.FOTRNMAST_SUMM (CLIENTCODE, TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME,"
            " EXPIRYDATE, OPTIONTYPE, TRN_QTY, TRADEPRICE, TRADENO, ORDERNO) VALUES"
            " ('C1', '2024-04-05', '11', 'FUTSTK', 'INFY', 'INFY24APR', '2024-04-25', 'XX', 400, 1500, '9', '9')");
    db.exec("INSERT INTO SYSADM.FODAILYPRICE (WDATE, CONTNAME, STRIKEPRICE, OPTIONTYPE, EXCHANGE, CLOSPRICE) VALUES"
            " ('2024-04-03', 'NIFTY24APR', NULL, 'FX', NULL, 21900), ('2024-04-04', 'NIFTY24APR', NULL, 'FX', 'NFO', 22005),"
            " ('2024-04-04', 'NIFTY24APR', 22000, 'CE', 'NFO', 105), ('2024-04-08', 'NIFTY24APR', NULL, 'FX', 'NFO', 1)");
    // Currency: the own code of CUPARA left out; a closing price under the currency owner.
    db.exec("INSERT INTO CURR.CUPARA (EXCHANGE, COMCMID) VALUES (NULL, 'OWNCD')");
    db.exec("INSERT INTO CURR.CUTRNMAST (CLIENTCODE, TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME, EXPIRYDATE,"
            " OPTIONTYPE, USERID, BUYSELLIND, UNIT, TRN_QTY, MULTIPLIER, TRADEPRICE, TRADENO, ORDERNO, EXCH_NEW) VALUES"
            " ('C1', '2024-04-05', '11', 'FUTCUR', 'USDINR', 'USDINR24APR', '2024-04-26', 'XX', 'U1', '1', -3, 3, 1000, 83.25,"
            "  '100', '5', 'NSE'),"
            " ('OWNCD', '2024-04-05', '11', 'FUTCUR', 'USDINR', 'USDINR24APR', '2024-04-26', 'XX', 'U1', '1', 1, 1, 1000, 83.25,"
            "  '101', '6', NULL)");
    db.exec("INSERT INTO CURR.CUDAILYPRICE (WDATE, CONTNAME, OPTIONTYPE, EXCHANGE, CLOSPRICE) VALUES"
            " ('2024-04-04', 'USDINR24APR', 'FX', NULL, 83.5)");
    // Cash market: ALPHA bought and sold back on the day (closing rate), BETA bought (clearing
    // rate only), a BSE delivery and the station's own account left out.
    db.exec("INSERT INTO SYSADM.STNMAST (STN_CODE, ACCODE) VALUES ('N', 'OWNCM')");
    db.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, SH_SYMBOL, ISINCODE) VALUES ('S1', 'ALPHA LTD', 'ALPHA', 'INE1'),"
            " ('S2', 'BETA LTD', 'BETA', 'INE2')");
    db.exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SETTNO, TRN_DELVSETTNO, TRN_TRNTYPE, TRN_USERID,"
            " FUND_FLAG, TRN_TRDNO, TRN_ORDNO, TRN_TIME, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROK) VALUES"
            " ('C1', '2024-04-05', 'S1', 'NU2024066', 'NU2024066', 'N', 'U1', 'Y', '42', '1234567', '10:00', 10, 100, 100.1, 1),"
            " ('C1', '2024-04-05', 'S1', 'NU2024066', 'NU2024066', 'N', 'U1', NULL, '43', '123456789', '10:01', -10, 101, 100.9, 1),"
            " ('C1', '2024-04-05', 'S2', 'NU2024066', 'NU2024066', 'N', 'U1', NULL, '44', '1234567890123', '10:02', 4, 50, 50, 0.2051),"
            " ('C1', '2024-04-05', 'S2', 'B2024066', 'B2024066', 'N', 'U1', NULL, '45', '1', '10:03', 1, 50, 50, 0),"
            " ('OWNCM', '2024-04-05', 'S2', 'NU2024066', 'NU2024066', 'N', 'U1', NULL, '46', '1', '10:04', 1, 50, 50, 0)");
    db.exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS) VALUES ('S1', '2024-04-05', 100.5)");
    db.exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CDATE, CLG_RATE) VALUES ('S2', '2024-04-05', 49.5)");
}

class TradeLists : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addTrades(db());
        s().gCurrDbUser = "CURR";
    }
    QStringList rows(TradeList list, const QString& client = {}, bool summary = false)
    {
        TradeListOptions o{list, QDate(2024, 4, 5), closingPriceDate(s(), QDate(2024, 4, 5)), client, summary};
        const Query q = tradeListQuery(s(), o);
        return test::tableRows(db(), q.sql, q.binds);
    }
};

TEST_P(TradeLists, EachListHoldsItsSegmentsRowsOfTheDay)
{
    EXPECT_EQ(closingPriceDate(s(), QDate(2024, 4, 5)), QDate(2024, 4, 4));
    EXPECT_FALSE(closingPriceDate(s(), QDate(2024, 4, 2)).isValid());
    const struct {
        TradeList list;
        QStringList expected;
    } cases[] = {
        {TradeList::FOTRADE,
         {"05-Apr-2024|11|OPTIDX|NIFTY|25 APR 2024|22000|CE|U1|1|5|100|12:00:00|TM1|11:59:00|123456789|9876543210|NFO",
          "05-Apr-2024|11|OPTIDX|NIFTY|25 APR 2024|22000|CE|U1|2|5|110|13:00:00|TM1|12:59:00|00000043|2024040500000077|NFO",
          "05-Apr-2024|11|FUTIDX|NIFTY|25 APR 2024|~|XX|U2|2|20|22010|11:00:00|TM1|10:59:00|00000042|12345678|NFO",
          "05-Apr-2024|11|OPTIDX|NIFTY|25 APR 2024|21000|PE|U2|1|10|50|14:00:00|TM1|13:59:00|00000044|2024040500000078|~"}},
        {TradeList::CDTRADE,
         {"05-Apr-2024|11|FUTCUR|USDINR|26 APR 2024|~|XX|U1|1|3|3|83.25|~|~|~|00000100|2024040500000005"}},
        {TradeList::CMTRADE,
         {"C1|05 APR 2024|S1|INE1|ALPHA|ALPHA LTD|NU2024066|NSE|N|U1|Y|00000042|2024040501234567|10:00|1|10|100|100.1|1000|1",
          "C1|05 APR 2024|S1|INE1|ALPHA|ALPHA LTD|NU2024066|NSE|N|U1|~|00000043|00000000000123456789|10:01|2|-10|101|100.9|1010|1",
          // Brokerage to the paisa (0.2051 stored).
          "C1|05 APR 2024|S2|INE2|BETA|BETA LTD|NU2024066|NSE|N|U1|~|00000044|00000001234567890123|10:02|1|4|50|50|200|0.21"}},
        // The future nets to 30 over both clients and days; the option bought and sold back is
        // gone; the put has no closing price; the March future, expired, is no open position.
        {TradeList::FOPOSITION,
         {"NIFTY|FUTIDX|~|25 APR 2024|XX|30|22005|660150", "NIFTY|OPTIDX|21000|25 APR 2024|PE|10|0|~"}},
        {TradeList::CDPOSITION, {"USDINR|FUTCUR|~|26 APR 2024|XX|-3|3|83.5|250500"}},
        {TradeList::CMPOSITION, {"C1|INE1|ALPHA|ALPHA LTD|0|10|10|0|100.5|0", "C1|INE2|BETA|BETA LTD|0|4|0|4|49.5|198"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(c.list), c.expected) << listName(c.list).toStdString();
    // One client; the summary book.
    EXPECT_EQ(rows(TradeList::FOPOSITION, "C2"), QStringList({"NIFTY|FUTIDX|~|25 APR 2024|XX|-20|22005|440100",
                                                               "NIFTY|OPTIDX|21000|25 APR 2024|PE|10|0|~"}));
    EXPECT_EQ(rows(TradeList::FOPOSITION, {}, true), QStringList({"INFY|FUTSTK|~|25 APR 2024|XX|400|0|~"}));
    EXPECT_EQ(rows(TradeList::CMTRADE, "C9"), QStringList());
}

TEST_P(TradeLists, TradeFileListsTheCountedTradesOfTheDay)
{
    const auto list = [this](const QString& client) {
        const Query q = tradeFileQuery(s(), QDate(2024, 4, 5), client);
        return test::tableRows(db(), q.sql, q.binds);
    };
    const QStringList all = list({});
    EXPECT_EQ(all.size(), 6);  // the carried-forward row is not counted
    for (const QString& r : all) EXPECT_TRUE(r.startsWith("05-04-2024|11|")) << r.toStdString();
    EXPECT_EQ(list("C2"), QStringList({"05-04-2024|11|FUTIDX|NIFTY|25-04-2024|~|XX|U2|2|-20|22010|11:00:00|TM1|10:59:00|42|012345678",
                                       "05-04-2024|11|OPTIDX|NIFTY|25-04-2024|21000|PE|U2|1|10|50|14:00:00|TM1|13:59:00|44|78"}));
    EXPECT_EQ(tradeFileName("05-04-2024"), "TRADE_05-04-2024.csv");
    // The screens' default day: the latest counted F&O trade up to today, or a later cash trade.
    EXPECT_EQ(lastTradeDay(s(), false), QDate(2024, 4, 5));
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_QTY) VALUES ('C1', :D, 'S1', 1), ('C1', :L, 'S1', 1)",
              {{"D", QDate(2024, 4, 8)}, {"L", s().today().addDays(1)}});
    EXPECT_EQ(lastTradeDay(s(), false), QDate(2024, 4, 5));
    EXPECT_EQ(lastTradeDay(s(), true), QDate(2024, 4, 8));
    EXPECT_EQ(tradeListFileName(TradeList::FOPOSITION, "05-04-2024"), "FOPOSITION_05042024.CSV");
}

class TradeScreens : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerStatementsScreens(registry); }
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(TradeScreens, ExcelFormatAndTradeFileShowAndExport)
{
    addTrades(db());
    s().settings().setValue(kDefaultClientKey, "C2");
    QWidget* w = openFromMenu("excel_frmt", "Exl_Frmt");
    ASSERT_TRUE(w);
    auto* date = test::control<QLineEdit>(*w, "Text1");
    // The boxes open on the last trading day and its closing prices.
    EXPECT_EQ(date->text(), "05-04-2024");
    EXPECT_EQ(test::control<QLineEdit>(*w, "Text4")->text(), "04-04-2024");
    date->setText("05042024");
    static_cast<Exl_Frmt*>(w)->Text1_LostFocus();
    EXPECT_EQ(date->text(), "05-04-2024");
    EXPECT_EQ(test::control<QLineEdit>(*w, "Text4")->text(), "04-04-2024");
    test::control<QRadioButton>(*w, "Option4")->setChecked(true);
    test::control<QPushButton>(*w, "Command2")->click();
    auto* grid = test::control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 8), "NOTIONAL");
    test::control<QPushButton>(*w, "Command6")->click();
    const QString file = QDir(s().programFolder()).filePath("FOPOSITION_05042024.CSV");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + file);
    EXPECT_TRUE(fileBytes(file).startsWith("SYMBOL,INSTRUMENT_TYPE,STRIKEPRICE,EXPIRYDATE,OPTIONTYPE,QTY,CPRATE,NOTIONAL"));
    test::control<QRadioButton>(*w, "Option6")->setChecked(true);  // another list, not shown
    test::control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_FALSE(QFileInfo::exists(QDir(s().programFolder()).filePath("CMPOSITION_05042024.CSV")));
    w->close();

    QWidget* t = openFromMenu("tr_exp", "TRADE_VANDU");
    ASSERT_TRUE(t);
    auto* code = test::control<QLineEdit>(*t, "Text2");
    EXPECT_EQ(code->text(), "C2");
    EXPECT_EQ(test::control<QLineEdit>(*t, "Text1")->text(), "05-04-2024");
    test::control<QPushButton>(*t, "Command5")->click();
    auto* g = test::control<ReportGrid>(*t, "Grid1");
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->cellText(0, 1), "TRADE_DATE");
    EXPECT_EQ(g->cellText(1, 5), "25-04-2024");
    test::control<QPushButton>(*t, "Command6")->click();
    EXPECT_TRUE(QFileInfo::exists(QDir(s().programFolder()).filePath("TRADE_05-04-2024.csv")));
    code->setText("NOSUCH");
    static_cast<TRADE_VANDU*>(t)->Text2_LostFocus();
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Client Code!");
    t->close();
}

TAMVEX_ON_ENGINES(TradeLists);
TAMVEX_ON_ENGINES(TradeScreens);

}  // namespace
}  // namespace tamvex::statements::trades
