// The profit and loss report and the confirmation listing on both engines: values and their
// roundings, the brought-forward rules, valuation, the client range, the grid's shape and the
// total rows.
#include <gtest/gtest.h>

#include "gains/derivpl/PlFixture.h"

namespace tamvex::test {
namespace {

using gains::PlSheet;

const QDate kApr5(2024, 4, 5), kApr10(2024, 4, 10), kMar20(2024, 3, 20), kApr30(2024, 4, 30);

PlTrade fut(const QString& client, const QDate& day, double qty, double price)
{
    PlTrade t;
    t.client = client;
    t.day = day;
    t.qty = qty;
    t.price = price;
    return t;
}

PlTrade opt(const QString& client, const QDate& day, double qty, double price, double strike = 22000, const char* type = "CE")
{
    PlTrade t = fut(client, day, qty, price);
    t.instrument = "OPTIDX";
    t.contract = "OPTIDXNIFTY";
    t.strike = strike;
    t.optionType = QString::fromLatin1(type);
    return t;
}

class PlReport : public PlTest {};

TEST_P(PlReport, WorkedExampleValuesAndNetAmount)
{
    // Currency: multiplier 1000, 2 bought at 83.1234, no reference price.
    party("K1", "CURRENCY ONE", true);
    PlTrade c = fut("K1", kApr5, 2, 83.1234);
    c.instrument = "FUTCUR";
    c.symbol = "USDINR";
    c.contract = "FUTCURUSDINR";
    c.exchange = "NSE";
    c.multiplier = 1000;
    trade(c, true);
    o.exchange = "NSE-SX";
    QStringList rows = dataRows(pl());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], "NSE|USDINR|30/05/2024|0|FX|0|0.0000|0.0000|2|83123.4000|166246.8000|0|0.0000|0.0000|2|83123.4000|"
                       "-166246.8000|0.0000|-166246.80|-166246.80");

    // F&O: 75 at 13.3334 is 1000.005, half a paisa, on both engines 1000.01; an option sold for
    // 10000 in the period is a bill value of 10000.00, and the bills' charges leave 9865.74.
    party("C1", "CLIENT ONE");
    trade(fut("C1", kApr5, 75, 13.3334));
    trade(opt("C1", kApr10, -100, 100));
    bill("C1", kApr10, {.brok = 100, .stt = 10, .stamp = 2, .nsetax = 3.5, .tax1 = 0.1, .cgst = 9.33, .sgst = 9.33});
    price("FUTIDXNIFTY", kApr30, 13.3334);
    o.exchange = "NFO";
    const PlSheet s = pl();
    rows = dataRows(s);
    rows.sort();  // one symbol's rows come in the database's order
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], "NFO|NIFTY|30/05/2024|0|FX|0|0.00|0.00|75|13.33|1000.01|0|0.00|0.00|75|13.33|-1000.01|13.33|0.00|0.00");
    EXPECT_EQ(rows[1], "NFO|NIFTY|30/05/2024|22000|CE|0|0.00|0.00|0|0.00|0.00|100|100.00|10000.00|-100|100.00|10000.00|0.00|"
                       "10000.00|10000.00");
    EXPECT_EQ(total(s, "GROSS Value"), "10000.00");
    EXPECT_EQ(total(s, "BROK"), "100.00");
    EXPECT_EQ(total(s, "TRNX TAX"), "3.50");
    EXPECT_EQ(total(s, "Net Amount"), "9865.74");

    // The net amount in plain form.
    gains::ClientTotals t;
    t.BILL_VALUE = Decimal8::fromText("1600");
    t.BROK = Decimal8::fromText("100");
    EXPECT_EQ(t.netAmount().toText(), "1500");
    t.BROK = Decimal8::fromText("99.5");
    EXPECT_EQ(t.netAmount().toText(), "1500.5");
}

TEST_P(PlReport, FuturesBroughtForwardOnlyFromBfRowsOfTheBfDate)
{
    party("C1", "CLIENT ONE");
    PlTrade bf = fut("C1", QDate(2024, 4, 2), 10, 100);
    bf.status = "BF";
    trade(bf);
    PlTrade other = fut("C1", QDate(2024, 4, 3), 5, 90);  // a BF row of another day
    other.status = "BF";
    other.contract = "FUTIDXNIFTY2";
    other.symbol = "NIFTY2";
    trade(other);
    price("FUTIDXNIFTY", kApr30, 110);

    // The earliest margin date of the period is the BF date.
    margin(QDate(2024, 4, 2));
    margin(QDate(2024, 4, 3));
    margin(QDate(2024, 3, 28));
    EXPECT_EQ(gains::bfDate(s(), o, false), QDate(2024, 4, 2));
    QStringList rows = dataRows(pl());
    ASSERT_EQ(rows.size(), 1);
    // BF value -1000, at 110 the ten are worth 1100: a bill value of 100.
    EXPECT_EQ(rows[0], "NFO|NIFTY|30/05/2024|0|FX|10|100.00|-1000.00|0|0.00|0.00|0|0.00|0.00|10|100.00|-1000.00|110.00|"
                       "100.00|100.00");

    // Without a margin date in the period the From date is the BF date.
    db().exec("DELETE FROM SYSADM.FOMARGIN");
    EXPECT_EQ(gains::bfDate(s(), o, false), QDate(2024, 4, 1));
    EXPECT_TRUE(dataRows(pl()).isEmpty());
    o.from = "02-04-2024";
    EXPECT_EQ(dataRows(pl()).size(), 1);
}

TEST_P(PlReport, OptionsBeforeFromValuedAtTheClosingPrice)
{
    party("C1", "CLIENT ONE");
    trade(opt("C1", kMar20, 50, 30));               // still open
    trade(opt("C1", kMar20, 25, 40, 23000));        // closed before From
    trade(opt("C1", QDate(2024, 3, 25), -25, 45, 23000));
    price("OPTIDXNIFTY", kApr30, 12.5, 22000, "CE");
    price("OPTIDXNIFTY", kApr30, 99, 23000, "CE");
    const QStringList rows = dataRows(pl());
    ASSERT_EQ(rows.size(), 1);
    // BF 50 valued -50 x 12.50; an option's bill value is the period's sales less purchases.
    EXPECT_EQ(rows[0], "NFO|NIFTY|30/05/2024|22000|CE|50|12.50|-625.00|0|0.00|0.00|0|0.00|0.00|50|12.50|-625.00|12.50|"
                       "0.00|0.00");
}

TEST_P(PlReport, FutureWithoutClosingPriceAndSquaredOffNotional)
{
    party("C1", "CLIENT ONE");
    trade(fut("C1", kApr5, 10, 100));
    PlTrade sq = fut("C1", kApr5, 20, 50);
    sq.contract = "FUTIDXBANK";
    sq.symbol = "BANKNIFTY";
    trade(sq);
    PlTrade sq2 = fut("C1", kApr10, -20, 55);
    sq2.contract = "FUTIDXBANK";
    sq2.symbol = "BANKNIFTY";
    trade(sq2);
    price("FUTIDXBANK", kApr30, 60);
    const QStringList rows = dataRows(pl());
    ASSERT_EQ(rows.size(), 2);
    // Squared off: bill value the net value 100, notional 0 for a net quantity of 0.
    EXPECT_EQ(rows[0], "NFO|BANKNIFTY|30/05/2024|0|FX|0|0.00|0.00|20|50.00|1000.00|20|55.00|1100.00|0|0.00|100.00|60.00|"
                       "100.00|0.00");
    // No price: close 0, the bill value is the net value.
    EXPECT_EQ(rows[1], "NFO|NIFTY|30/05/2024|0|FX|0|0.00|0.00|10|100.00|1000.00|0|0.00|0.00|10|100.00|-1000.00|0.00|"
                       "-1000.00|-1000.00");
}

TEST_P(PlReport, ClientRangeAndExchange)
{
    for (const char* c : {"A1", "B1", "C1"}) {
        party(c, QString("CLIENT ") + c);
        trade(fut(c, kApr5, 1, 10));
    }
    PlTrade b = fut("B1", kApr5, 1, 10);
    b.exchange = "BFO";
    trade(b);
    const auto clients = [&] {
        QStringList out;
        const PlSheet s = pl();
        for (int r = 1; r < s.rowCount(); ++r)
            if (s.text(r, 1).startsWith("Client:  ")) out << s.text(r, 1).mid(9, 2);
        return out.join(',');
    };
    const struct {
        const char *from, *to, *exchange, *want;
    } cases[] = {
        {"", "", "NFO", "A1,B1,C1"},     // no first client: all, the last one ignored
        {"", "A1", "NFO", "A1,B1,C1"},
        {"B1", "", "NFO", ""},           // a first client without a last: none
        {"B1", "C1", "NFO", "B1,C1"},
        {"B1", "B1", "BFO", "B1"},
        {"A1", "C1", "MFO", ""},
    };
    for (const auto& c : cases) {
        o.clientFrom = c.from;
        o.clientTo = c.to;
        o.exchange = c.exchange;
        EXPECT_EQ(clients(), c.want) << c.from << "-" << c.to << " " << c.exchange;
    }

    // Currency "MCX-SX" selects the rows of exchange MCX; four decimals but Bill Value and MTM.
    party("K1", "CURRENCY ONE", true);
    PlTrade k = fut("K1", kApr5, 3, 83.5);
    k.exchange = "MCX";
    k.contract = "FUTCURUSDINR";
    k.symbol = "USDINR";
    k.refPrice = 1.0001;
    trade(k, true);
    k.exchange = "NSE";
    trade(k, true);
    o.clientFrom = o.clientTo = "";
    o.exchange = "MCX-SX";
    const PlSheet s = pl();
    const QStringList rows = dataRows(s);
    ASSERT_EQ(rows.size(), 1);
    // The price times the reference price is rounded to 4 decimals first: 83.50835 is 83.5084.
    EXPECT_EQ(rows[0], "MCX|USDINR|30/05/2024|0|FX|0|0.0000|0.0000|3|83.5084|250.5252|0|0.0000|0.0000|3|83.5084|-250.5252|"
                       "0.0000|-250.53|-250.53");
    const int net = [&] {
        for (int r = 0; r < s.rowCount(); ++r)
            if (s.text(r, 1) == "Client Net :") return r;
        return -1;
    }();
    EXPECT_EQ(line(s, net), "Client Net :|||||0||0.0000|3||250.5252|0||0.0000|3||-250.5252||-250.53|-250.53");
}

TEST_P(PlReport, CurrencyWithoutALinkIsRefused)
{
    s().gCurrLink.clear();
    o.exchange = "NSE-SX";
    EXPECT_THROW(pl(), gains::PlValidate);
    // The listing reads the fixed currency schema.
    o.confirmation = true;
    o.exchange = "CURR";
    EXPECT_NO_THROW(conf());
    o.exchange = "NFO";
    o.confirmation = false;
    EXPECT_NO_THROW(pl());
}

TEST_P(PlReport, GridShape)
{
    // No rows: title, an empty row, one block of zeros, two empty rows.
    PlSheet s = pl();
    EXPECT_EQ(s.cols, 22);
    EXPECT_TRUE(s.text(0, 1).startsWith("             P/L  ( Date From  01-04-2024 to 30-04-2024 )" + QString(53, ' ') +
                                        "Print Date:"));
    ASSERT_EQ(s.rowCount(), 18);
    EXPECT_EQ(line(s, 1), "");
    EXPECT_EQ(line(s, 2), "Client Net :|||||0||0.00|0||0.00|0||0.00|0||0.00||0.00|0.00");
    EXPECT_EQ(line(s, 3), "GROSS Value|0.00");
    EXPECT_EQ(line(s, 15), "Net Amount|0.00");
    EXPECT_EQ(line(s, 16), "");
    EXPECT_EQ(line(s, 17), "");
    EXPECT_TRUE(s.cell(2, 5).bold);
    EXPECT_EQ(s.cell(2, 5).color, gains::kPlBlue);
    EXPECT_FALSE(s.cell(3, 1).bold);
    EXPECT_FALSE(s.cell(3, 1).color.isValid());
    EXPECT_FALSE(s.cell(4, 1).bold);
    EXPECT_EQ(s.cell(4, 1).color, gains::kPlBlue);
    EXPECT_TRUE(s.cell(15, 1).bold);
    EXPECT_EQ(s.cell(15, 1).color, gains::kPlBlue);

    // Two clients: one empty row between the blocks, two after the last.
    party("C1", "CLIENT ONE");
    party("C2", "CLIENT TWO");
    trade(fut("C1", kApr5, 1, 10));
    trade(fut("C2", kApr5, 1, 10));
    s = pl();
    EXPECT_EQ(line(s, 1), "Client:  C1   CLIENT ONE");
    EXPECT_TRUE(s.cell(1, 1).bold);
    EXPECT_EQ(s.cell(1, 1).alignment, Qt::AlignCenter);
    EXPECT_EQ(line(s, 2).left(27), "EXCHANGE|SYMBOL|EXPIRYDATE|");
    EXPECT_EQ(s.text(2, 10), "Pur Ayg Rate");
    EXPECT_EQ(s.text(3, 1), "NFO");
    EXPECT_EQ(s.text(4, 1), "Client Net :");
    EXPECT_EQ(s.text(17, 1), "Net Amount");
    EXPECT_EQ(line(s, 18), "");
    EXPECT_EQ(line(s, 19), "Client:  C2   CLIENT TWO");
    EXPECT_EQ(s.rowCount(), 19 + 3 + 14 + 2);
    EXPECT_EQ(line(s, s.rowCount() - 1), "");
    EXPECT_EQ(line(s, s.rowCount() - 2), "");
    // The title and the two client rows are merged, nothing else.
    ASSERT_EQ(s.merges.size(), 3u);
    EXPECT_EQ(s.merges[0].row1, 0);
    EXPECT_EQ(s.merges[1].row1, 1);
    EXPECT_EQ(s.merges[2].row1, 19);
}

TEST(PlSheetRows, RemovedRowsTakeTheirMerges)
{
    PlSheet s;
    s.cols = 4;
    s.setRows(3);
    s.mergeCentred(2, 1, 3);
    s.mergeCentred(0, 1, 3);
    s.removeLast();
    ASSERT_EQ(s.merges.size(), 1u);
    EXPECT_EQ(s.merges[0].row1, 0);
    s.setRows(3);
    EXPECT_EQ(s.merges.size(), 1u);
}

TEST(PlSheetRows, RowsKeepTheirCellsAndLooks)
{
    PlSheet s;
    s.cols = 5;
    s.setRows(1);
    s.addItem("a\tb\tc\td\te\tf");  // past the last column: dropped
    s.addCells({"x\ty", QString::fromUtf8("\u20b9 10"), ""});
    EXPECT_EQ(s.rowText(0), "");
    EXPECT_EQ(s.rowText(1), "\ta\tb\tc\td");
    EXPECT_EQ(s.text(1, 4), "d");
    EXPECT_EQ(s.text(2, 1), "x y");
    EXPECT_EQ(s.text(2, 2), QString::fromUtf8("\u20b9 10"));
    EXPECT_EQ(s.text(2, 3), "");

    s.bold(1, 1, 4);
    s.color(1, 2, 2, 3, gains::kPlBlue);
    s.mergeCentred(2, 1, 4);
    s.color(2, 2, 3, 3, QColor());  // back to the grid's colour
    EXPECT_TRUE(s.cell(1, 1).bold);
    EXPECT_FALSE(s.cell(1, 0).bold);
    EXPECT_FALSE(s.cell(2, 1).bold);
    EXPECT_EQ(s.cell(1, 3).color, gains::kPlBlue);
    EXPECT_EQ(s.cell(2, 2).color, gains::kPlBlue);
    EXPECT_FALSE(s.cell(2, 3).color.isValid());
    EXPECT_FALSE(s.cell(2, 1).color.isValid());
    EXPECT_EQ(s.cell(2, 1).alignment, Qt::AlignCenter);
    EXPECT_EQ(s.cell(1, 1).alignment, Qt::Alignment());

    // A cell written over keeps the row's other cells and looks, and the other rows.
    s.setText(1, 2, "B2");
    EXPECT_EQ(s.rowText(1), "\ta\tB2\tc\td");
    EXPECT_TRUE(s.cell(1, 4).bold);
    EXPECT_EQ(s.cell(1, 3).color, gains::kPlBlue);
    EXPECT_EQ(s.text(2, 2), QString::fromUtf8("\u20b9 10"));

    // Rows past one block of text read back whole.
    for (int i = 0; i < 30000; ++i) s.addItem(QString::number(i) + "\t" + QString(40, 'x'));
    for (int i : {0, 12345, 24000, 29999}) {
        EXPECT_EQ(s.text(3 + i, 1), QString::number(i));
        EXPECT_EQ(s.text(3 + i, 2), QString(40, 'x'));
    }
    s.removeLast();
    EXPECT_EQ(s.rowCount(), 3 + 29999);
    EXPECT_EQ(s.text(s.last(), 1), "29998");
}

TEST_P(PlReport, TaxCaptionsAndExportName)
{
    gains::TaxCaptions c = gains::loadTaxCaptions(s());
    EXPECT_EQ(QStringList({c.tax1, c.tax2, c.tax3}), QStringList({"TAX1", "Tax2", "TAX3"}));
    db().exec("INSERT INTO SYSADM.TAX_DETAIL (TAXTYPE, EXCHANGE, NARRATION) VALUES ('TAX1', 'NSE', NULL), ('TAX2', 'FO', NULL),"
              " ('TAX3', 'NSE', 'CLEARING')");
    c = gains::loadTaxCaptions(s());
    EXPECT_EQ(QStringList({c.tax1, c.tax2, c.tax3}), QStringList({"TAX1", "TAX2", "CLEARING"}));

    const QString folder = s().programFolder();
    EXPECT_EQ(gains::plExportPath(s(), "15-05-2024"), folder + "/PLDetail15052024.xlsx");
    EXPECT_EQ(gains::plExportPath(s(), ""), folder + "/PLDetail.xlsx");
    // The confirmation listing has a file of its own beside the PL's.
    EXPECT_EQ(gains::plExportPath(s(), "15-05-2024", true), folder + "/CONFDetail15052024.xlsx");
    // A typed From date never leads the file out of the folder.
    EXPECT_TRUE(gains::plExportPath(s(), "../../x").startsWith(folder + "/PLDetail"));
    EXPECT_FALSE(gains::plExportPath(s(), "../../x").mid(folder.size() + 1).contains('/'));
}

class Confirmation : public PlTest {};

TEST_P(Confirmation, ListingRulesAndTotals)
{
    o.confirmation = true;
    o.exchange = "FO";
    party("C1", "CLIENT ONE");
    party("C2", "NO BILL");
    PlTrade a = opt("C1", kApr5, 10, 5);
    a.brok = 1.25;
    trade(a);
    trade(opt("C1", kApr5, 20, 6));
    PlTrade sale = opt("C1", kApr5, -15, 7);
    sale.brok = 0.5;
    trade(sale);
    PlTrade zero = fut("C1", kApr10, 0, 100);  // a group whose quantities sum to 0
    trade(zero);
    for (const char* st : {"BF", "CF"}) {
        PlTrade x = fut("C1", kApr10, 99, 1);
        x.status = st;
        trade(x);
    }
    trade(fut("C2", kApr5, 1, 1));  // no bill in the period: not listed
    bill("C1", kApr10, {.brok = 500, .stt = 10, .stamp = 2, .nsetax = 3.5, .tax1 = 0.1, .tax3 = 0.2, .cgst = 1, .sgst = 1});
    bill("C1", QDate(2024, 5, 2), {.stt = 1000});  // outside the period
    const PlSheet s = conf();
    EXPECT_EQ(s.cols, 12);
    EXPECT_TRUE(s.text(0, 1).startsWith("     TRADE CONF. ( Date From  01-04-2024 to 30-04-2024 )" + QString(53, ' ')));
    EXPECT_EQ(line(s, 1), "Client:  C1   CLIENT ONE");
    EXPECT_EQ(line(s, 2), "EXCHANGE|TRADE_DATE|SYMBOL|EXPIRYDATE|STRIKEPRICE|OPTIONTYPE|BUY SELL|QTY|RATE");
    QStringList trades;
    for (int r = 3; r < s.rowCount() && s.text(r, 1) != "Client Net :"; ++r) trades << line(s, r);
    trades.sort();
    const QString apr5 = gains::shortDate(kApr5), apr10 = gains::shortDate(kApr10), exp = gains::shortDate(QDate(2024, 5, 30));
    EXPECT_EQ(trades, (QStringList{"NFO|" + apr10 + "|NIFTY|" + exp + "|0|FX|B|0|0.00",
                                   "NFO|" + apr5 + "|NIFTY|" + exp + "|22000|CE|B|30|5.67",
                                   "NFO|" + apr5 + "|NIFTY|" + exp + "|22000|CE|S|-15|7.00"}));
    const int net = 6;
    EXPECT_EQ(line(s, net), "Client Net :|||||||15");
    EXPECT_EQ(line(s, net + 1), "BROK|1.75");
    EXPECT_EQ(line(s, net + 2), "STT|10.00");
    EXPECT_EQ(line(s, net + 3), "STAMP Duty|2.00");
    EXPECT_EQ(line(s, net + 4), "TRNX TAX|3.50");
    EXPECT_EQ(line(s, net + 5), "SEBI FEE|0.10");
    EXPECT_EQ(line(s, net + 6), "OTH CHRG|0.20");
    EXPECT_EQ(line(s, net + 7), "TOTAL GST|2.00");
    EXPECT_EQ(s.cell(net + 7, 1).color, gains::kPlBlue);
    EXPECT_TRUE(s.cell(net, 1).bold);
    EXPECT_EQ(s.rowCount(), net + 8 + 2);

    // "FO" lists F&O; any other text the currency book.
    party("K1", "CURRENCY ONE", true);
    party("K1", "CURRENCY ONE");
    PlTrade k = fut("K1", kApr5, 4, 83.25);
    k.exchange = QString();
    trade(k, true);
    bill("K1", kApr5, {.stamp = 0.5}, true);
    o.exchange = "NFO";
    const PlSheet c = conf();
    EXPECT_EQ(line(c, 1), "Client:  K1   CURRENCY ONE");
    EXPECT_EQ(line(c, 3), "NFO|" + apr5 + "|NIFTY|" + exp + "|0|FX|B|4|83.25");
    EXPECT_EQ(total(c, "STT"), "0.00");
    EXPECT_EQ(total(c, "STAMP Duty"), "0.50");
}

TEST_P(Confirmation, NoRowsAndClientRange)
{
    o.confirmation = true;
    o.exchange = "FO";
    party("C1", "CLIENT ONE");
    trade(fut("C1", kApr5, 1, 10));
    bill("C1", kApr5, {});
    o.clientFrom = "C1";  // without a last client: none
    PlSheet s = conf();
    ASSERT_EQ(s.rowCount(), 12);
    EXPECT_EQ(line(s, 1), "");
    EXPECT_EQ(line(s, 2), "Client Net :|||||||0");
    EXPECT_EQ(line(s, 9), "TOTAL GST|0.00");
    EXPECT_EQ(line(s, 10), "");
    EXPECT_EQ(line(s, 11), "");
    o.clientTo = "C1";
    s = conf();
    EXPECT_EQ(line(s, 1), "Client:  C1   CLIENT ONE");
}

TAMVEX_ON_ENGINES(PlReport);
TAMVEX_ON_ENGINES(Confirmation);

}  // namespace
}  // namespace tamvex::test
