// The shortage and variable-networth views of the final report, on both engines.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "daily_collateral/screens/ShortageViews.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::ReportRow;

class DailySideViews : public DailyDbTest {
protected:
    const QDate day = d("2024-06-03");
    void SetUp() override
    {
        DailyDbTest::SetUp();
        for (const char* t : {"ALLO_MRG", "ALLO_PEAKMRG"})
            ddl::createTable(db(), "SYSADM", t,
                             "WDATE DATE, CLIENTCD VARCHAR2(25), FO NUMBER, CM NUMBER, CD NUMBER, MCX NUMBER, NCDEX NUMBER,"
                             " ICEX NUMBER, NCOM NUMBER, BCOM NUMBER, SLB NUMBER");
        ensureTable(db(), "SYSADM", kEnDailyReportFinal);
    }
    void margin(const char* table, const char* client, const char* segment, double amount)
    {
        db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (WDATE, CLIENTCD, %2) VALUES (:D, :C, :A)").arg(table, segment),
                  {{"D", day}, {"C", client}, {"A", amount}});
    }
    // The view's rows as "col=value" texts, and its column names.
    QStringList view(SideView v, const QDate& to = {}, QStringList* columns = nullptr)
    {
        const ViewQuery q = sideViewQuery(s(), v, day, to.isValid() ? to : day);
        QStringList out;
        Result rs = s().db().query(q.sql, q.binds);
        const QStringList names = rs.columns();
        if (columns) *columns = names;
        while (rs.next()) {
            QStringList parts;
            for (int i = 0; i < rs.row().size(); ++i)
                parts << (names[i] == "WDATE" ? rs.row().date(i).toString("dd-MM") : rs.row().text(i));
            out << parts.join(' ');
        }
        out.sort();
        return out;
    }
};

TEST_P(DailySideViews, EndOfDayShortage)
{
    margin("ALLO_MRG", "C1", "FO", 1000);  // deposit 600: short 400
    finalRow(day, ReportRow("C1", "FO", {{10, 500.0}, {15, 100.0}, {13, 999.0}, {14, 999.0}, {20, 999.0}}));
    margin("ALLO_MRG", "C2", "FO", 1000);  // deposit 1000: not listed
    finalRow(day, ReportRow("C2", "FO", {{10, 1000.0}}));
    margin("ALLO_MRG", "C3", "CM", 250);  // no CM row: the whole margin short
    finalRow(day, ReportRow("C4", "CD", {{10, -50.0}}));  // no margin in the segment
    margin("ALLO_MRG", "C5", "FO", 300);  // short in FO, surplus in CM: FO only
    finalRow(day, ReportRow("C5", "CM", {{10, 900.0}}));
    margin("ALLO_MRG", "C6", "MCX", 100);  // an empty field is 0, the row still counts
    finalRow(day, ReportRow("C6", "MCX", {{10, 40.0}, {16, QVariant()}, {21, 20.0}}));
    QStringList columns;
    EXPECT_EQ(view(SideView::Shortage, {}, &columns),
              (QStringList{"C1 FO 1000 600 -400", "C3 CM 250 0 -250", "C5 FO 300 0 -300", "C6 MCX 100 60 -40"}));
    EXPECT_EQ(columns, (QStringList{"CLIENTCD", "EXCH", "TOTMGN", "DEPOSIT", "TOTMGNSHORT"}));
}

TEST_P(DailySideViews, PeakShortageCountsThePeakExcess)
{
    margin("ALLO_PEAKMRG", "C1", "FO", 200);
    finalRow(day, ReportRow("C1", "FO", {{10, 100.0}, {11, 50.0}, {12, 80.0}}));
    QStringList columns;
    EXPECT_EQ(view(SideView::PeakShortage, {}, &columns), (QStringList{"C1 FO 200 130 -70"}));
    EXPECT_EQ(columns, (QStringList{"CLIENTCD", "EXCH", "PMGN", "PDEPOSIT", "PMGNSHORT"}));
}

TEST_P(DailySideViews, VariableNetworthKeepsTheFiledPairing)
{
    ReportRow a("C1", "FO", {{22, 10.0}, {38, 5.0}, {23, 7.0}, {39, 0.0}, {24, 3.0}, {40, 2.0}});
    a.name = "CLIENT ONE";
    a.clpan = "PAN1";
    finalRow(day, a);
    ReportRow pro("PRO1", "CM", {{22, 1.0}, {24, QVariant()}, {40, 4.0}});
    pro.actype = "P";
    finalRow(d("2024-06-04"), pro);
    finalRow(d("2024-06-05"), ReportRow("LATER", "CM", {{22, 100.0}}));
    QStringList columns;
    EXPECT_EQ(view(SideView::VariableNetworth, d("2024-06-04"), &columns),
              (QStringList{"03-06 C1 CLIENT ONE PAN1 FO 15 7 5 27", "04-06 PRO1   CM 1 0 4 5"}));
    EXPECT_EQ(columns, (QStringList{"WDATE", "UCC_CODE", "PAR_NAME", "CLPAN", "EXCH", "CASH_RETAINED", "FDR_RETAINED",
                                    "BG_RETAINED", "TOTAL"}));
    EXPECT_EQ(view(SideView::VariableNetworthDateWise, d("2024-06-05")),
              (QStringList{"03-06 15 7 5 27", "04-06 1 0 4 5", "05-06 100 0 0 100"}));
    EXPECT_TRUE(view(SideView::VariableNetworth, d("2024-06-02")).isEmpty());
}

TAMVEX_ON_ENGINES(DailySideViews);
