// The default capital gain statement of Long Grid over the FIFO work table: the whole grid of
// a client, the term boundaries, totals of the texts shown, an empty work table and a
// statement per client for an empty client box.
#include "gains/capgain/StatementFixture.h"

namespace tamvex::test {
namespace {

class DefaultStatementTest : public CapitalGainTest {};

TEST_P(DefaultStatementTest, OneClientsStatementAsOneTable)
{
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}, {"S3", "GAMMA"}, {"S4", "DELTA"}, {"S6", "ZETA"}, {"S7", "ETA"},
            {"S8", "IOTA"}, {"S9", "THETA"}});
    const QDate d(2024, 6, 3);
    work({
        GainRow::stock("C1", "S1", 40, 100.00, end().addDays(-100)),  // one buy day: 100 @ 106.00
        GainRow::stock("C1", "S1", 60, 110.00, end().addDays(-100)),
        GainRow::stock("C1", "S2", 100, 50.00, end().addDays(-364)),  // short term
        GainRow::stock("C1", "S3", 100, 50.00, end().addDays(-366)),  // long term
        GainRow::unmatched("C1", "S4", 100, 30.00, end().addDays(-10)),
        GainRow::parcel("C1", "S6", 10, 100.00, QDate(2024, 5, 1), 223.45, 100),  // 1234.5 short
        GainRow::parcel("C1", "S6", 10, 100.00, QDate(2023, 5, 1), 223.45, 400),  // and long
        GainRow::jobbing("C1", "S7", d, 1, 20.25, 1, 10.00),   // 10.25
        GainRow::jobbing("C1", "S8", d, 1, 10.25, 1, 10.00),   // 0.25
        GainRow::jobbing("C1", "S9", d, 1, 10.004, 1, 10.00),  // 0.004 shows 0.00 and adds nothing
        GainRow::stock("C2", "S2", 5, 1.00, end().addDays(-1)),  // another client
    });
    // BETA and GAMMA at the NSE settlement (BETA's latest rate row counts), ALPHA at the BSE one only.
    closing("S2", 47.00, QDate(2025, 3, 20));
    closing("S2", 45.50, QDate(2025, 3, 21));
    closing("S3", 45.50, QDate(2025, 3, 21));
    closing("S1", 999.00, QDate(2025, 3, 21), "NN2024999");  // another settlement
    clearing("S1", 120.00, QDate(2025, 3, 21));
    clearing("S2", 1.00, QDate(2025, 3, 21));  // the closing rate comes first
    // Bills on the period's first and last day count, with null GST; the next day's does not.
    bill("C1", QDate(2024, 4, 1), 300, 60);
    bill("C1", QDate(2025, 3, 31), 200, 40);
    bill("C1", QDate(2025, 4, 1), 1000, 1000);
    bill("C2", QDate(2024, 5, 1), 7, 7);
    options.client = "C1";
    s().gCompanyName = "TERVO SECURITIES";

    const gains::StatementSheet sheet = show();
    EXPECT_EQ(lines(sheet).toStdString(),
              QStringList({
                  "0: TERVO SECURITIES",
                  "1: Report Type - (All) DateFrom-01-04-2024 DateTo-31-03-2025",
                  "2: Long Term/Short Term Grid",
                  "4: Scrip Name|Buy Date|Sale Date|Qty Jobb.|Buy Jobb.|Sale Jobb.|P/L Jobb|Qty Short Term|Buy Short Term|"
                  "Sale Short Term|Short Term Gain|Qty Long Term|Buy Long Term|Sale Long Term|Long Term Gain|Qty|Buy Avg.|Value",
                  "5: Client:  C1 ",
                  "6: ALPHA|||0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00|100|106.00|10600.00",
                  "7: BETA|||0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00|100|50.00|5000.00",
                  "8: DELTA|||0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00|100|30.00|3000.00",
                  "9: ETA|||1|10.00|20.25|10.25|0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00",
                  "10: GAMMA|||0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00|100|50.00|5000.00",
                  "11: IOTA|||1|10.00|10.25|0.25|0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00",
                  "12: THETA|||1|10.00|10.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00",
                  "13: ZETA|||0|0.00|0.00|0.00|10|100.00|223.45|1234.50|10|100.00|223.45|1234.50|0|0.00|0.00",
                  "15: ** Client Totals|||3|||10.50|10|||1234.50|10|||1234.50|400||23600.00",
                  "17: Stock Detail",
                  "18: Scrip Name|Date|Qty|Mkt Rate|Days|Close Rate|UnReal.Short P/L|UnReal.Long P/L|UnReal.Total P/L",
                  "19: ALPHA|21-12-2024|100|106.00|100|120.00|1400.00|0.00|1400.00",
                  "20: BETA|01-04-2024|100|50.00|364|45.50|-450.00|0.00|-450.00",
                  "21: GAMMA|30-03-2024|100|50.00|366|45.50|0.00|-450.00|-450.00",
                  "23: ** Stock Summary Totals||300||||950.00|-450.00|500.00",
                  "25: Suspense Stock Detail",
                  "26: Scrip Name|Date|Qty",
                  "27: DELTA|21-03-2025|-100",
                  "29: ** Suspense Stock Summary Totals||-100",
                  "31: ** Summary",
                  "32: T. P/L Jobb|T. Short Gain|T. Long Gain|T. UnReal.Short P/L|T. UnReal.Long P/L|T. UnReal.P/L",
                  "33: 10.50|1234.50|1234.50|950.00|-450.00|500.00",
                  "35: Brok#(Brokerage Already Add in Above Transations)",
                  "36: 500.00",
                  "37: Stax|Turn.Tax.|Stamp|SEBI|STT|Other|Tax1|Tax2|Tax3|Demat|SBC|KKC|CGST|SGST|IGST|UTT|Total Expenses",
                  "38: 0.00|0.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|100.00",
              })
                  .join('\n')
                  .toStdString());
    // Two empty rows end the grid.
    EXPECT_EQ(sheet.rowCount(), 41);

    // The styles of each kind of row.
    EXPECT_EQ(sheet.fixedRows, 5);
    EXPECT_TRUE(sheet.isMerged(0, 18) && sheet.isMerged(3, 1) && !sheet.isMerged(4, 2));
    EXPECT_EQ(sheet.cell(0, 1).alignment, Qt::AlignCenter);
    EXPECT_TRUE(sheet.isMerged(5, 18));
    EXPECT_TRUE(sheet.cell(5, 1).bold);
    EXPECT_EQ(sheet.cell(5, 1).alignment, Qt::AlignCenter);
    const struct {
        int row, col;
        QColor colour;
        bool bold;
    } styled[] = {
        {6, 18, gains::colour::kCyan, false},        {15, 18, gains::colour::kPink, true},
        {19, 9, gains::colour::kLightYellow, false}, {23, 9, gains::colour::kPink, true},
        {27, 3, gains::colour::kLavender, false},    {29, 3, gains::colour::kPink, true},
        {33, 6, gains::colour::kLightGreen, false},  {36, 1, gains::colour::kLightBlue, false},
        {38, 17, gains::colour::kPeach, false},      {35, 18, QColor(), true},
    };
    for (const auto& c : styled) {
        EXPECT_EQ(sheet.cell(c.row, c.col).background, c.colour) << c.row << "," << c.col;
        EXPECT_EQ(sheet.cell(c.row, c.col).bold, c.bold) << c.row << "," << c.col;
    }
    EXPECT_FALSE(sheet.cell(19, 10).background.isValid());  // the stock colour stops at column 9
    EXPECT_EQ(sheet.colAlignment[1], Qt::Alignment());
    EXPECT_EQ(sheet.colAlignment[2], Qt::AlignRight | Qt::AlignVCenter);
}

TEST_P(DefaultStatementTest, TermBoundaries)
{
    scrips({{"S1", "ALPHA"}});
    closing("S1", 60.00, QDate(2025, 3, 21));
    const struct {
        qint64 days;
        const char* realised;    // the parcel's quantity in "Qty Short Term" or "Qty Long Term"
        const char* unrealised;  // the stock row's figure in "UnReal.Short P/L" or "UnReal.Long P/L"
    } cases[] = {
        {0, "short", "short"}, {364, "short", "short"}, {365, "long", "long"}, {366, "long", "long"},
    };
    for (const auto& c : cases) {
        work({GainRow::parcel("C1", "S1", 10, 50.00, end().addDays(-c.days - 1), 51.00, c.days),
              GainRow::stock("C1", "S1", 10, 50.00, end().addDays(-c.days))});
        options.client = "C1";
        const gains::StatementSheet sheet = show();
        ASSERT_EQ(sheet.text(8, 1), "** Client Totals") << c.days;
        const bool realisedLong = QString(c.realised) == "long";
        EXPECT_EQ(sheet.text(8, 8), realisedLong ? "0" : "10") << c.days;
        EXPECT_EQ(sheet.text(8, 12), realisedLong ? "10" : "0") << c.days;
        ASSERT_EQ(sheet.text(12, 5), QString::number(c.days)) << c.days;
        const bool unrealLong = QString(c.unrealised) == "long";
        EXPECT_EQ(sheet.text(12, 7), unrealLong ? "0.00" : "100.00") << c.days;
        EXPECT_EQ(sheet.text(12, 8), unrealLong ? "100.00" : "0.00") << c.days;
        EXPECT_EQ(sheet.text(12, 9), "100.00") << c.days;
        EXPECT_EQ(sheet.text(14, 9), "100.00") << c.days;  // in the totals either way
    }
}

TEST_P(DefaultStatementTest, EmptyWorkTableGivesHeadingsAndZeroTotals)
{
    work({});
    for (const QString client : {"", "C1"}) {
        options.client = client;
        const gains::StatementSheet sheet = show();
        EXPECT_EQ(lines(sheet, 5).toStdString(),
                  QStringList({
                      "6: ** Client Totals|||0|||0.00|0|||0.00|0|||0.00|0||0.00",
                      "8: Stock Detail",
                      "9: Scrip Name|Date|Qty|Mkt Rate|Days|Close Rate|UnReal.Short P/L|UnReal.Long P/L|UnReal.Total P/L",
                      "11: ** Stock Summary Totals||0||||0.00|0.00|0.00",
                      "13: Suspense Stock Detail",
                      "14: Scrip Name|Date|Qty",
                      "16: ** Suspense Stock Summary Totals||0",
                      "18: ** Summary",
                      "19: T. P/L Jobb|T. Short Gain|T. Long Gain|T. UnReal.Short P/L|T. UnReal.Long P/L|T. UnReal.P/L",
                      "20: 0.00|0.00|0.00|0.00|0.00|0.00",
                      "22: Brok#(Brokerage Already Add in Above Transations)",
                      "23: 0.00",
                      "24: Stax|Turn.Tax.|Stamp|SEBI|STT|Other|Tax1|Tax2|Tax3|Demat|SBC|KKC|CGST|SGST|IGST|UTT|Total Expenses",
                      "25: 0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                  })
                      .join('\n')
                      .toStdString())
            << client.toStdString();
    }
}

TEST_P(DefaultStatementTest, EmptyClientBoxGivesAStatementPerClient)
{
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    closing("S1", 12.00, QDate(2025, 3, 21));
    work({GainRow::parcel("C1", "S1", 10, 10.00, QDate(2024, 5, 1), 11.00, 30),
          GainRow::stock("C1", "S1", 5, 10.00, QDate(2024, 6, 1)),
          GainRow::parcel("C2", "S2", 4, 20.00, QDate(2024, 5, 1), 25.00, 30),
          GainRow::unmatched("C2", "S2", 3, 25.00, QDate(2024, 7, 1))});
    bill("C1", QDate(2024, 5, 31), 11, 1);
    bill("C2", QDate(2024, 5, 31), 22, 2);
    options.client = "";
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(lines(sheet, 5).toStdString(),
              QStringList({
                  "5: Client:  C1 ",
                  "6: ALPHA|||0|0.00|0.00|0.00|10|10.00|11.00|10.00|0|0.00|0.00|0.00|5|10.00|50.00",
                  "8: ** Client Totals|||0|||0.00|10|||10.00|0|||0.00|5||50.00",
                  "10: Stock Detail",
                  "11: Scrip Name|Date|Qty|Mkt Rate|Days|Close Rate|UnReal.Short P/L|UnReal.Long P/L|UnReal.Total P/L",
                  "12: ALPHA|01-06-2024|5|10.00|303|12.00|10.00|0.00|10.00",
                  "14: ** Stock Summary Totals||5||||10.00|0.00|10.00",
                  "16: Suspense Stock Detail",
                  "17: Scrip Name|Date|Qty",
                  "19: ** Suspense Stock Summary Totals||0",
                  "21: ** Summary",
                  "22: T. P/L Jobb|T. Short Gain|T. Long Gain|T. UnReal.Short P/L|T. UnReal.Long P/L|T. UnReal.P/L",
                  "23: 0.00|10.00|0.00|10.00|0.00|10.00",
                  "25: Brok#(Brokerage Already Add in Above Transations)",
                  "26: 11.00",
                  "27: Stax|Turn.Tax.|Stamp|SEBI|STT|Other|Tax1|Tax2|Tax3|Demat|SBC|KKC|CGST|SGST|IGST|UTT|Total Expenses",
                  "28: 0.00|0.00|0.00|0.00|1.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1.00",
                  "30: Client:  C2 ",
                  "31: BETA|||0|0.00|0.00|0.00|4|20.00|25.00|20.00|0|0.00|0.00|0.00|3|25.00|75.00",
                  "33: ** Client Totals|||0|||0.00|4|||20.00|0|||0.00|3||75.00",
                  "35: Stock Detail",
                  "36: Scrip Name|Date|Qty|Mkt Rate|Days|Close Rate|UnReal.Short P/L|UnReal.Long P/L|UnReal.Total P/L",
                  "38: ** Stock Summary Totals||0||||0.00|0.00|0.00",
                  "40: Suspense Stock Detail",
                  "41: Scrip Name|Date|Qty",
                  "42: BETA|01-07-2024|-3",
                  "44: ** Suspense Stock Summary Totals||-3",
                  "46: ** Summary",
                  "47: T. P/L Jobb|T. Short Gain|T. Long Gain|T. UnReal.Short P/L|T. UnReal.Long P/L|T. UnReal.P/L",
                  "48: 0.00|20.00|0.00|0.00|0.00|0.00",
                  "50: Brok#(Brokerage Already Add in Above Transations)",
                  "51: 22.00",
                  "52: Stax|Turn.Tax.|Stamp|SEBI|STT|Other|Tax1|Tax2|Tax3|Demat|SBC|KKC|CGST|SGST|IGST|UTT|Total Expenses",
                  "53: 0.00|0.00|0.00|0.00|2.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|2.00",
              })
                  .join('\n')
                  .toStdString());
}

TEST_P(DefaultStatementTest, DateWiseGroupsByScripAndSumsTheStatement)
{
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    work({GainRow::parcel("C1", "S1", 10, 10.00, QDate(2024, 5, 1), 11.00, 30),
          GainRow::parcel("C1", "S1", 10, 10.00, QDate(2024, 5, 2), 12.00, 30),
          GainRow::parcel("C1", "S2", 1, 10.00, QDate(2024, 5, 1), 10.25, 400)});
    options.client = "C1";
    options.dateWise = true;
    options.reportType = "Short";
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(lines(sheet, 1).section('\n', 0, 9).toStdString(),
              QStringList({
                  "1: Report Type (Date Wise) - Short",
                  "2: Long Term/Short Term Grid",
                  "4: Scrip Name|Buy Date|Sale Date|Qty Jobb.|Buy Jobb.|Sale Jobb.|P/L Jobb|Qty Short Term|Buy Short Term|"
                  "Sale Short Term|Short Term Gain|Qty Long Term|Buy Long Term|Sale Long Term|Long Term Gain|Qty|Buy Avg.|Value",
                  "5: Client:  C1 ",
                  "6: ALPHA|01/05/2024|31/05/2024|0|0.00|0.00|0.00|10|10.00|11.00|10.00|0|0.00|0.00|0.00|0|0.00|0.00",
                  "7: ALPHA|02/05/2024|01/06/2024|0|0.00|0.00|0.00|10|10.00|12.00|20.00|0|0.00|0.00|0.00|0|0.00|0.00",
                  "9: ** Scrip Totals|||0|||0.00|20|||30.00|0|||0.00|0||0.00",
                  "11: Stock Detail",
                  "12: Scrip Name|Date|Qty|Mkt Rate|Days|Close Rate|UnReal.Short P/L|UnReal.Long P/L|UnReal.Total P/L",
                  "14: ** Stock Summary Totals||0||||0.00|0.00|0.00",
              })
                  .join('\n')
                  .toStdString());

    // "Long" and "All": the long-term parcel, and with "All" both scrips' groups; the summary adds every group.
    options.reportType = "All";
    const gains::StatementSheet all = show();
    EXPECT_EQ(all.text(8, 1), "** Scrip Totals");  // ALPHA's group, all fifteen columns
    EXPECT_EQ(line(all, 8), "** Scrip Totals|||0|0.00|0.00|0.00|20|0.00|0.00|30.00|0|0.00|0.00|0.00|0|0.00|0.00");
    EXPECT_EQ(all.text(10, 1), "Client:  C1 ");
    EXPECT_EQ(all.text(11, 2), "01/05/2024");
    EXPECT_EQ(all.text(11, 15), "0.25");
    EXPECT_EQ(line(all, 13), "** Scrip Totals|||0|||0.00|0|||0.00|1|||0.25|0||0.00");  // the last group only
    int summary = 0;
    for (int r = 0; r < all.rowCount(); ++r)
        if (all.text(r, 1) == "** Summary") summary = r + 2;
    ASSERT_GT(summary, 0);
    EXPECT_EQ(line(all, summary), "0.00|30.00|0.25|0.00|0.00|0.00");
}

TEST_P(DefaultStatementTest, RefusesAPeriodThatIsNoDate)
{
    work({});
    options.to = "31-02-2025";
    EXPECT_THROW(show(), std::invalid_argument);
    options.to = "31-03-2025";
    options.reportType = "Other";
    EXPECT_THROW(show(), std::invalid_argument);
}

TAMVEX_ON_ENGINES(DefaultStatementTest);

}  // namespace
}  // namespace tamvex::test

namespace tamvex::test {
namespace {

// The statement of a flagging run over funded trades, as Flag Upd leaves the work table.
class StatementAfterFifoRunTest : public CapitalGainTest {};

TEST_P(StatementAfterFifoRunTest, ParcelsStockAndUncoveredSaleOfTheRun)
{
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    closing("S1", 15.00, QDate(2025, 3, 21));
    // B40 d1 @10, B60 d2 @11, S70 d4 @12 of S1; S20 of S2 without a purchase.
    const struct {
        const char* scrip;
        QDate date;
        double qty, rate;
        int slNo;
    } trades[] = {{"S1", {2024, 4, 1}, 40, 10, 1}, {"S1", {2024, 4, 2}, 60, 11, 2}, {"S1", {2024, 4, 4}, -70, 12, 3},
                  {"S2", {2024, 4, 5}, -20, 30, 4}};
    for (const auto& t : trades)
        db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO,"
                  " TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_SLNO, FUND_FLAG)"
                  " VALUES ('C1', :S, :S, :D, 'NN2401', 'NN2401', :Q, :R, :R, 'DL', :SL, 'Y')",
                  {{"S", t.scrip}, {"D", t.date}, {"Q", t.qty}, {"R", t.rate}, {"SL", t.slNo}});
    gains::FifoRunOptions run;
    run.from = QDate(2024, 4, 1);
    run.to = end();
    gains::runFifo(s(), run);
    options.client = "C1";
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(lines(sheet, 5).section('\n', 0, 9).toStdString(),
              QStringList({
                  "5: Client:  C1 ",
                  // 40 @10 and 30 @11 sold @12: 840 - 730 = 110; 30 @11 held.
                  "6: ALPHA|||0|0.00|0.00|0.00|70|10.43|12.00|110.00|0|0.00|0.00|0.00|30|11.00|330.00",
                  "7: BETA|||0|0.00|0.00|0.00|0|0.00|0.00|0.00|0|0.00|0.00|0.00|20|30.00|600.00",
                  "9: ** Client Totals|||0|||0.00|70|||110.00|0|||0.00|50||930.00",
                  "11: Stock Detail",
                  "12: Scrip Name|Date|Qty|Mkt Rate|Days|Close Rate|UnReal.Short P/L|UnReal.Long P/L|UnReal.Total P/L",
                  "13: ALPHA|02-04-2024|30|11.00|363|15.00|120.00|0.00|120.00",
                  "15: ** Stock Summary Totals||30||||120.00|0.00|120.00",
                  "17: Suspense Stock Detail",
                  "18: Scrip Name|Date|Qty",
              })
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(line(sheet, 19), "BETA|05-04-2024|-20");
}

TAMVEX_ON_ENGINES(StatementAfterFifoRunTest);

}  // namespace
}  // namespace tamvex::test
