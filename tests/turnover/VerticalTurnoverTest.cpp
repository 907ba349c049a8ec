// The vertical turnover report: cash classes and sides, the rows and clients it leaves out,
// derivative turnover prices, expiry-day closings and lots, the currency rows and the
// groupings.
#include "TurnoverFixture.h"
#include "core/screen/ScreenSupport.h"
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/VerticalTurnover.h"

namespace tamvex::test::turnovertest {
namespace {

using namespace turnover;

const QDate kDay(2024, 6, 10);

class VerticalTurnover : public TurnoverTest {
protected:
    TurnoverOptions options(const QString& segment = "Cash+FO", const QString& type = "Client Wise")
    {
        TurnoverOptions o;
        o.from = QDate(2024, 6, 1);
        o.to = QDate(2024, 6, 30);
        o.segment = segment;
        o.reportType = type;
        o.combine = false;
        o.companyName = s().gCompanyName;
        o.databases = loadTurnoverDatabases(s());
        return o;
    }
    // The rows keyed by their label cells joined with "|".
    std::map<QString, std::map<QString, QString>> run(const TurnoverOptions& o)
    {
        const TurnoverRowSet r = verticalTurnover(s(), o);
        int labels = 0;
        while (r.kinds[size_t(labels)] != TurnoverColumn::Number) ++labels;
        std::map<QString, std::map<QString, QString>> out;
        for (size_t i = 0; i < r.lines.size(); ++i) {
            QStringList key;
            for (int c = 0; c < labels; ++c) key << r.cell(i, c);
            auto& row = out[key.join("|")];
            for (int c = labels; c < int(r.headings.size()); ++c) row[r.headings[c]] = r.cell(i, c);
        }
        return out;
    }
    static double num(const std::map<QString, std::map<QString, QString>>& rows, const QString& key, const QString& col)
    {
        const auto it = rows.find(key);
        if (it == rows.end()) throw std::logic_error(("no row " + key).toStdString());
        return it->second.at(col).toDouble();
    }
};

TEST_P(VerticalTurnover, CashClassAndSide)
{
    struct Case {
        const char* code;
        QVariant newType, type;
        double qty;
        double job, delv, jb, js, db, ds, jobBrok, delvBrok;
    };
    const QVariant null;
    const Case cases[] = {
        {"D1", "DL", "NN", 10, 0, 1000, 0, 0, 1000, 0, 0, 1},     // NEWBROKTYPE decides
        {"D2", "NN", "DL", -10, 0, 1000, 0, 0, 0, 1000, 0, 1},    // else TRN_BROKTYPE
        {"D3", null, "DL", 10, 0, 1000, 0, 0, 1000, 0, 0, 1},
        {"J1", null, null, 10, 1000, 0, 1000, 0, 0, 0, 1, 0},     // no type: jobbing
        {"J2", "XX", "NN", -10, 1000, 0, 0, 1000, 0, 0, 1, 0},
        {"Z0", null, null, 0, 0, 0, 0, 0, 0, 0, 1, 0},            // no side
    };
    for (const Case& c : cases) {
        client(c.code);
        cash(c.code, kDay, c.qty, 100, {{"NEWBROKTYPE", c.newType}, {"TRN_BROKTYPE", c.type}});
    }
    const auto rows = run(options());
    for (const Case& c : cases) {
        const QString key = QStringLiteral("NSE|%1|NAME OF %1").arg(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_NEAR(num(rows, key, "Jobb Turn"), c.job, 0.005);
        EXPECT_NEAR(num(rows, key, "Delv Turn"), c.delv, 0.005);
        EXPECT_NEAR(num(rows, key, "J_B_TURN"), c.jb, 0.005);
        EXPECT_NEAR(num(rows, key, "J_S_TURN"), c.js, 0.005);
        EXPECT_NEAR(num(rows, key, "D_B_TURN"), c.db, 0.005);
        EXPECT_NEAR(num(rows, key, "D_S_TURN"), c.ds, 0.005);
        EXPECT_NEAR(num(rows, key, "Jobb_Brok"), c.jobBrok, 0.005);
        EXPECT_NEAR(num(rows, key, "Delv Brok"), c.delvBrok, 0.005);
        EXPECT_NEAR(num(rows, key, "Total Turnover"), c.job + c.delv, 0.005);
        EXPECT_NEAR(num(rows, key, "Total Brok"), c.jobBrok + c.delvBrok, 0.005);
    }
}

TEST_P(VerticalTurnover, CashRowsAndClientsLeftOut)
{
    // A station without an account code must not empty the report.
    insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"STN_NAME", "NSE"}, {"ACCODE", "NSEAC"}});
    insert("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"STN_NAME", "BSE"}});
    for (const char* c : {"A1", "NSEAC", "CNSE", "TM1", "NOBR"}) client(c);
    db().exec("UPDATE SYSADM.PARTYMST SET BRANCHIND = 'TMX' WHERE PAR_CODE = 'TM1'");
    db().exec("UPDATE SYSADM.PARTYMST SET BRANCHIND = 'HO', RMCODE = 'R1' WHERE PAR_CODE = 'A1'");
    cash("A1", kDay, 1, 100);
    cash("A1", kDay, 1, 200, {{"TRN_TRNTYPE", "Z"}});               // type Z: left out
    cash("A1", kDay, 1, 400, {{"TRN_TRNTYPE", QVariant()}});        // no type: left out
    cash("A1", kDay, 1, 800, {{"TRN_TRNTYPE", "Z"}}, "SYSADM.TRNMAST_CUST");  // custodial: counted
    cash("A1", kDay, 1, 1600, {{"TRN_DELVSETTNO", "NW2024100"}});
    cash("A1", kDay, 1, 3200, {{"TRN_DELVSETTNO", "NA2024100"}});
    cash("A1", QDate(2024, 7, 1), 1, 6400);                         // after the range
    cash("NSEAC", kDay, 1, 100);
    cash("CNSE", kDay, 1, 100);
    cash("TM1", kDay, 1, 100);
    cash("NOBR", kDay, 1, 100);
    TurnoverOptions o = options();
    auto rows = run(o);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_NEAR(num(rows, "NSE|A1|NAME OF A1", "Jobb Turn"), 100 + 800 + 1600 + 3200, 0.005);
    // "Ignore Settletype": each code as typed; a code longer than two letters matches nothing,
    // and an empty code does not empty the report.
    const std::pair<const char*, double> lists[] = {
        {"NN,NW", 3200}, {"NV,BC.......", 5700}, {"NN,,NW", 3200}, {"NWX", 5700}, {" ", 5700}};
    for (const auto& [list, want] : lists) {
        o.ignoreSettTypes = list;
        rows = run(o);
        EXPECT_NEAR(num(rows, "NSE|A1|NAME OF A1", "Jobb Turn"), want, 0.005) << list;
    }
    o.ignoreSettTypes.clear();
    o.withoutTm = true;
    rows = run(o);
    EXPECT_FALSE(rows.count("NSE|TM1|NAME OF TM1"));
    EXPECT_TRUE(rows.count("NSE|NOBR|NAME OF NOBR"));  // no branch counts as "HO"
    o.withoutTm = false;
    o.rmCode = "RM";  // the clients without one
    rows = run(o);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows.count("NSE|A1|NAME OF A1"));
    o.rmCode.clear();
    o.client = "A1' OR '1'='1";
    EXPECT_TRUE(run(o).empty());
    o.client.clear();
    o.branch = "HO";
    rows = run(o);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.count("NSE|A1|NAME OF A1"));
}

TEST_P(VerticalTurnover, CashLabelsBySettlement)
{
    client("A1");
    cash("A1", kDay, 1, 100, {{"TRN_DELVSETTNO", "BR2024100"}});
    cash("A1", kDay, 1, 200, {{"TRN_DELVSETTNO", "MN2024100"}});
    cash("A1", kDay, 1, 400, {{"TRN_DELVSETTNO", "XN2024100"}});
    cash("A1", kDay, 1, 800);
    TurnoverOptions o = options("Cash+FO", "Branch Wise");
    auto rows = run(o);
    EXPECT_NEAR(num(rows, "BSE|", "Jobb Turn"), 100, 0.005);
    EXPECT_NEAR(num(rows, "MCX-EQ|", "Jobb Turn"), 200, 0.005);
    EXPECT_NEAR(num(rows, "|", "Jobb Turn"), 400, 0.005);  // no label
    EXPECT_NEAR(num(rows, "NSE|", "Jobb Turn"), 800, 0.005);
    o.allExchange = true;
    rows = run(o);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(num(rows, "All|", "Jobb Turn"), 1500, 0.005);
}

TEST_P(VerticalTurnover, DerivativePriceClosingsAndLots)
{
    client("F1", {{"BRANCHIND", "B1"}});
    // An option bought 10 at a premium of 5 on a strike of 100.
    derivative("SYSADM.FOTRNMAST", "F1", kDay,
               {{"INSTRUMENT_TYPE", "OPTSTK"}, {"TRN_QTY", 10.0}, {"TRADEPRICE", 5.0}, {"STRIKEPRICE", 100.0},
                {"FO_UNIT", -2.0}, {"TRN_BROK", 3.0}});
    // A future sold; a brought-forward future; closings on and off the expiry day.
    derivative("SYSADM.FOTRNMAST", "F1", kDay, {{"TRN_QTY", -2.0}, {"FO_UNIT", 4.0}, {"TRN_BROK", 2.0}});
    derivative("SYSADM.FOTRNMAST", "F1", kDay, {{"TRADESTATUS", "BF"}, {"TRN_QTY", 50.0}});
    derivative("SYSADM.FOTRNMAST", "F1", kDay, {{"TRADESTATUS", "CL"}, {"EXPIRYDATE", QDate(2024, 6, 27)}, {"TRN_QTY", 70.0}});
    derivative("SYSADM.FOTRNMAST", "F1", QDate(2024, 6, 27),
               {{"TRADESTATUS", "CL"}, {"EXPIRYDATE", QDate(2024, 6, 27)}, {"INSTRUMENT_TYPE", "OPTIDX"},
                {"TRN_QTY", -1.0}, {"FO_UNIT", 1.0}, {"TRN_BROK", 4.0}});
    derivative("SYSADM.FOTRNMAST", "F1", kDay, {{"TRADESTATUS", QVariant()}, {"TRN_QTY", 90.0}});
    TurnoverOptions o = options("Cash+FO", "Branch Wise");
    auto rows = run(o);
    ASSERT_EQ(rows.size(), 1u);
    const QString key = "NFO|B1";
    EXPECT_NEAR(num(rows, key, "Opt Turn"), 1050 + 100, 0.005);
    EXPECT_NEAR(num(rows, key, "OPT_B_TURN"), 1050, 0.005);
    EXPECT_NEAR(num(rows, key, "OPT_S_TURN"), 100, 0.005);
    EXPECT_NEAR(num(rows, key, "Fut Turn"), 200, 0.005);
    EXPECT_NEAR(num(rows, key, "FUT_S_TURN"), 200, 0.005);
    EXPECT_NEAR(num(rows, key, "Opt Brok"), 3 + 4, 0.005);
    EXPECT_NEAR(num(rows, key, "Fut Brok"), 2, 0.005);
    EXPECT_NEAR(num(rows, key, "Option Lot"), 2 + 1, 0.005);  // futures carry no lots
    EXPECT_NEAR(num(rows, key, "Total Turnover"), 1350, 0.005);
    o.turnoverOn = "P";
    rows = run(o);
    EXPECT_NEAR(num(rows, key, "Opt Turn"), 50 + 100, 0.005);
    // Sorlen adds the strike only on exercised trades.
    o.turnoverOn = "S+P";
    o.companyName = "SORLEN CAPITAL";
    EXPECT_NEAR(num(run(o), key, "Opt Turn"), 150, 0.005);
    db().exec("UPDATE SYSADM.FOTRNMAST SET TRADESTATUS = 'EX' WHERE INSTRUMENT_TYPE = 'OPTSTK'");
    EXPECT_NEAR(num(run(o), key, "Opt Turn"), 1150, 0.005);
}

TEST_P(VerticalTurnover, DerivativeSegmentsAndAccountsLeftOut)
{
    client("F1", {{"BRANCHIND", "B1"}});
    db().exec("UPDATE SYSADM.PARA SET FOCMID = 'CM1'");
    insert("SYSADM.PARA_FIXES", {{"EXCHANGE", "BFO"}, {"FOCMID", "CM2"}});
    insert("SYSADM.PARA_FIXES", {{"EXCHANGE", "MFO"}});  // no code: must not empty the list's test
    derivative("SYSADM.FOTRNMAST", "F1", kDay, {{"EXCHANGE", "NFO"}, {"EXCH_NEW", "BFO"}});
    derivative("SYSADM.FOTRNMAST", "F1", kDay, {{"EXCHANGE", "NCOM"}, {"TRADEPRICE", 7.0}});
    derivative("SYSADM.FOTRNMAST", "GHOST", kDay, {{"TRADEPRICE", 9.0}});  // not in the client master
    derivative("SYSADM.FOTRNMAST", "CM1", kDay);
    derivative("SYSADM.FOTRNMAST", "CM2", kDay, {{"EXCHANGE", "BFO"}, {"TRN_BROK", 5.0}});
    derivative("SYSADM.FOCTRNMAST", "F1", kDay, {{"TRADEPRICE", 11.0}});
    derivative("SYSADM.FOTRNMAST_SUMM", "F1", kDay, {{"TRADEPRICE", 13.0}});
    TurnoverOptions o = options("Cash+FO", "Client Wise");
    o.allExchange = true;
    auto rows = run(o);
    EXPECT_NEAR(num(rows, "All|F1|NAME OF F1", "Fut Turn"), 100 + 7, 0.005);
    EXPECT_NEAR(num(rows, "All|GHOST|", "Fut Turn"), 9, 0.005);
    EXPECT_NEAR(num(rows, "NFO|F1|NAME OF F1", "Fut Turn"), 11, 0.005);  // custodial keeps its exchange
    EXPECT_FALSE(rows.count("All|CM1|"));
    // CM2 is a BFO clearing member: its turnover stays, its brokerage goes.
    EXPECT_NEAR(num(rows, "All|CM2|", "Fut Turn"), 100, 0.005);
    EXPECT_NEAR(num(rows, "All|CM2|", "Fut Brok"), 0, 0.005);
    o.summaryTable = true;
    rows = run(o);
    EXPECT_NEAR(num(rows, "All|F1|NAME OF F1", "Fut Turn"), 13, 0.005);
    EXPECT_NEAR(num(rows, "NFO|F1|NAME OF F1", "Fut Turn"), 11, 0.005);
    // A client filter drops the code missing from the master; RM "RM" keeps it.
    o.summaryTable = false;
    o.rmCode = "RM";
    EXPECT_TRUE(run(o).count("All|GHOST|"));
    o.rmCode.clear();
    o.branch = "B1";
    EXPECT_FALSE(run(o).count("All|GHOST|"));
}

TEST_P(VerticalTurnover, CurrencyRowsNeedTheLink)
{
    client("C1");
    cash("C1", kDay, 1, 100);
    try {
        run(options("All"));
        FAIL() << "currency rows without a link";
    } catch (const kit::Refusal& r) {
        EXPECT_TRUE(r.text().contains("\"NCUR\"")) << r.text().toStdString();
    }
    EXPECT_EQ(run(options("Cash+FO")).size(), 1u);
    linkCurrency();
    insert("CURR.CUPARA", {{"EXCHANGE", "NSE"}});  // no clearing member code
    insert("CURR.CUPARA", {{"EXCHANGE", "BSE"}, {"COMCMID", "CCM"}});
    client("K1", {{"BRANCHIND", "B1"}}, "CURR.CUPARTYMST");
    client("CCM", {}, "CURR.CUPARTYMST");
    const Values usd = {{"EXCHANGE", "NSE"}, {"SYMBOL", "USDINR"}, {"MULTIPLIER", 1000.0}, {"TRADEPRICE", 80.0}};
    derivative("CURR.CUTRNMAST", "K1", kDay, with(usd, {{"TRN_QTY", 2.0}, {"TRN_BROK", 5.0}}));
    derivative("CURR.CUTRNMAST", "K1", kDay,
               with(usd, {{"INSTRUMENT_TYPE", "OPTCUR"}, {"TRN_QTY", -2500.0}, {"TRADEPRICE", 0.5}, {"STRIKEPRICE", 80.0},
                          {"MULTIPLIER", 1.0}}));
    derivative("CURR.CUTRNMAST", "K1", kDay,
               with(usd, {{"INSTRUMENT_TYPE", "OPTCUR"}, {"SYMBOL", "AUDINR"}, {"TRADEPRICE", 1.0}, {"MULTIPLIER", 1.0}}));
    derivative("CURR.CUTRNMAST", "K1", kDay, with(usd, {{"TRADEPRICE", 0.0}}));        // no price: left out
    derivative("CURR.CUTRNMAST", "K1", kDay, with(usd, {{"TRADESTATUS", "CF"}}));      // carried forward
    derivative("CURR.CUTRNMAST", "CCM", kDay, usd);                                   // clearing member
    derivative("CURR.CUCTRNMAST", "K1", kDay, with(usd, {{"TRN_BROK", 7.0}}));         // custodial: no brokerage
    insert("CURR.CUST_CUCHARGES", {{"CLIENTCD", "K1"}, {"TRADE_DATE", kDay}, {"EXCHANGE", "NSE"},
                                   {"CONTNAME", "OPTCUR USDINR"}, {"TOTAL_BROK", 9.0}});
    const auto rows = run(options("Currency", "Client Wise"));
    ASSERT_EQ(rows.size(), 1u);
    const QString key = "NSE-SX|K1|NAME OF K1";
    EXPECT_NEAR(num(rows, key, "Fut Turn"), 160000 + 80000, 0.005);
    EXPECT_NEAR(num(rows, key, "Opt Turn"), 2500 * 80.5 + 1, 0.005);
    EXPECT_NEAR(num(rows, key, "OPT_S_TURN"), 2500 * 80.5, 0.005);
    EXPECT_NEAR(num(rows, key, "Fut Brok"), 5, 0.005);
    EXPECT_NEAR(num(rows, key, "Opt Brok"), 1 + 1 + 9, 0.005);
    EXPECT_NEAR(num(rows, key, "Option Lot"), 2.5, 0.005);  // AUDINR has no lot size
}

TEST_P(VerticalTurnover, GroupingsAndTheirHeadings)
{
    insert("SYSADM.BRANCHMST", {{"CODE", "B1"}, {"NAME", "ONE"}, {"REGIONCODE", "WEST"}});
    client("A1", {{"BRANCHIND", "B1"}, {"RMCODE", "R1"}});
    client("A2", {{"BRANCHIND", "B9"}});
    cash("A1", kDay, 1, 100);
    cash("A1", kDay.addDays(1), 1, 200, {{"TRN_DELVSETTNO", "BR2024100"}});
    cash("A2", kDay, 1, 400);
    derivative("SYSADM.FOTRNMAST", "A1", kDay);
    struct Case {
        const char* type;
        QStringList leading;
        std::vector<std::pair<QString, double>> totals;  // key -> Total Turnover
    };
    const Case cases[] = {
        {"Region Wise", {"Exchange", "Region Code"}, {{"NSE|WEST", 100}, {"NSE|RO", 400}, {"BSE|WEST", 200}, {"NFO|WEST", 100}}},
        {"Branch/RM Wise", {"Branch Code", "RM Code"}, {{"B1|R1", 400}, {"B9|RM", 400}}},
        {"Date Wise", {"Exchange", "Date"}, {{"NSE|10-06-2024", 500}, {"BSE|11-06-2024", 200}}},
        {"Branch/RM/Client Wise", {"Branch Code", "RM Code", "Client Code", "Name"}, {{"B1|R1|A1|NAME OF A1", 400}}},
        {"Client Date Wise", {"Exchange", "Client Code", "Name", "Date"}, {{"NFO|A1|NAME OF A1|10-06-2024", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TurnoverRowSet r = verticalTurnover(s(), options("Cash+FO", c.type));
        EXPECT_EQ(r.headings.mid(0, c.leading.size()), c.leading);
        EXPECT_EQ(r.headings.size(), c.leading.size() + 19);
        EXPECT_EQ(r.headings.last(), "OPT_S_TURN");
        const auto rows = run(options("Cash+FO", c.type));
        for (const auto& [key, total] : c.totals) EXPECT_NEAR(num(rows, key, "Total Turnover"), total, 0.005) << key.toStdString();
    }
    // Ordered by the grouping, a missing branch last.
    const TurnoverRowSet branches = verticalTurnover(s(), options("Cash+FO", "Branch/RM Wise"));
    ASSERT_EQ(branches.lines.size(), 2u);
    EXPECT_EQ(branches.cell(0, 0), "B1");
}

TAMVEX_ON_ENGINES(VerticalTurnover);

}  // namespace
}  // namespace tamvex::test::turnovertest
