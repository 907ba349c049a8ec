// The horizontal turnover report: which column each trade and charge row feeds, the rows
// that feed none, the filters, the leading columns and the " Net : " row of each report type.
#include <gtest/gtest.h>

#include <functional>

#include "ChargesFixture.h"
#include "core/screen/ScreenSupport.h"
#include "platform/db/Db.h"
#include "platform/ui/ReportGrid.h"
#include "turnover/combined/HorizontalTurnover.h"
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/TurnoverGrid.h"

using namespace tamvex;
using namespace tamvex::turnover;

class HorizontalTurnover : public test::ChargesDbTest {
protected:
    // The one client's amounts that are not 0, by heading.
    std::map<QString, double> amounts()
    {
        const TurnoverRowSet rows = horizontalTurnover(s(), in);
        std::map<QString, double> out;
        if (rows.empty()) return out;
        EXPECT_EQ(rows.lines.size(), 1u);
        for (int i = turnoverLabelColumns(in.reportType); i < rows.headings.size(); ++i)
            if (const double v = rows.cell(0, i).toDouble(); v != 0) out[rows.headings[i]] = v;
        return out;
    }
};

TEST_P(HorizontalTurnover, EachSegmentFlagFeedsItsColumns)
{
    in.reportType = "Client Wise";
    in.turnoverOn = "P";
    using Amounts = std::map<QString, double>;
    struct Case {
        const char* what;
        std::function<void()> add;
        Amounts want;
    };
    const std::vector<Case> cases = {
        {"NSE jobbing", [&] { cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 10, 100, 5); },
         {{" NSE JOBB TURN ", 1000}, {" NSE JOBB BROK ", 5}, {"NSE_TOTAL_BROK", 5}, {"Total Turnover", 1000}, {"Total Brok", 5}}},
        {"NSE delivery, a sale", [&] { cash("SYSADM.TRNMAST", "C1", "NN24115", "DL", -4, 50, 2); },
         {{" NSE DELV TURN ", 200}, {" NSE DELV BROK ", 2}, {"NSE_TOTAL_BROK", 2}, {"Total Turnover", 200}, {"Total Brok", 2}}},
        {"BSE jobbing", [&] { cash("SYSADM.TRNMAST", "C1", "BG24115", "NN", 1, 10, 1); },
         {{" BSE JOBB TURN ", 10}, {" BSE JOBB BROK ", 1}, {"BSE_TOTAL_BROK", 1}, {"Total Turnover", 10}, {"Total Brok", 1}}},
        {"custodial cash is delivery", [&] { cash("SYSADM.TRNMAST_CUST", "C1", "BG24115", "NN", 2, 10, 1); },
         {{" BSE DELV TURN ", 20}, {" BSE DELV BROK ", 1}, {"BSE_TOTAL_BROK", 1}, {"Total Turnover", 20}, {"Total Brok", 1}}},
        {"F&O future, no exchange", [&] { deriv("SYSADM.FOTRNMAST", "C1", {}, "FUTIDX", 5, 20, 0, 3); },
         {{" NFO FUT TURN ", 100}, {" NFO FUT BROK ", 3}, {"NFO_TOTAL_BROK", 3}, {"Total Turnover", 100}, {"Total Brok", 3}}},
        {"F&O option with lots",
         [&] { deriv("SYSADM.FOTRNMAST", "C1", "NFO", "OPTSTK", -50, 2, 100, 4, "11", {{"FO_UNIT", -2}}); },
         {{" NFO OPT TURN ", 100}, {" NFO OPT BROK ", 4}, {"NFO_TOTAL_BROK", 4}, {" NFO OPT LOT ", 2},
          {"Total Turnover", 100}, {"Total Brok", 4}}},
        {"custodial F&O: turnover only", [&] { deriv("SYSADM.FOCTRNMAST", "C1", "NFO", "FUTSTK", 3, 10, 0, 9); },
         {{" NFO FUT TURN ", 30}, {"Total Turnover", 30}}},
        {"custodial F&O charges: futures brokerage",
         [&] { row("SYSADM.CUST_FOCHARGES", {{"CLIENTCD", "C1"}, {"TRADE_DATE", kDay}, {"CONTNAME", "OPTIDX"}, {"BROK", 7}}); },
         {{" NFO FUT BROK ", 7}, {"NFO_TOTAL_BROK", 7}, {"Total Brok", 7}}},
        {"NSE currency future, no multiplier",
         [&] { deriv("CURR.CUTRNMAST", "C1", "NSE", "FUTCUR", 2, 80, 0, 1, "11", {{"MULTIPLIER", 1000}}); },
         {{" NCUR FUT TURN ", 160}, {" NCUR FUT BROK ", 1}, {"NCUR_TOTAL_BROK", 1}, {"Total Turnover", 160}, {"Total Brok", 1}}},
        {"BSE currency option with lots", [&] { deriv("CURR.CUTRNMAST", "C1", "BSE", "OPTCUR", 10, 1, 0, 2, "11", {{"UNIT", 3}}); },
         {{" BCUR OPT TURN ", 10}, {" BCUR OPT BROK ", 2}, {"BCUR_TOTAL_BROK", 2}, {" BCUR OPT LOT ", 3},
          {"Total Turnover", 10}, {"Total Brok", 2}}},
        {"MCX currency future", [&] { deriv("CURR.CUTRNMAST", "C1", "MCX", "FUTCUR", 1, 70, 0, 1); },
         {{" MCUR FUT TURN ", 70}, {" MCUR FUT BROK ", 1}, {"MCUR_TOTAL_BROK", 1}, {"Total Turnover", 70}, {"Total Brok", 1}}},
        {"BCOM future", [&] { deriv("CURR.CUTRNMAST", "C1", "BCOM", "FUTCOM", 1, 50, 0, 2); },
         {{" BSECOM FUT TURN ", 50}, {" BSECOM FUT BROK ", 2}, {"Total Turnover", 50}, {"Total Brok", 2}}},
        {"custodial currency trade: turnover only", [&] { deriv("CURR.CUCTRNMAST", "C1", "NSE", "OPTCUR", 4, 5, 0, 3); },
         {{" NCUR OPT TURN ", 20}, {"Total Turnover", 20}}},
        {"custodial currency charges",
         [&] { row("CURR.CUST_CUCHARGES", {{"CLIENTCD", "C1"}, {"TRADE_DATE", kDay}, {"EXCHANGE", "MCX"}, {"CONTNAME", "OPTCUR"}, {"BROK", 6}}); },
         {{" MCUR OPT BROK ", 6}, {"MCUR_TOTAL_BROK", 6}, {"Total Brok", 6}}},
        // Rows that feed no column, or that the report leaves out.
        {"BSE F&O", [&] { deriv("SYSADM.FOTRNMAST", "C1", "BFO", "FUTIDX", 1, 10, 0, 1); }, {}},
        {"currency without exchange", [&] { deriv("CURR.CUTRNMAST", "C1", {}, "FUTCUR", 1, 10, 0, 1); }, {}},
        {"NZ settlement", [&] { cash("SYSADM.TRNMAST", "C1", "NZ24115", "NN", 1, 10, 1); }, {}},
        {"same-day brokerage type", [&] { cash("SYSADM.TRNMAST", "C1", "NN24115", "SD", 1, 10, 1); }, {}},
        {"carried forward", [&] { deriv("SYSADM.FOTRNMAST", "C1", "NFO", "FUTIDX", 1, 10, 0, 1, "CF"); }, {}},
        {"closed currency", [&] { deriv("CURR.CUTRNMAST", "C1", "NSE", "FUTCUR", 1, 10, 0, 1, "CL"); }, {}},
    };
    for (const Case& c : cases) {
        Transaction tx(s().db());
        c.add();
        EXPECT_EQ(amounts(), c.want) << c.what;
    }
}

TEST_P(HorizontalTurnover, LeavesOutStationClearingAndPoolAccountsButNotForANullCode)
{
    in.reportType = "Date Wise";
    in.turnoverOn = "P";
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 1, 100, 0);
    cash("SYSADM.TRNMAST", "NSEOWN", "NN24115", "NN", 1, 1000, 0);  // the NSE station's account
    deriv("SYSADM.FOTRNMAST", "FOCM", "NFO", "FUTIDX", 1, 1000, 0, 0);   // the F&O clearing member
    deriv("CURR.CUTRNMAST", "CUCM", "NSE", "FUTCUR", 1, 1000, 0, 0);     // a currency clearing member
    deriv("CURR.CUTRNMAST", "C2", "BSE", "FUTCUR", 1, 10, 0, 0);         // BSE's clearing member is NULL
    cash("SYSADM.TRNMAST_CUST", "CNSE", "NN24115", "NN", 1, 1000, 0);
    deriv("SYSADM.FOCTRNMAST", "CGCM", "NFO", "FUTIDX", 1, 1000, 0, 0);
    const TurnoverRowSet rows = horizontalTurnover(s(), in);
    ASSERT_EQ(rows.lines.size(), 1u);
    EXPECT_EQ(cell(rows, 0, " NSE JOBB TURN ").toDouble(), 100);
    EXPECT_EQ(cell(rows, 0, " BCUR FUT TURN ").toDouble(), 10);
    EXPECT_EQ(cell(rows, 0, "Total Turnover").toDouble(), 110);
}

TEST_P(HorizontalTurnover, TurnoverPriceAndSummaryTable)
{
    in.reportType = "Client Wise";
    deriv("SYSADM.FOTRNMAST", "C1", "NFO", "OPTSTK", 2, 5, 100, 0, "11");
    deriv("SYSADM.FOTRNMAST", "C1", "NFO", "OPTSTK", 1, 5, 100, 0, "EX");
    deriv("SYSADM.FOTRNMAST_SUMM", "C1", "NFO", "OPTSTK", 1, 7, 0, 0);
    struct Case {
        const char* company;
        const char* on;
        bool summary;
        double want;
    };
    for (const Case& c : {Case{"DEMO", "S+P", false, 315}, Case{"DEMO", "P", false, 15},
                          Case{"SORLEN CAPITAL", "S+P", false, 115}, Case{"DEMO", "P", true, 7}}) {
        in.companyName = c.company;
        in.turnoverOn = c.on;
        in.summaryTable = c.summary;
        EXPECT_EQ(cell(horizontalTurnover(s(), in), 0, " NFO OPT TURN ").toDouble(), c.want) << c.company << " " << c.on;
    }
}

TEST_P(HorizontalTurnover, ClientBranchAndRmBoxes)
{
    in.reportType = "Client Wise";
    in.turnoverOn = "P";
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 1, 10, 0);
    cash("SYSADM.TRNMAST", "C2", "NN24115", "NN", 1, 20, 0);
    cash("SYSADM.TRNMAST", "C3", "NN24115", "NN", 1, 30, 0);
    deriv("SYSADM.FOCTRNMAST", "ZZ9", "NFO", "FUTIDX", 1, 40, 0, 0);  // not in the client master
    auto codes = [&] {
        QStringList out;
        const TurnoverRowSet rows = horizontalTurnover(s(), in);
        for (size_t r = 0; r < rows.lines.size(); ++r) out << rows.cell(r, 0);
        return out;
    };
    EXPECT_EQ(codes(), QStringList({"C1", "C2", "C3", "ZZ9"}));
    in.rmCode = "RM";
    EXPECT_EQ(codes(), QStringList({"C2"}));  // the clients without a manager
    in.rmCode.clear();
    in.branch = "BR1";
    EXPECT_EQ(codes(), QStringList({"C1"}));
    in.branch.clear();
    in.client = "C3";
    EXPECT_EQ(codes(), QStringList({"C3"}));
    in.client = "ZZ9";
    EXPECT_TRUE(codes().isEmpty());
}

TEST_P(HorizontalTurnover, LeadingColumnsAndTheNetRowOfEachReportType)
{
    in.turnoverOn = "P";
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 1, 10, 1);
    cash("SYSADM.TRNMAST", "C3", "NN24115", "DL", 2, 10, 2);
    deriv("SYSADM.FOTRNMAST", "C2", "NFO", "OPTSTK", 1, 5, 0, 0, "11", {{"FO_UNIT", 4}});
    struct Case {
        const char* type;
        QStringList leading;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"Client Wise", {"Client Code", "Name"}, 3},
        {"Client Date Wise", {"Client Code", "Name", "Date"}, 3},
        {"Branch Wise", {"Branch Code", "Branch Name"}, 3},
        {"Branch Date Wise", {"Branch Code", "Branch Name", "Date"}, 3},
        {"Date Wise", {"Date"}, 1},
        {"RM Wise", {"RM Code"}, 2},
        {"Region Wise", {"Region Code"}, 2},
        {"Region Branch Wise", {"Region Code", "Branch Code"}, 3},
        {"Branch/RM Wise", {"Branch Code", "Branch Name", "RM Code"}, 3},
        {"Branch/RM/Client Wise", {"Branch Code", "Branch Name", "RM Code", "Client Code", "Name"}, 3},
    };
    const QStringList amounts = horizontalAmountHeadings();
    ASSERT_EQ(amounts.size(), 38);
    for (const Case& c : cases) {
        in.reportType = c.type;
        const TurnoverRowSet rows = horizontalTurnover(s(), in);
        EXPECT_EQ(rows.headings, c.leading + amounts) << c.type;
        EXPECT_EQ(turnoverLabelColumns(c.type), c.leading.size()) << c.type;
        EXPECT_EQ(rows.lines.size(), c.rows) << c.type;
        EXPECT_TRUE(rows.netRow);
        // The grid's " Net : " row: the label columns empty, every report column summed.
        ReportGrid grid;
        fillTurnoverGrid(grid, turnoverTitles(in), rows, turnoverLabelColumns(c.type));
        const int net = grid.rows() - 1, labels = int(c.leading.size());
        ASSERT_EQ(net, 4 + int(c.rows) + 1) << c.type;
        EXPECT_EQ(grid.cellText(net, 1), " Net : ") << c.type;
        for (int col = 2; col <= labels; ++col) EXPECT_EQ(grid.cellText(net, col), "") << c.type << col;
        auto at = [&](const char* h) { return grid.cellText(net, labels + 1 + int(amounts.indexOf(h))).toDouble(); };
        EXPECT_EQ(at(" NSE JOBB TURN "), 10) << c.type;
        EXPECT_EQ(at(" NSE DELV TURN "), 20) << c.type;
        EXPECT_EQ(at(" NFO OPT LOT "), 4) << c.type;
        EXPECT_EQ(at("Total Turnover"), 35) << c.type;
        EXPECT_EQ(at("Total Brok"), 3) << c.type;
    }
    in.reportType = "Date Wise";
    EXPECT_EQ(horizontalTurnover(s(), in).cell(0, 0), "14-06-2024");
    in.reportType = "Branch Wise";  // C3 has no branch: one row with empty code and name, last
    const TurnoverRowSet byBranch = horizontalTurnover(s(), in);
    ASSERT_EQ(byBranch.lines.size(), 3u);
    EXPECT_EQ(byBranch.cell(0, 1), "Andheri");
    EXPECT_EQ(byBranch.cell(2, 0), "");
}

TEST_P(HorizontalTurnover, RefusesWithoutTheCurrencyLinkNamingIt)
{
    in.reportType = "Client Wise";
    in.databases.clear();
    try {
        horizontalTurnover(s(), in);
        ADD_FAILURE() << "ran without the currency link";
    } catch (const kit::Refusal& r) {
        EXPECT_TRUE(r.text().contains("\"NCUR\"")) << r.text().toStdString();
    }
}

TAMVEX_ON_ENGINES(HorizontalTurnover);
