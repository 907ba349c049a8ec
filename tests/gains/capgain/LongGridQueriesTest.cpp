// The rate settlement in force, the firm layouts' jobbing query, the heading layouts and the
// layout choice of Long Grid, and the statement writer's read-back totals.
#include "gains/capgain/StatementFixture.h"

namespace tamvex::test {
namespace {

class LongGridQueriesTest : public CapitalGainTest {};

TEST_P(LongGridQueriesTest, SettlementInForceTakesTheLatestStartBeforeTheDate)
{
    const auto sett = [&](const char* no, const QDate& from) {
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES (:S, :D)", {{"S", no}, {"D", from}});
    };
    sett("NN2025001", QDate(2025, 3, 3));
    sett("NN2025002", QDate(2025, 3, 10));
    sett("BR2025002", QDate(2025, 3, 10));
    // Two rate settlements dated on the latest start: the greatest is taken on both engines.
    for (const char* s : {"NN2025002", "NN2025009", "NN2025005"}) closing("S1", 10, QDate(2025, 3, 10), s);
    closing("S1", 10, QDate(2025, 3, 3), "NN2025001");
    clearing("S1", 10, QDate(2025, 3, 3), "BR2025001");
    clearing("S1", 10, QDate(2025, 3, 10), "BR2025002");
    const struct {
        const char* exchange;
        const char* date;
        const char* expected;
    } cases[] = {
        {"NSE", "31-03-2025", "NN2025009"},
        {"NSE", "10-03-2025", "NN2025001"},  // a settlement starting on the date itself does not count
        {"NSE", "11-03-2025", "NN2025009"},
        {"NSE", "03-03-2025", ""},           // none starts before
        {"BSE", "31-03-2025", "BR2025002"},
        {"BSE", "05-03-2025", "BR2025001"},
        {"MCX", "31-03-2025", ""},
        {"NSE", "", ""},                     // an empty "To" box
        {"NSE", "31-02-2025", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gains::showsettno_NEW(s(), c.exchange, c.date), c.expected) << c.exchange << " " << c.date;

    const gains::LongGridInput in = gains::gridShowInput(s(), "C1", "01-04-2024", "31-03-2025", gains::FifoRate::Net);
    EXPECT_EQ(in.client, "C1");
    EXPECT_EQ(in.nseSettlement, "NN2025009");
    EXPECT_EQ(in.bseSettlement, "BR2025002");
    EXPECT_EQ(in.rate, gains::FifoRate::Net);
}

TEST_P(LongGridQueriesTest, FirmJobbingLinesOfTheStatementsClient)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, ITAXNO) VALUES ('C1', 'ONE', 'PAN1'), ('C2', 'TWO', 'PAN2')");
    scrips({{"S1", "ALPHA"}});
    const QDate d(2024, 6, 3);
    work({GainRow::jobbing("C1", "S1", d, 40, 102.25, 60, 100.0833),
          GainRow::jobbing("C1", "S9", d, 1, 10.004, 1, 10.00),  // no scrip master row: empty name
          GainRow::jobbing("C2", "S1", d, 5, 11, 5, 10),         // another client
          GainRow::parcel("C1", "S1", 10, 10, d, 12, 30)});       // delivery: not a jobbing line
    const gains::StatementQuery q = gains::LongdtStr_New(s(), "C1");
    QStringList got;
    for (const Row& r : s().con1->rows(q.sql, q.binds)) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i) cells << (r.columns()[i] == "BDATE" || r.columns()[i] == "SDATE" ? r.date(i).toString("dd-MM") : r.text(i));
        got << cells.join('|');
    }
    EXPECT_EQ(got.join('\n').toStdString(),
              QStringList({
                  "S1|ALPHA|C1|03-06|60|100.0833|6005|03-06|40|102.25|4090|0|-1915|0|0|0|0|ONE|PAN1",
                  "S9||C1|03-06|1|10|10|03-06|1|10.004|10|0|0|0|0|0|0|ONE|PAN1",
              })
                  .join('\n')
                  .toStdString());
}

TEST_P(LongGridQueriesTest, HeadingLayoutsAndLayoutChoice)
{
    s().gCompanyName = "XAN123 BROKING";
    options.reportType = "Jobbing";
    for (const auto layout : {gains::HeaderLayout::Default, gains::HeaderLayout::Vandu, gains::HeaderLayout::Pelko}) {
        const gains::StatementSheet sheet = gains::GridHeader(s(), options, layout);
        EXPECT_EQ(sheet.rowCount(), 6);
        EXPECT_EQ(sheet.fixedRows, 5);
        EXPECT_EQ(sheet.cols, 19);
        EXPECT_EQ(sheet.text(0, 1), "XAN123 BROKING");
        EXPECT_EQ(sheet.text(1, 1), "Report Type - (Jobbing) DateFrom-01-04-2024 DateTo-31-03-2025");
        EXPECT_EQ(sheet.widths[1], 150);
        EXPECT_EQ(sheet.widths[12], 0);
        EXPECT_TRUE(sheet.cell(4, 18).bold);
    }
    EXPECT_EQ(gains::GridHeader(s(), options, gains::HeaderLayout::Vandu).text(4, 14), "Long Term1 (GrandFathering Report)");
    EXPECT_EQ(gains::GridHeader(s(), options, gains::HeaderLayout::Vandu).text(4, 17), "");
    EXPECT_EQ(gains::GridHeader(s(), options, gains::HeaderLayout::Pelko).text(4, 1), "");

    const struct {
        const char* company;
        gains::StatementLayout layout;
    } cases[] = {
        {"XAN123 BROKING", gains::StatementLayout::Pelko}, {"PELKO SHARES", gains::StatementLayout::Pelko},
        {"VANDU CAPITAL", gains::StatementLayout::Vandu},  {"vandu capital", gains::StatementLayout::Default},
        {"TERVO", gains::StatementLayout::Default},
    };
    for (const auto& c : cases) {
        s().gCompanyName = c.company;
        EXPECT_EQ(gains::statementLayout(s()), c.layout) << c.company;
    }
    // Show writes the layout of the company.
    work({});
    s().gCompanyName = "VANDU CAPITAL";
    EXPECT_EQ(show().text(4, 1), "Scrip Code");
}

TAMVEX_ON_ENGINES(LongGridQueriesTest);

TEST(StatementWriter, ReadsBackAndTotalsTheTextsShown)
{
    const struct {
        const char* text;
        const char* value;
    } reads[] = {
        {"10.25", "10.25"}, {"-450.00", "-450"}, {"", "0"}, {"abc", "0"}, {"12abc", "12"},
        {".5", "0.5"},      {"1,234.50", "1"},   {"-", "0"}, {"0.123456789", "0.12345678"},
    };
    for (const auto& r : reads) EXPECT_EQ(gains::readBack(r.text).toText(), r.value) << r.text;

    gains::StatementSheet sheet;
    sheet.setCols(4);
    sheet.setRows(1);
    gains::StatementWriter w(sheet);
    gains::ColumnTotals totals({1, 2});
    for (double v : {10.25, 0.25, 0.004}) {
        w.fixed(1, v);
        w.text(2, gains::plainText(v));
        totals.addRow(w);
        w.step();
    }
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.text(2, 1), "0.00");
    totals.write(w);
    EXPECT_EQ(sheet.text(3, 1), "10.5");
    EXPECT_EQ(sheet.text(3, 2), "10.504");
    w.addRow();
    EXPECT_EQ(w.row(), 3);
    EXPECT_EQ(sheet.rowCount(), 5);
}

}  // namespace
}  // namespace tamvex::test
