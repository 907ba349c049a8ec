// Order-wise and trade-wise minimum brokerage on both engines: the worked example of the
// order-wise rates, orders that net to nothing, trades without an order or a slab line, the
// flat brokerage per trade, the slab codes, the custodial trade table, a selective client,
// and two slab lines for one order refused with nothing changed.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "support/InsertRow.h"
#include "turnover/brokerage/minimum/MinimumBrokerage.h"

using namespace tamvex;
using namespace tamvex::test;
using namespace tamvex::brokerage;

namespace {

class MinimumBrokerageTest : public SessionDbTest {
protected:
    static QDate day() { return QDate(2024, 6, 10); }
    MinimumBrokerageOptions options(const QString& client = {}) const { return {"NN2024110", day(), client, "TRNMAST"}; }

    void trade(const char* table, const char* client, const QVariant& order, double qty, double rate, const QVariant& brokType = "DL",
               const QVariant& post = QVariant(), const char* centre = "I")
    {
        insertRow(db(), QStringLiteral("SYSADM.") + table,
                  {{"TRN_CLIENTCD", client}, {"TRN_SETTNO", "NN2024110"}, {"TRN_DATE", day()}, {"TRN_ORDNO", order},
                   {"TRN_QTY", qty}, {"TRN_BALQTY", qty}, {"TRN_MKTRATE", rate}, {"TRN_BROKTYPE", brokType},
                   {"TRN_CENTRE", centre}, {"POST100", post}, {"TRN_SLNO", qint64(++slno_)}});
    }
    void slab(const char* client, double minBrok, const QVariant& fixedPct, const char* flag, const char* type = "DL")
    {
        insertRow(db(), "SYSADM.SLABMAST", {{"SLB_CLIENTCD", client}, {"SLB_STN", "NN"}, {"SLB_BROKTYPE", type},
                                            {"SLB_MINBROK", minBrok}, {"SLB_FIXEDBRK", fixedPct}, {QString::fromLatin1(flag), "Y"},
                                            {"DATEFR", QDate(2024, 4, 1)}, {"DATETO", QDate(2025, 3, 31)}});
    }
    // BROKROUND, TRN_NETRATE, TRN_BROK and BROKRECAL of the trades in entry order, as text.
    QStringList priced(const char* table = "TRNMAST")
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT BROKROUND, TRN_NETRATE, TRN_BROK, BROKRECAL FROM SYSADM.%1 ORDER BY TRN_SLNO")
                                          .arg(QLatin1String(table)))) {
            const auto num = [&](int i, int dp) { return r.isNull(i) ? QStringLiteral("-") : QString::number(r.num(i), 'f', dp); };
            out << QStringLiteral("%1 %2 %3 %4").arg(num(0, 4), num(1, 4), num(2, 2), r.isNull(3) ? QStringLiteral("-") : r.text(3));
        }
        return out;
    }
    int slno_ = 0;
};

}  // namespace

TEST(MinimumBrokerageCodes, SlabStationCodes)
{
    struct Case {
        const char* sett;
        const char* company;
        const char* order;
        const char* shortCode;
    };
    const Case cases[] = {
        {"NG2024001", "ANY", "NN", "NN"},    {"BC2024001", "ANY", "BR", "BR"},    {"NP2024001", "XANTOR SEC", "NZ", "NN"},
        {"NP2024001", "VANDU LTD", "NZ", "NN"}, {"NP2024001", "ANY", "NN", "NN"}, {"NQ2024001", "ANY", "NA", "NA"},
        {"NU2024001", "ANY", "NW", "NU"},    {"BU2024001", "ANY", "BO", "BU"},    {"NN2024001", "ANY", "NN", "NN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orderSlabStationCode(c.sett, c.company), c.order) << c.sett << " " << c.company;
        EXPECT_EQ(shortSlabStationCode(c.sett), c.shortCode) << c.sett;
    }
}

TEST_P(MinimumBrokerageTest, OrderWiseTakesTheSmallerRateOfTheOrder)
{
    struct Case {
        double minBrok;
        QVariant pct;
        const char* perUnit;
        const char* broks[3];
    };
    const Case cases[] = {
        {25, 0.1, "0.0510", {"5.10", "10.20", "5.10"}},
        {25, 0.0, "0.0625", {"6.25", "12.50", "6.25"}},
        {25, QVariant(), "0.0625", {"6.25", "12.50", "6.25"}},
        {10, 0.1, "0.0250", {"2.50", "5.00", "2.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minBrok);
        db().exec("DELETE FROM SYSADM.TRNMAST");
        db().exec("DELETE FROM SYSADM.SLABMAST");
        trade("TRNMAST", "C1", "O1", 100, 50);
        trade("TRNMAST", "C1", "O1", 200, 51);
        trade("TRNMAST", "C1", "O1", 100, 52);
        slab("C1", c.minBrok, c.pct, "FLAG_ORDER");
        const MinimumBrokerageResult r = OB_Brok(s(), options());
        EXPECT_EQ(r.slabStationCode, "NN");
        EXPECT_EQ(r.workRows, 1);
        EXPECT_EQ(r.tradesUpdated, 3);
        const double v = QString::fromLatin1(c.perUnit).toDouble();
        EXPECT_EQ(priced(), (QStringList{QStringLiteral("%1 %2 %3 Y").arg(c.perUnit, QString::number(50 + v, 'f', 4), c.broks[0]),
                                         QStringLiteral("%1 %2 %3 Y").arg(c.perUnit, QString::number(51 + v, 'f', 4), c.broks[1]),
                                         QStringLiteral("%1 %2 %3 Y").arg(c.perUnit, QString::number(52 + v, 'f', 4), c.broks[2])}));
    }
}

TEST_P(MinimumBrokerageTest, OrdersThatNetToNothingOrHaveNoRowAreCompletedWithoutBrokerage)
{
    slab("C1", 25, 0.1, "FLAG_ORDER");
    trade("TRNMAST", "C1", "O2", 100, 40);                // an order that nets to 0: A = 0
    trade("TRNMAST", "C1", "O2", -100, 41);
    trade("TRNMAST", "C1", QVariant(), 10, 30);           // no order number
    trade("TRNMAST", "C1", "O3", 10, 30, QVariant());     // no brokerage type: its work row matches no trade
    trade("TRNMAST", "C1", "O4", 0, 30);                  // quantities of 0 only: no average rate
    trade("TRNMAST", "C1", "O5", 10, 30, "DL", "P1");     // posted: left alone
    trade("TRNMAST", "C1", "O6", 10, 30, "DL", QVariant(), "A");  // not institutional
    const MinimumBrokerageResult r = OB_Brok(s(), options());
    EXPECT_TRUE(r.conflictingClients.isEmpty());
    EXPECT_EQ(r.tradesUpdated, 5);
    EXPECT_EQ(priced(), (QStringList{"0.0000 40.0000 0.00 Y", "0.0000 41.0000 0.00 Y", "- 30.0000 - Y", "- 30.0000 - Y",
                                     "0.0000 30.0000 0.00 Y", "- - - -", "- - - -"}));
}

TEST_P(MinimumBrokerageTest, TradeWiseChargesTheSlabMinimumPerTrade)
{
    slab("C1", 20, 0.5, "FLAG_TRADE");
    slab("C2", 15, 0.5, "FLAG_ORDER");  // an order-wise line is no trade-wise one
    trade("TRNMAST", "C1", "O1", 5, 100);
    trade("TRNMAST", "C1", "O2", -5000, 100);
    trade("TRNMAST", "C1", "O3", 5, 100, "SD");
    trade("TRNMAST", "C2", "O4", 5, 100);
    const MinimumBrokerageResult r = TRADE_Brok(s(), options());
    EXPECT_EQ(r.workRows, 1);
    EXPECT_EQ(priced(), (QStringList{"0.0000 100.0000 20.00 Y", "0.0000 100.0000 20.00 Y", "0.0000 100.0000 - Y", "- - - -"}));
}

TEST_P(MinimumBrokerageTest, CustodialTradesArePricedFromTheOrdersOfTheTradeBook)
{
    slab("C1", 25, 0.0, "FLAG_ORDER");
    slab("C2", 25, 0.0, "FLAG_ORDER");
    trade("TRNMAST", "C1", "O1", 100, 50);
    trade("TRNMAST", "C2", "O9", 100, 50);
    trade("TRNMAST_CUST", "C1", "O1", 50, 60);
    trade("TRNMAST_CUST", "C2", "O9", 50, 60);
    MinimumBrokerageOptions o = options("C1");
    o.tradeTable = "TRNMAST_CUST";
    // Both order-wise operations on one connection, each with its own work table.
    EXPECT_EQ(OB_Brok_KAVRO(s(), o).tradesUpdated, 1);
    EXPECT_EQ(priced("TRNMAST_CUST"), (QStringList{"0.2500 60.2500 12.50 Y", "- - - -"}));
    EXPECT_EQ(OB_Brok(s(), o).tradesUpdated, 1);
    EXPECT_EQ(priced("TRNMAST"), (QStringList{"- - - -", "- - - -"}));
    o.tradeTable = "TRNMAST; DROP";
    EXPECT_THROW(OB_Brok(s(), o), DbError);
}

TEST_P(MinimumBrokerageTest, TwoSlabLinesForOneOrderChangeNothing)
{
    slab("C1", 25, 0.1, "FLAG_ORDER");
    slab("C1", 30, 0.1, "FLAG_ORDER");
    slab("C2", 20, 0.0, "FLAG_TRADE");
    slab("C2", 25, 0.0, "FLAG_TRADE");
    trade("TRNMAST", "C1", "O1", 100, 50);
    trade("TRNMAST", "C2", "O2", 100, 50);
    for (const auto& run : {OB_Brok, OB_Brok_KAVRO, TRADE_Brok}) {
        const MinimumBrokerageResult r = run(s(), options());
        EXPECT_EQ(r.tradesUpdated, 0);
        EXPECT_EQ(r.conflictingClients.size(), 1);
    }
    EXPECT_EQ(priced(), (QStringList{"- - - -", "- - - -"}));
}

TAMVEX_ON_ENGINES(MinimumBrokerageTest);
