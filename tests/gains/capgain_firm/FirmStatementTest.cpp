// The firm capital gain statements (Pelko and Vandu layouts) of Long Grid over the FIFO work
// table: the 31 January 2018 cost, the row plans of both layouts, totals of the texts shown,
// the closing stock's fair and closing rates, the statement's client only, the layout choice.
#include "gains/capgain/StatementFixture.h"
#include "gains/capgain/firm/FirmStatement.h"
#include "gains/capgain/firm/Grandfathering.h"

namespace tamvex::test {
namespace {

using gains::OptDecimal;

OptDecimal dec(const char* text) { return text ? OptDecimal(Decimal8::fromText(text)) : std::nullopt; }

TEST(Grandfathering, CostRateOfTheRuleOf31January2018)
{
    const QDate before(2017, 6, 15), eve(2018, 1, 30), day(2018, 1, 31);
    const struct {
        QDate bought;
        std::optional<qint64> days;
        const char *buy, *market, *sale;
        const char* cost;  // nullptr: none
    } cases[] = {
        {before, 431, "10", "15", "20", "15"},   // the market rate caps
        {before, 431, "10", "15", "12", "12"},   // the sale rate caps
        {before, 431, "10", "8", "20", "10"},    // the buy rate is higher
        {before, 431, "10", "15", "9", "10"},    // a sale below cost
        {before, 431, "10", nullptr, "20", "10"},  // no market rate: the buy rate
        {eve, 400, "100", "150", "130", "130"},
        {eve, 400, "100", "150", "200", "150"},
        {eve, 400, "100", "80", "130", "100"},
        {eve, 400, "100", "80", nullptr, "100"},   // no sale rate: the market rate caps
        {eve, 400, "100", "150", nullptr, "150"},
        {eve, 400, "100", "100", "200", "100"},    // a cap equal to the buy rate
        {eve, 400, nullptr, "150", "200", nullptr},  // no buy rate: none
        {day, 394, "10", "15", "20", "10"},        // bought on the day itself
        {before, 365, "10", "15", "20", "10"},     // held 365 days: short term
        {before, 366, "10", "15", "20", "15"},
        {before, std::nullopt, "10", "15", "20", "10"},
        {QDate(2016, 6, 15), 431, "10", "15", "20", "15"},  // sold before the day: grandfathered too
    };
    for (const auto& c : cases) {
        const OptDecimal cost = gains::grandfatheredCost(c.bought, c.days, dec(c.buy), dec(c.market), dec(c.sale));
        EXPECT_EQ(cost ? cost->toText() : QString("none"), c.cost ? QString(c.cost) : QString("none"))
            << c.bought.toString("dd-MM-yyyy").toStdString() << " " << c.days.value_or(-1) << " " << c.market << " " << c.sale;
    }
}

class FirmStatementTest : public CapitalGainTest {
protected:
    void SetUp() override
    {
        CapitalGainTest::SetUp();
        s().gCompanyName = "XAN123 SECURITIES";
        options.client = "C1";
    }
    void market(const QString& scrip, double rate)
    {
        db().exec("INSERT INTO SYSADM.MARKET_31JAN2018 (TRN_SCRIP, MRATE) VALUES (:S, :R)", {{"S", scrip}, {"R", rate}});
    }
    void party(const QString& code, const QString& name, const QVariant& pan)
    {
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, ITAXNO) VALUES (:C, :N, :P)",
                  {{"C", code}, {"N", name}, {"P", pan}});
    }
    // The notes as "n: text" lines from row `first`.
    static QStringList notes(gains::StatementLayout layout, int first)
    {
        QStringList out;
        for (const QString& n : gains::firmNotes(layout)) out << QString::number(first++) + ": " + n;
        return out;
    }
    static QString today(const QDate& d) { return d.toString("dd-MM-yyyy"); }
};

const char* const kPelkoNote03 =
    "03. The amount of other overhead (like STT, Stamp duty, transaction charges, GST, Demat Charges etc) incurred during the"
    " year are not included in cost of acquisition.";
const char* const kVanduNote03 =
    "03. The amount of other overhead (like STT, Stamp duty, transaction charges, GST, Demat Charges etc) incurred during the"
    " year are included in cost of acquisition.";

TEST_P(FirmStatementTest, GrandfatheredCostInTheSummaryAndTheDetails)
{
    scrips({{"S1", "ALPHA"}});
    const QDate bought(2017, 6, 15);
    const struct {
        QDate bought;
        qint64 days;
        double buy, sale;
        std::optional<double> market;
        // Details: BValue, SValue, ShortTerm, Long Term(On cost), on Grandfathering Basis, Date31012018;
        // summary: PurValue, Short Term, Long Term.
        const char *bvalue, *svalue, *st, *lt, *ltg, *date31, *sumPur, *sumSt, *sumLt;
    } cases[] = {
        {bought, 431, 10, 20, 15, "100.00", "200.00", "0.00", "100.00", "50.00", "15.00", "150.00", "0.00", "50.00"},
        {bought, 431, 10, 12, 15, "100.00", "120.00", "0.00", "20.00", "0.00", "15.00", "120.00", "0.00", "0.00"},
        {bought, 431, 10, 20, 8, "100.00", "200.00", "0.00", "100.00", "100.00", "8.00", "100.00", "0.00", "100.00"},
        {bought, 431, 10, 9, 15, "100.00", "90.00", "0.00", "-10.00", "-10.00", "15.00", "100.00", "0.00", "-10.00"},
        {bought, 431, 10, 20, std::nullopt, "100.00", "200.00", "0.00", "100.00", "100.00", "0.00", "100.00", "0.00", "100.00"},
        // Bought on the day: long term, not grandfathered, its rate still shown.
        {QDate(2018, 1, 31), 394, 10, 20, 15, "100.00", "200.00", "0.00", "100.00", "100.00", "15.00", "100.00", "0.00", "100.00"},
        {bought, 365, 10, 20, 15, "100.00", "200.00", "100.00", "0.00", "0.00", "0.00", "100.00", "100.00", "0.00"},
        {bought, 366, 10, 20, 15, "100.00", "200.00", "0.00", "100.00", "50.00", "15.00", "150.00", "0.00", "50.00"},
        // Sold before 31-01-2018 and still grandfathered: the rule looks at the buy date only.
        {QDate(2016, 6, 15), 431, 10, 20, 15, "100.00", "200.00", "0.00", "100.00", "50.00", "15.00", "150.00", "0.00", "50.00"},
        {QDate(2018, 1, 30), 400, 100, 130, 150, "1000.00", "1300.00", "0.00", "300.00", "0.00", "150.00", "1300.00", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.MARKET_31JAN2018");
        if (c.market) market("S1", *c.market);
        work({GainRow::parcel("C1", "S1", 10, c.buy, c.bought, c.sale, c.days)});
        const gains::StatementSheet sheet = show();
        const std::string at = c.bought.toString("dd-MM-yyyy").toStdString() + " " + std::to_string(c.days) + " @" +
                               std::to_string(c.sale);
        // One summary row (row 7), one details row (row 19).
        ASSERT_EQ(sheet.text(19, 1), "S1") << at;
        EXPECT_EQ(sheet.text(19, 11), QString::number(c.days)) << at;
        const struct {
            int row, col;
            const char* want;
        } cells[] = {{19, 6, c.bvalue}, {19, 10, c.svalue}, {19, 13, c.st},  {19, 14, c.lt}, {19, 15, c.ltg},
                     {19, 16, c.date31}, {7, 4, c.sumPur},   {7, 8, c.sumSt}, {7, 9, c.sumLt}};
        for (const auto& cell : cells) EXPECT_EQ(sheet.text(cell.row, cell.col), cell.want) << at << " col " << cell.col;
    }

    // The first case's rows and totals in full.
    db().exec("DELETE FROM SYSADM.MARKET_31JAN2018");
    market("S1", 15);
    work({GainRow::parcel("C1", "S1", 10, 10, bought, 20, 431)});
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(line(sheet, 7), "S1|ALPHA|10|150.00|10.00|200.00|0.00|0.00|50.00");
    EXPECT_EQ(line(sheet, 9), "** Capital Gain/Loss Summary Totals||10|150|10|200|0|0|50");
    EXPECT_EQ(line(sheet, 19), "S1|ALPHA|15-06-2017|10.00|10.00|100.00|20-08-2018|10.00|20.00|200.00|431|0.00|0.00|100.00|50.00|15.00");
    EXPECT_EQ(line(sheet, 21), "** Capital Gain/Loss Details Totals|||10||100||10||200||0|0|100|50");
}

TEST_P(FirmStatementTest, EmptyWorkTableInBothLayouts)
{
    work({});
    const gains::StatementSheet pelko = show();
    QStringList want{
        "0: XAN123 SECURITIES",
        "1: Report Type - (All) DateFrom-01-04-2024 DateTo-31-03-2025",
        "2: Long Term/Short Term Grid",
        "5: Capital Gain/Loss Summary",
        "6: Scrip Code|Scrip Name|BQty|PurValue|SQty|SellValue|Speculation|Short Term|Long Term",
        "8: ** Capital Gain/Loss Summary Totals||0|0|0|0|0|0|0",
    };
    want << notes(gains::StatementLayout::Pelko, 9);
    want << QStringList{
        "16: Capital Gain/Loss Details",
        "17: Scrip Cd|Scrip Name|BDate|BQty|Buy Rate|BValue|SDate|SQty|Sell Rate|SValue|Days|Speculation|ShortTerm|"
        "Long Term(On cost)|Long Term (on Grandfathering Basis)|Date31012018",
        "19: ** Capital Gain/Loss Details Totals|||0||0||0||0||0|0|0|0",
        "21: Closing Stock",
        "22: Scrip Cd|Scrip Name|BDate|BQty|BValue|Avg Buy Rate|SQty|SValue|Avg Sell Rate|SDate|Flag|Days|FairRate|"
        "Close Rate|Close Value",
        "24: ** Closing Stock Totals|||0|0||0|0",
    };
    EXPECT_EQ(lines(pelko).toStdString(), want.join('\n').toStdString());
    // Notes directly under the summary totals, four empty rows at the end, the second bold.
    EXPECT_EQ(pelko.text(9, 1), "Note: ");
    EXPECT_EQ(pelko.text(12, 1), kPelkoNote03);
    EXPECT_TRUE(pelko.isMerged(9, 18) && pelko.isMerged(14, 18) && !pelko.isMerged(16, 2));
    EXPECT_FALSE(pelko.cell(9, 1).bold);
    EXPECT_EQ(pelko.rowCount(), 29);
    EXPECT_TRUE(pelko.cell(26, 18).bold);
    EXPECT_FALSE(pelko.cell(25, 1).bold || pelko.cell(27, 1).bold || pelko.cell(28, 1).bold);
    EXPECT_EQ(pelko.text(4, 1), "");
    EXPECT_FALSE(pelko.isMerged(4, 1));
    // Headings and captions bold without colour, totals pink over the section's columns.
    EXPECT_TRUE(pelko.cell(5, 18).bold && pelko.cell(22, 18).bold);
    EXPECT_FALSE(pelko.cell(5, 1).background.isValid());
    EXPECT_EQ(pelko.cell(8, 9).background, gains::colour::kPink);
    EXPECT_FALSE(pelko.cell(8, 10).background.isValid());
    EXPECT_EQ(pelko.cell(19, 16).background, gains::colour::kPink);
    EXPECT_EQ(pelko.cell(24, 15).background, gains::colour::kPink);
    EXPECT_FALSE(pelko.cell(24, 16).background.isValid());
    EXPECT_EQ(pelko.colAlignment[1], Qt::Alignment());
    EXPECT_EQ(pelko.colAlignment[2], Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(pelko.autoFitCols.front(), 2);
    EXPECT_EQ(pelko.widths[1], 150);

    s().gCompanyName = "VANDU CAPITAL";
    const gains::StatementSheet vandu = show();
    want = QStringList{
        "0: VANDU CAPITAL",
        "1: Report Type - (All) DateFrom-01-04-2024 DateTo-31-03-2025",
        "2: Long Term/Short Term Grid",
        "4: Scrip Code|Scrip Name|BDate|BQty|BRate|PurValue|Sdate|SQty|SRate|SellValue|Days|Speculation|Short Term|"
        "Long Term1 (GrandFathering Report)|Rate 31JAN2018|Long Term (As Purchase Price)",
        "6: ** Client Totals|||0||0||0||0||0|0|0||0",
        "8: Capital Gain/Loss Summary",
        "9: Scrip Code|Scrip Name|BQty|PurValue|SQty|SellValue|Speculation|Short Term|Long Term",
        "11: ** Capital Gain/Loss Summary Totals||0|0|0|0|0|0|0",
        "13: Capital Gain/Loss Details",
        "14: Scrip Cd|Scrip Name|BDate|BQty|Buy Rate|BValue|SDate|SQty|Sell Rate|SValue|Days|Speculation|ShortTerm|"
        "Long Term(On cost)|Long Term (on Grandfathering Basis)|Date31012018",
        "16: ** Capital Gain/Loss Details Totals|||0||0||0||0||0|0|0|0",
        "18: Closing Stock",
        "19: Scrip Cd|Scrip Name|BDate|BQty|BValue|Avg Buy Rate|SQty|SValue|Avg Sell Rate|SDate|Flag|Days|FairRate|"
        "Close Rate|Close Value",
        "21: ** Closing Stock Totals|||0|0||0|0",
    };
    want << notes(gains::StatementLayout::Vandu, 25);
    EXPECT_EQ(lines(vandu).toStdString(), want.join('\n').toStdString());
    // Three empty rows (the second bold) before the notes, note 05 the last row.
    EXPECT_EQ(vandu.rowCount(), 31);
    EXPECT_TRUE(vandu.cell(23, 18).bold);
    EXPECT_EQ(vandu.text(28, 1), kVanduNote03);
    EXPECT_EQ(vandu.cell(6, 18).background, gains::colour::kPink);
    EXPECT_TRUE(vandu.cell(6, 18).bold);
    EXPECT_EQ(vandu.text(5, 1), "");
    // The notes but the third read alike in both layouts.
    const QStringList p = gains::firmNotes(gains::StatementLayout::Pelko), v = gains::firmNotes(gains::StatementLayout::Vandu);
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(p[i], v[i]);
}

TEST_P(FirmStatementTest, VanduStatementAsOneTable)
{
    s().gCompanyName = "VANDU CAPITAL";
    party("C1", "ONE", "PAN1");
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    market("S1", 15);
    market("S2", 9.50);
    const QDate d(2024, 6, 3);
    const QDate stockDay = s().today().addDays(-400);
    work({GainRow::jobbing("C1", "S2", d, 1, 20.25, 1, 10.00),  // 10.25
          GainRow::jobbing("C1", "S1", d, 1, 10.25, 1, 10.00),  // 0.25: totals "10.5"
          GainRow::parcel("C1", "S1", 10, 10.00, QDate(2017, 6, 15), 20.00, 431),
          GainRow::stock("C1", "S2", 5, 10.00, stockDay),
          GainRow::unmatched("C1", "S1", 3, 11.00, QDate(2024, 6, 1))});
    closing("S2", 12.00, QDate(2025, 3, 21));
    clearing("S1", 11.50, QDate(2025, 3, 21));

    const gains::StatementSheet sheet = show();
    QStringList want{
        "5: Client:  C1 ",
        "6: S1|ALPHA|03-06-2024|1|10|10.00|03-06-2024|1|10.25|10.25|0|0.25|0.00|0.00|0.00|0.00",
        "7: S2|BETA|03-06-2024|1|10|10.00|03-06-2024|1|20.25|20.25|0|10.25|0.00|0.00|0.00|0.00",
        "9: ** Client Totals|||2||20||2||30.5||10.5|0|0||0",
        "11: Capital Gain/Loss Summary",
        "12: Scrip Code|Scrip Name|BQty|PurValue|SQty|SellValue|Speculation|Short Term|Long Term",
        "13: S1|ALPHA|11|160.00|11.00|210.25|0.25|0.00|50.00",
        "14: S2|BETA|1|10.00|1.00|20.25|10.25|0.00|0.00",
        "16: ** Capital Gain/Loss Summary Totals||12|170|12|230.5|10.5|0|50",
        "18: Capital Gain/Loss Details",
        "19: Scrip Cd|Scrip Name|BDate|BQty|Buy Rate|BValue|SDate|SQty|Sell Rate|SValue|Days|Speculation|ShortTerm|"
        "Long Term(On cost)|Long Term (on Grandfathering Basis)|Date31012018",
        "20: S1|ALPHA|15-06-2017|10.00|10.00|100.00|20-08-2018|10.00|20.00|200.00|431|0.00|0.00|100.00|50.00|15.00",
        "21: S1|ALPHA|03-06-2024|1.00|10.00|10.00|03-06-2024|1.00|10.25|10.25|0|0.25|0.00|0.00|0.00|0.00",
        "22: S2|BETA|03-06-2024|1.00|10.00|10.00|03-06-2024|1.00|20.25|20.25|0|10.25|0.00|0.00|0.00|0.00",
        "24: ** Capital Gain/Loss Details Totals|||12||120||12||230.5||10.5|0|100|50",
        "26: Closing Stock",
        "27: Scrip Cd|Scrip Name|BDate|BQty|BValue|Avg Buy Rate|SQty|SValue|Avg Sell Rate|SDate|Flag|Days|FairRate|"
        "Close Rate|Close Value",
        // The open sale: 0 days, no fair rate, the BSE clearing rate.
        "28: S1|ALPHA||0.00|0.00|0.00|-3.00|-33.00|11.00|01-06-2024|OPS|0|0.00|11.50|-34.50",
        "29: S2|BETA|" + today(stockDay) + "|5.00|50.00|10.00|0.00|0.00|0.00||OPB|400|9.50|12.00|60.00",
        "31: ** Closing Stock Totals|||5|50||-3|-33",
    };
    want << notes(gains::StatementLayout::Vandu, 35);
    EXPECT_EQ(lines(sheet, 5).toStdString(), want.join('\n').toStdString());
    EXPECT_EQ(sheet.rowCount(), 41);
    const struct {
        int row, col;
        QColor colour;
        bool bold;
    } styled[] = {
        {6, 18, gains::colour::kCyan, false},         {9, 18, gains::colour::kPink, true},
        {13, 9, gains::colour::kLightYellow, false},  {20, 16, gains::colour::kLavender, false},
        {28, 15, QColor(204, 204, 205), false},       {31, 15, gains::colour::kPink, true},
        {13, 10, QColor(), false},                    {20, 17, QColor(), false},
        {28, 16, QColor(), false},                    {33, 1, QColor(), true},
    };
    for (const auto& c : styled) {
        EXPECT_EQ(sheet.cell(c.row, c.col).background, c.colour) << c.row << "," << c.col;
        EXPECT_EQ(sheet.cell(c.row, c.col).bold, c.bold) << c.row << "," << c.col;
    }
    EXPECT_TRUE(sheet.isMerged(5, 18));
    EXPECT_EQ(sheet.cell(5, 1).alignment, Qt::AlignCenter);
    EXPECT_FALSE(sheet.isMerged(6, 2));
}

TEST_P(FirmStatementTest, VanduListingByScripWithDateWise)
{
    s().gCompanyName = "VANDU CAPITAL";
    options.dateWise = true;
    party("C1", "ONE", "PAN1");
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    work({GainRow::jobbing("C1", "S1", QDate(2024, 6, 3), 1, 11, 1, 10), GainRow::jobbing("C1", "S1", QDate(2024, 6, 4), 2, 11, 2, 10),
          GainRow::jobbing("C1", "S2", QDate(2024, 6, 3), 4, 12, 4, 10)});
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(sheet.text(1, 1), "Report Type (Date Wise) - All");
    const QStringList want{
        "5: Client:  C1 ",
        "6: S1|ALPHA|03-06-2024|1|10|10.00|03-06-2024|1|11.00|11.00|0|1.00|0.00|0.00|0.00|0.00",
        "7: S1|ALPHA|04-06-2024|2|10|20.00|04-06-2024|2|11.00|22.00|0|2.00|0.00|0.00|0.00|0.00",
        "8: ** Scrip Totals|||3||30||3||33||3|0|0||0",
        "10: Client:  C1 ",
        "11: S2|BETA|03-06-2024|4|10|40.00|03-06-2024|4|12.00|48.00|0|8.00|0.00|0.00|0.00|0.00",
        "13: ** Scrip Totals|||4||40||4||48||8|0|0||0",
        "15: Capital Gain/Loss Summary",
    };
    EXPECT_EQ(lines(sheet, 5).split('\n').mid(0, want.size()).join('\n').toStdString(), want.join('\n').toStdString());
    EXPECT_FALSE(sheet.cell(8, 1).background.isValid());  // a group's totals: bold, no colour
    EXPECT_TRUE(sheet.cell(8, 1).bold);
    EXPECT_EQ(sheet.cell(13, 1).background, gains::colour::kPink);
}

TEST_P(FirmStatementTest, TotalsAddTheTextsShown)
{
    scrips({{"S7", "ETA"}, {"S8", "IOTA"}, {"S9", "THETA"}});
    const QDate d(2024, 6, 3);
    // Three jobbing lines gaining 0.004 each: 0.00 each, totals 0.
    work({GainRow::jobbing("C1", "S7", d, 1, 10.004, 1, 10.00), GainRow::jobbing("C1", "S8", d, 1, 10.004, 1, 10.00),
          GainRow::jobbing("C1", "S9", d, 1, 10.004, 1, 10.00)});
    gains::StatementSheet sheet = show();
    // n = 3 summary rows, m = 3 details rows.
    for (int r : {7, 8, 9}) EXPECT_EQ(sheet.text(r, 7), "0.00") << r;
    EXPECT_EQ(sheet.text(11, 1), "** Capital Gain/Loss Summary Totals");
    EXPECT_EQ(sheet.text(11, 7), "0");
    EXPECT_EQ(sheet.text(11, 6), "30");
    for (int r : {21, 22, 23}) EXPECT_EQ(sheet.text(r, 12), "0.00") << r;
    EXPECT_EQ(sheet.text(25, 1), "** Capital Gain/Loss Details Totals");
    EXPECT_EQ(sheet.text(25, 12), "0");

    // 10.25 and 0.25 total 10.5.
    work({GainRow::jobbing("C1", "S7", d, 1, 20.25, 1, 10.00), GainRow::jobbing("C1", "S8", d, 1, 10.25, 1, 10.00)});
    sheet = show();
    EXPECT_EQ(sheet.text(10, 7), "10.5");
    EXPECT_EQ(sheet.text(23, 12), "10.5");
}

TEST_P(FirmStatementTest, ClosingStockFairAndClosingRates)
{
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}, {"S3", "GAMMA"}});
    market("S1", 7.25);
    market("S2", 7.25);
    work({GainRow::stock("C1", "S1", 10, 5.00, s().today().addDays(-365)),
          GainRow::stock("C1", "S2", 10, 5.00, s().today().addDays(-364)),
          GainRow::stock("C1", "S3", 10, 5.00, s().today().addDays(-10))});
    // ALPHA: two rate rows in the settlement, the latest counts once; BETA: the clearing rate
    // only; GAMMA: neither.
    closing("S1", 19.00, QDate(2025, 3, 20));
    closing("S1", 20.00, QDate(2025, 3, 21));
    clearing("S1", 1.00, QDate(2025, 3, 21));
    clearing("S2", 18.00, QDate(2025, 3, 21));
    closing("S3", 99.00, QDate(2025, 3, 21), "NN2024999");
    gains::StatementSheet sheet = show();
    // k = 3 rows from row 23.
    EXPECT_EQ(line(sheet, 23), "S1|ALPHA|" + today(s().today().addDays(-365)) + "|10.00|50.00|5.00|0.00|0.00|0.00||OPB|365|7.25|20.00|200.00");
    EXPECT_EQ(line(sheet, 24), "S2|BETA|" + today(s().today().addDays(-364)) + "|10.00|50.00|5.00|0.00|0.00|0.00||OPB|364|0.00|18.00|180.00");
    EXPECT_EQ(line(sheet, 25), "S3|GAMMA|" + today(s().today().addDays(-10)) + "|10.00|50.00|5.00|0.00|0.00|0.00||OPB|10|0.00|0.00|0.00");
    EXPECT_EQ(line(sheet, 27), "** Closing Stock Totals|||30|150||0|0");

    // The days count to the session's today, not the period's end.
    s().setToday(s().today().addDays(1));
    sheet = show();
    EXPECT_EQ(sheet.text(24, 12), "365");
    EXPECT_EQ(sheet.text(24, 13), "7.25");

    // Both settlements empty: no rate at all.
    options.nseSettlement.clear();
    options.bseSettlement.clear();
    sheet = show();
    for (int r : {23, 24, 25}) {
        EXPECT_EQ(sheet.text(r, 14), "0.00") << r;
        EXPECT_EQ(sheet.text(r, 15), "0.00") << r;
    }
}

TEST_P(FirmStatementTest, OnlyTheStatementsClient)
{
    party("C1", "ONE", "PAN1");
    party("C2", "TWO", "PAN2");
    party("C3", "THREE", QVariant());
    scrips({{"S1", "ALPHA"}, {"S2", "BETA"}});
    const QDate d(2024, 6, 3);
    work({GainRow::jobbing("C1", "S1", d, 1, 11, 1, 10), GainRow::parcel("C1", "S1", 10, 10, QDate(2023, 1, 2), 12, 30),
          GainRow::stock("C1", "S1", 5, 10, QDate(2024, 1, 2)), GainRow::jobbing("C2", "S2", d, 2, 11, 2, 10),
          GainRow::parcel("C2", "S2", 4, 10, QDate(2023, 1, 2), 12, 30), GainRow::stock("C2", "S2", 3, 10, QDate(2024, 1, 2)),
          GainRow::jobbing("C3", "S2", d, 2, 11, 2, 10)});
    options.client = "C2";
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(sheet.text(4, 1), "Client: C2         NAME : TWO           PAN NO : PAN2");
    EXPECT_TRUE(sheet.isMerged(4, 18));
    EXPECT_TRUE(sheet.cell(4, 1).bold);
    EXPECT_EQ(sheet.cell(4, 1).alignment, Qt::AlignCenter);
    EXPECT_EQ(line(sheet, 7), "S2|BETA|6|60.00|6.00|70.00|2.00|8.00|0.00");
    EXPECT_EQ(sheet.text(9, 1), "** Capital Gain/Loss Summary Totals");
    // Details (two rows) and closing stock (one row) of C2 only.
    EXPECT_EQ(sheet.text(19, 1), "S2");
    EXPECT_EQ(sheet.text(20, 1), "S2");
    EXPECT_EQ(sheet.text(22, 1), "** Capital Gain/Loss Details Totals");
    EXPECT_EQ(line(sheet, 26), "S2|BETA|02-01-2024|3.00|30.00|10.00|0.00|0.00|0.00||OPB|165|0.00|0.00|0.00");
    EXPECT_EQ(sheet.text(28, 1), "** Closing Stock Totals");
    for (int r = 5; r < sheet.rowCount(); ++r) EXPECT_NE(sheet.text(r, 1), "S1") << r;

    // A client without a PAN keeps the label.
    options.client = "C3";
    EXPECT_EQ(show().text(4, 1), "Client: C3         NAME : THREE           PAN NO : ");
    // A client with no jobbing line: row 4 stays empty.
    work({GainRow::parcel("C1", "S1", 10, 10, QDate(2023, 1, 2), 12, 30)});
    options.client = "C1";
    const gains::StatementSheet delivery = show();
    EXPECT_EQ(delivery.text(4, 1), "");
    EXPECT_EQ(delivery.text(7, 1), "S1");
}

// The Pelko statement of a flagging run over funded trades, as Flag Upd leaves the work table.
TEST_P(FirmStatementTest, PelkoStatementAfterAFifoRun)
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
    const gains::StatementSheet sheet = show();
    EXPECT_EQ(sheet.text(4, 1), "");  // no jobbing line: no client heading
    const QStringList want{
        "5: Capital Gain/Loss Summary",
        "6: Scrip Code|Scrip Name|BQty|PurValue|SQty|SellValue|Speculation|Short Term|Long Term",
        "7: S1|ALPHA|70|730.00|70.00|840.00|0.00|110.00|0.00",
        "9: ** Capital Gain/Loss Summary Totals||70|730|70|840|0|110|0",
    };
    EXPECT_EQ(lines(sheet, 5).section('\n', 0, 3).toStdString(), want.join('\n').toStdString());
    const QStringList rest{
        "19: S1|ALPHA|01-04-2024|40.00|10.00|400.00|04-04-2024|40.00|12.00|480.00|3|0.00|80.00|0.00|0.00|0.00",
        "20: S1|ALPHA|02-04-2024|30.00|11.00|330.00|04-04-2024|30.00|12.00|360.00|2|0.00|30.00|0.00|0.00|0.00",
        "22: ** Capital Gain/Loss Details Totals|||70||730||70||840||0|110|0|0",
        "24: Closing Stock",
        "25: Scrip Cd|Scrip Name|BDate|BQty|BValue|Avg Buy Rate|SQty|SValue|Avg Sell Rate|SDate|Flag|Days|FairRate|"
        "Close Rate|Close Value",
        // 74 days from 02-04-2024 to the session's today, 15-06-2024.
        "26: S1|ALPHA|02-04-2024|30.00|330.00|11.00|0.00|0.00|0.00||OPB|74|0.00|15.00|450.00",
        "27: S2|BETA||0.00|0.00|0.00|-20.00|-600.00|30.00|05-04-2024|OPS|0|0.00|0.00|0.00",
        "29: ** Closing Stock Totals|||30|330||-20|-600",
    };
    EXPECT_EQ(lines(sheet, 19).toStdString(), rest.join('\n').toStdString());
    EXPECT_EQ(sheet.rowCount(), 34);
}

TEST_P(FirmStatementTest, LayoutByCompanyName)
{
    work({});
    const struct {
        const char* company;
        const char *row4, *row5, *row8;
    } cases[] = {
        {"XAN123 SECURITIES", "", "Capital Gain/Loss Summary", "** Capital Gain/Loss Summary Totals"},
        {"PELKO SHARES", "", "Capital Gain/Loss Summary", "** Capital Gain/Loss Summary Totals"},
        {"VANDU CAPITAL", "Scrip Code", "", "Capital Gain/Loss Summary"},
        {"vandu capital", "Scrip Name", "", "Stock Detail"},
    };
    for (const auto& c : cases) {
        s().gCompanyName = c.company;
        const gains::StatementSheet sheet = show();
        EXPECT_EQ(sheet.text(4, 1), c.row4) << c.company;
        EXPECT_EQ(sheet.text(5, 1), c.row5) << c.company;
        EXPECT_EQ(sheet.text(8, 1), c.row8) << c.company;
        EXPECT_EQ(gains::statementHeadings(s(), options).text(4, 1), c.row4) << c.company;
    }
}

TAMVEX_ON_ENGINES(FirmStatementTest);

}  // namespace
}  // namespace tamvex::test
