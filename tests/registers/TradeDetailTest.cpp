// Trade details: which trades the listing takes, the two CSV files byte for byte, the
// combined currency listing, and the screen opened from the transaction details menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RegistersFixture.h"
#include "core/screen/ScreenSupport.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/trade_detail/TradeDetailCsv.h"
#include "registers/trade_detail/TradeDetailQuery.h"
#include "registers/trade_detail/TradeDetailScreen.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::registers;
using tamvex::test::control;

namespace {

const QDate kDay(2024, 6, 14);

}  // namespace

class TradeDetail : public test::RegistersDbTest {
protected:
    void SetUp() override
    {
        RegistersDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE) VALUES ('N', 'NSE', 'NSEOWN'), ('B', 'BSE', NULL)");
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES ('NN24115', :D, :D),"
                  " ('BG24115', :D, :D), ('NN24116', :T, :T)",
                  {{"D", kDay}, {"T", QDate(2024, 6, 15)}});
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM) VALUES ('C1', 'Shah, Anil', 'S1'),"
                  " ('C2', 'Mehta''s Trust\nLtd', NULL), ('NSEOWN', 'NSE own', NULL)");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('I1', 'RELIANCE'), ('I2', 'TCS')");
        db().exec("INSERT INTO SYSADM.PARTYCONT_NEW (PARTY_CD, PDATE, CONTNO) VALUES ('C1', :D, 'CN1')", {{"D", kDay}});
        const char* insert =
            "INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROK,"
            " TRN_SETTNO, TRN_DELVSETTNO, TRN_TRNTYPE, TRN_ORDNO, TRN_TRDNO, TRN_ORDTIME, TRN_TIME, TRN_USERID)"
            " VALUES (:C, :D, :S, :Q, :R, :N, 0.25, :ST, :ST, :TY, :O, :TN, :OT, :TT, 'U1')";
        const auto trade = [&](const char* client, const char* scrip, double qty, double rate, const char* sett,
                               const QVariant& type, const char* trdNo, const char* time) {
            db().exec(insert, {{"C", client}, {"D", kDay}, {"S", scrip}, {"Q", qty}, {"R", rate}, {"N", rate + 0.1},
                               {"ST", sett}, {"TY", type}, {"O", QString("O") + trdNo}, {"TN", trdNo},
                               {"OT", QString("09:00:0") + time}, {"TT", QString("09:10:0") + time}});
        };
        trade("C1", "I2", -5, 110, "NN24115", QVariant(), "T2", "2");
        trade("C1", "I1", 10, 100, "NN24115", QVariant(), "T1", "1");
        trade("C2", "I1", 3, 50, "NN24115", "M", "T3", "3");        // type M: left out
        trade("NSEOWN", "I1", 7, 100, "NN24115", QVariant(), "T4", "4");  // the station's own account
        trade("C2", "I1", 2, 100, "NN99999", QVariant(), "T5", "5");  // delivery settlement not in the calendar
        trade("C2", "I2", 4, 200, "BG24115", "N", "T6", "6");         // BSE
    }
    std::vector<QString> codes(const TradeDetailOptions& o)
    {
        std::vector<QString> out;
        for (const TradeDetailLine& l : tradeDetailLines(s(), o)) out.push_back(l.values[6] + "/" + l.values[3]);
        return out;
    }
};

TEST_P(TradeDetail, ListsTheSettlementOrTheRangeWithoutStationAccountsAndMergeTrades)
{
    TradeDetailOptions sett;
    sett.settNo = "NN24115";
    EXPECT_EQ(codes(sett), (std::vector<QString>{"S1/T1", "S1/T2"}));

    TradeDetailOptions range;
    range.settlementWise = false;
    range.dateFrom = range.dateTo = "14-06-2024";
    range.exchange = "BSE";
    EXPECT_EQ(codes(range), (std::vector<QString>{"C2/T6"}));
    range.exchange = "";
    EXPECT_TRUE(codes(range).empty());  // an empty exchange lists nothing
    range.exchange = "NSE";
    range.dateTo = "13-06-2024";
    EXPECT_TRUE(codes(range).empty());
    range.dateTo = "14-6-2024";  // unreadable: nothing
    EXPECT_TRUE(codes(range).empty());

    // Each contract note of the client's day gives its trades once more.
    db().exec("INSERT INTO SYSADM.PARTYCONT_NEW (PARTY_CD, PDATE, CONTNO) VALUES ('C1', :D, 'CN2')", {{"D", kDay}});
    EXPECT_EQ(codes(sett).size(), 4u);

    // Hostile text in the settlement box is a value, not SQL.
    sett.settNo = "NN24115' OR '1'='1";
    EXPECT_TRUE(codes(sett).empty());
}

TEST_P(TradeDetail, BothCsvFilesMatchTheirGoldenFiles)
{
    TradeDetailOptions sett;
    sett.settNo = "NN24115";
    const auto lines = tradeDetailLines(s(), sett);
    ASSERT_EQ(lines.size(), 2u);
    const QString dir = s().programFolder();
    writeTradeDetailCsvFromLines(dir + "/db.csv", lines);
    EXPECT_EQ(fileBytes(dir + "/db.csv"), fileBytes(test::goldenPath("registers", "TradeDetailReport_db.csv")));

    // The grid's texts: the date as the grid shows it, empty rows as commas.
    std::vector<QStringList> rows;
    for (const TradeDetailLine& l : lines) {
        QStringList cells = l.values;
        cells[kTradeDetailDateColumn] = l.tradeDate.toString("dd-MM-yyyy");
        rows.push_back(cells);
    }
    rows.push_back(QStringList(19, QString()));
    writeTradeDetailCsvFromGrid(dir + "/grid.csv", rows);
    EXPECT_EQ(fileBytes(dir + "/grid.csv"), fileBytes(test::goldenPath("registers", "TradeDetailReport_grid.csv")));
    EXPECT_EQ(tradeDetailCsvDate(QDate(2024, 1, 5)), "05-Jan-2024");
}

TEST_P(TradeDetail, CombinedListingAddsCurrencyTradesInLots)
{
    TradeDetailOptions o;
    o.settlementWise = false;
    o.combine = true;
    o.dateFrom = o.dateTo = "14-06-2024";
    try {
        tradeDetailLines(s(), o);
        FAIL() << "a combined listing needs the currency database";
    } catch (const kit::Refusal& r) {
        EXPECT_TRUE(r.text().contains("NCUR"));
    }
    db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, LINKNAME, DBUSER) VALUES ('NCUR', 'Y', 'CURR', 'CURR')");
    db().exec("INSERT INTO CURR.CUPARA (EXCHANGE, COMCMID) VALUES ('NSE', 'CM1')");
    db().exec("INSERT INTO CURR.CUPARTYMST_FIXES (PARTY_CD, EXCHANGE, SHORTCODE) VALUES ('C1', 'NSE', 'CS1'),"
              " ('C2', 'NSE', NULL), ('C1', 'MCX', 'CS1')");
    db().exec("INSERT INTO CURR.CUCONTRACTS (CONTNAME, EXCHANGE, MKTLOT) VALUES ('USDINR', 'NSE', 1000), ('EURINR', 'NSE', 0),"
              " ('USDINR', 'MCX', 1000)");
    const char* insert =
        "INSERT INTO CURR.CUTRNMAST (CLIENTCODE, TRADE_DATE, EXCHANGE, SECURITYNAME, SYMBOL, TRN_QTY, TRADEPRICE, NETPRICE,"
        " TRN_BROK, TRADESTATUS, ORDERNO, TRADENO, ORDER_TIME, TRADE_TIME, USERID) VALUES (:C, :D, :E, :N, 'USDINR', :Q,"
        " 83.5, 83.6, 1, :ST, :O, 'X1', '10:00:00', '10:00:01', 'U9')";
    db().exec(insert, {{"C", "C1"}, {"D", kDay}, {"E", "NSE"}, {"N", "USDINR"}, {"Q", -2000}, {"ST", "11"}, {"O", "123456789"}});
    db().exec(insert, {{"C", "C2"}, {"D", kDay}, {"E", "NSE"}, {"N", "EURINR"}, {"Q", 1000}, {"ST", "11"}, {"O", "77"}});
    db().exec(insert, {{"C", "C1"}, {"D", kDay}, {"E", "NSE"}, {"N", "USDINR"}, {"Q", 1000}, {"ST", "9"}, {"O", "1"}});
    db().exec(insert, {{"C", "C1"}, {"D", kDay}, {"E", "MCX"}, {"N", "USDINR"}, {"Q", 1000}, {"ST", "11"}, {"O", "1"}});

    const auto lines = tradeDetailLines(s(), o);
    QStringList got;
    for (const TradeDetailLine& l : lines)
        got << QStringList{l.values[6], l.values[4], l.values[9], l.values[10], l.values[11], l.values[15], l.values[18]}.join("|");
    // Capital-market trades of every exchange; the MCX currency trade has no CUPARA row; a
    // contract without a lot gives no lots.
    EXPECT_EQ(got, (QStringList{"C2|2024061400000077||0||83500|NSE-SX", "C2|OT6|4||4|800|BSE-CM",
                                "CS1|2024061412345678|0|-2|-2|-167000|NSE-SX", "S1|OT1|10||10|1000|NSE-CM",
                                "S1|OT2||-5|-5|-550|NSE-CM"}));
    EXPECT_EQ(lines[2].tradeDate, kDay);  // the currency trade's own date
}

TEST_P(TradeDetail, ScreenShowsExportsAndRefusesStaleExports)
{
    QWidget* parent = openFromMenu("TR_DET", "TrxnReg1");
    ASSERT_TRUE(parent);
    parent->findChild<QAction*>("m_tradedetail")->trigger();
    QApplication::processEvents();
    QWidget* screen = topWindow("Trade_Detail");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Trade Details");
    EXPECT_TRUE(screen->isModal());
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "NSE");
    // The latest NN settlement begun by today with trades: today's NN24116 has none.
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "NN24115");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_FALSE(control<QLineEdit>(*screen, "Text1")->isEnabled());
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->rows(), 13);
    EXPECT_EQ(grid->cellText(0, 19), "EXCH");

    // Export before Show: refused.
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");

    control<QComboBox>(*screen, "Combo1")->setCurrentText("NN24115");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(grid->rows(), 11);  // 10 rows kept
    EXPECT_EQ(grid->cellText(1, 3), "14-06-2024");
    EXPECT_EQ(grid->cellText(1, 6), "CN1");
    EXPECT_EQ(grid->cellText(2, 11), "-5");

    const QString csv = QDir(s().programFolder()).filePath("TradeDetailReport.csv");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File " + csv + " Exported");
    const QList<QByteArray> lines = fileBytes(csv).split('\n');
    ASSERT_EQ(lines.size(), 12);  // header, 2 trades, 8 empty rows, the last line end
    EXPECT_EQ(lines[3], QByteArray(18, ',') + "\r");

    control<QPushButton>(*screen, "Command3")->click();
    const QString xlsx = QDir(s().programFolder()).filePath("TradeDetailReport.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + xlsx);
    const WorkbookReader book(xlsx);
    EXPECT_EQ(book.sheetNames(), QStringList{"TradeDetail"});
    EXPECT_EQ(book.sheet(0).text(1, 19), "EXCH");
    EXPECT_EQ(book.sheet(0).text(2, 7), "S1");

    // The database path with nothing to list writes nothing.
    QFile::remove(csv);
    control<QComboBox>(*screen, "Combo1")->setCurrentText("NN00000");
    control<QCheckBox>(*screen, "Check2")->setChecked(true);
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No data to export")) << ui().messageTexts().last().toStdString();
    control<QPushButton>(*screen, "Command3")->click();  // the boxes changed since Show
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");

    // "For Combine" moves to the date range and locks the exchange.
    control<QCheckBox>(*screen, "Check1")->click();
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option2")->isChecked());
    EXPECT_FALSE(control<QComboBox>(*screen, "Combo2")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(*screen, "Text1")->isEnabled());
    control<QRadioButton>(*screen, "Option1")->click();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check1")->isChecked());
}

TAMVEX_ON_ENGINES(TradeDetail);
