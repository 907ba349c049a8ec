// "Show" and "E&xport " of the client end of day: CLIENT_COLL and EN_COLREP_FINAL rebuilt from
// the Calc's tables, the views, the SA file (golden) and the workbook; on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "daily_collateral/client_eod/results/ResultViews.h"
#include "platform/io/WorkbookReader.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::goldenPath;

class EodResultViews : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        for (const OwnTable* t : {&allocationCollMrg(), &allocationCollMrg1(), &allocationCollPro(), &allocationCollPro1(), &kCollMargin,
                                  &kMarginClmg02, &kEnCollNetbal, &kEnSa, &kEnColrepAllo, &kUccCode})
            ensureTable(s(), *t);
        insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "CPCODE"}, {{"A", "UCCA", ""}, {"B", "", "CP1"}, {"PRO1", "", ""}});
    }
    ResultViewOptions options() const
    {
        ResultViewOptions o;
        o.date = day;
        o.previousBill = prev;
        return o;
    }
    QStringList view(const EodQuery& q, int columns)
    {
        QStringList out;
        for (const Row& r : s().db().rows(q.sql, q.binds)) {
            QStringList cells;
            for (int i = 0; i < columns && i < r.size(); ++i) cells << r.text(i);
            out << cells.join(' ');
        }
        return out;
    }
    void allocationRows()
    {
        insert("SYSADM.ALLOCATION_COLL_MRG", {"WDATE", "CLIENTCD", "FO_A", "CM_A", "NFO_D", "CM_D", "CLR_BAL", "DEPO"},
               {{day, "A", 100.0, 50.0, 100.0, 80.0, 500.0, 400.0}, {prev, "A", 9.0, 9.0, 0.0, 0.0, 0.0, 0.0}});
        insert("SYSADM.ALLOCATION_COLL_MRG_1", {"WDATE", "CLIENTCD", "CM_A", "DEPO_REM", "SHORTNM"},
               {{day, "A", 20.0, 30.0, "UA"}, {day, "B", 0.0, 0.0, "UB"}});
        insert("SYSADM.COLL_MARGIN", {"WDATE", "CODE", "SEGMENT", "CASH"},
               {{day, "A", "FO", 70.0}, {day, "C", "CM", 90.0}, {day, "D", "XYZ", 5.0}, {day, QVariant(), "CM", 1.0}});
        insert("SYSADM.ALLOCATION_COLL_PRO", {"WDATE", "CLIENTCD", "FO_A", "NFO_D"}, {{day, "PRO1", 300.0, 250.0}});
        insert("SYSADM.ALLOCATION_COLL_PRO_1", {"WDATE", "CLIENTCD", "FO_A"}, {{day, "PRO1", 10.5}});
        insert("SYSADM.MARGIN_CLMG02", {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MINIMRG", "ADLMRG", "NET_QTY"},
               {{prev, "10", "A", "15", "5", 10.0}, {prev, "10", "A", "99", "", 0.0}});
    }
    // CODE FO CM CLR_BAL DEPO FO_NET CM_NET FO_CASH CM_CASH
    QStringList clientColl()
    {
        return view({"SELECT CODE, FO, CM, CLR_BAL, DEPO, FO_NET, CM_NET, FO_CASH, CM_CASH FROM SYSADM.CLIENT_COLL WHERE WDATE = :D ORDER BY CODE",
                     {{"D", day}}},
                    9);
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing) ") + path.toUtf8();
    }
    const QDate day = d("2026-12-05"), prev = d("2026-12-04");
};

TEST_P(EodResultViews, ShowRebuildsClientCollFromTheCalcAndTheClearingCash)
{
    allocationRows();
    const EodQuery q = showdata_p(s(), options());
    const QStringList expected{"A 100 70 500 400 0 -10 70 0", "B 0 0 0 0 0 0 0 0", "C 0 0 0 0 0 0 0 90", "D 0 0 0 0 0 0 0 0",
                               "PRO1 310.5 0 0 0 60.5 0 0 0"};
    EXPECT_EQ(clientColl(), expected);
    EXPECT_EQ(view(q, 2).size(), 5);  // the grid shows CLIENT_COLL of the date
    // Again: the same rows, not doubled. With BOD the previous bill date's margin joins CM.
    showdata_p(s(), options());
    EXPECT_EQ(clientColl(), expected);
    ResultViewOptions bod = options();
    bod.bod = true;
    showdata_p(s(), bod);
    EXPECT_EQ(clientColl().first(), "A 100 90 500 400 0 10 70 0");
    bod.previousBill = QDate();  // an empty previous bill date gives no margin rows
    showdata_p(s(), bod);
    EXPECT_EQ(clientColl().first(), "A 100 70 500 400 0 -10 70 0");
}

// Show leaves PostgreSQL's planner knowing CLIENT_COLL's rows (the listing and Exp read
// them next), the same rows on both engines.
TEST_P(EodResultViews, ShowGivesThePlannerTheDatesRows)
{
    allocationRows();
    showdata_p(s(), options());
    EXPECT_EQ(clientColl().size(), 5);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(db().scalar("SELECT reltuples FROM pg_class WHERE oid = to_regclass('sysadm.client_coll')").toDouble(), 5);
    }
}

TEST_P(EodResultViews, NmassShowCapsTheReportedCashAndMarksTheChange)
{
    insert("SYSADM.EN_COLREP_ALLO", {"WDATE", "CODE", "SEGMENT", "CASH", "NONCASH", "TOTAL_MARGIN", "ACTUAL_CASH_ALLOCATED", "COL_REP"},
           {{day, "UCCA", "FO", 300000.0, 400000.0, 500000.0, 300000.0, 500000.0},
            {day, "UCCA", "CM", 10.0, 0.0, 0.0, 10.0, -100000.0},
            {day, "UCCA", "CD", 0.0, 0.0, 0.0, 0.0, 0.0},
            {day, "B", "FO", 10.0, 0.0, 0.0, 10.0, 5.0},      // a CP client
            {day, "X", "FO", 10.0, 0.0, 0.0, 10.0, 5.0},      // no account
            {day, "PRO1", "FO", 10.0, 0.0, 0.0, 10.0, 5.0}});
    ResultViewOptions o = options();
    o.nmass = true;
    // CODE SEGMENT COL_REP UD_VALUE UD
    const EodQuery q = showdata_p(s(), o);
    const QStringList rows = view({"SELECT CODE, SEGMENT, COL_REP, UD_VALUE, UD FROM SYSADM.EN_COLREP_FINAL WHERE WDATE = :D ORDER BY CODE, SEGMENT",
                                   {{"D", day}}},
                                  5);
    EXPECT_EQ(rows, (QStringList{"PRO1 FO 5 5 D", "UCCA CD 0 0 NA", "UCCA CM -100000 100010 U", "UCCA FO 200000 100000 D"}));
    EXPECT_EQ(view(q, 1).size(), 4);
    showdata_p(s(), o);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_COLREP_FINAL"), 4);
}

TEST_P(EodResultViews, ShortageAndBalanceViewsOfTheNetBalances)
{
    insert("SYSADM.EN_COLL_NETBAL", {"WDATE", "CODE", "MARGIN", "RPLG", "BAL", "TOTAL", "MARGIN_SHORTAGE"},
           {{day, "A", 80000.0, 0.0, 50000.0, 50000.0, -30000.0}, {day, "B", 10.0, 0.0, 15.0, 15.0, 5.0}});
    ResultViewOptions o = options();
    o.shortage = o.balance = true;  // the shortage view wins
    EXPECT_EQ(view(showdata_p(s(), o), 6), QStringList{"2026-12-05 A 80000 0 50000 -30000"});
    o.shortage = false;
    const EodQuery balance = showEodView(s(), o);
    EXPECT_EQ(view(balance, 2), (QStringList{"2026-12-05 A", "2026-12-05 B"}));
    EXPECT_EQ(s().db().query(balance.sql, balance.binds).columns().mid(4, 5),
              (QStringList{"FINBAL", "EPI", "PLG_RPLG", "CUSA", "TOT_BAL"}));
}

TEST_P(EodResultViews, SaViewSetsEarlyPayInAgainstTheShortAllocation)
{
    insert("SYSADM.EN_SA", {"WDATE", "SN_NO", "CODE", "MIN_MRG", "TOTAL_CASH", "TOTOAL_NONCASH", "TOT_VAL", "SHORT_ALLO", "SEGMENT"},
           {{day, "1", "UCCA", 1000.0, 2000.5, 0.0, 2000.5, 50000.0, "CM"},
            {day, "2", "NOEPI", 1.0, 1.0, 1.0, 1.0, 100.0, "CM"},
            {day, "3", "CLIENTCODE1234567", 0.0, 0.0, 0.0, 0.0, 500.0, "FO"},
            {prev, "1", "UCCA", 1.0, 1.0, 1.0, 1.0, 1.0, "CM"}});
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CREDIT", "DEBIT"},
           {{"E-UCCA", prev, 50000.0, 0.0},
            {"E-UCCA", day, 20000.0, 0.0},
            {"E-UCCA", day.addDays(1), 999999.0, 0.0},
            {"E-CLIENTCODE1234567", day, 300.0, 0.0},
            {"UCCA", day, 5000.0, 0.0}});
    ResultViewOptions o = options();
    o.saFile = true;
    EXPECT_EQ(view(showEodView(s(), o), 12),
              (QStringList{"05-DEC-26 1 UCCA 1000 2000.5 0  2000.5 50000 50000 02 ", "05-DEC-26 3 CLIENTCODE1234567 0 0 0  0 500 300 02 "}));
    const std::optional<QString> path = exportEodView(s(), o, s().programFolder());
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), QStringLiteral("C_SA_TM_05122026_01.csv"));
    EXPECT_EQ(bytes(*path), bytes(goldenPath("daily_collateral", "C_SA_TM_05122026_01.csv")));
}

TEST_P(EodResultViews, FundViewListsUndistributedDepositsPerActiveRegistration)
{
    allocationRows();
    insert("SYSADM.UCC_CODE", {"CODE", "EXCH", "SEG", "TDATE", "ACTIVE"},
           {{"UA", "NSE", "CM", day, "Y"}, {"UA", "NSE", "FO", day, "Y"}, {"UA", "NSE", "CD", day, "N"}, {"UA", "BSE", "CM", day, QVariant()},
            {"UA", "NSE", "SLB", prev, "Y"}, {"UB", "NSE", "CM", day, "Y"}});
    ResultViewOptions o = options();
    o.notFund = true;
    EXPECT_EQ(view(showEodView(s(), o), 5), (QStringList{"UA 2026-12-05 30 NSE CM", "UA 2026-12-05 30 NSE FO"}));
}

TEST_P(EodResultViews, ExportWritesTheViewAsAWorkbookAndNothingForAnEmptyDate)
{
    allocationRows();
    showdata_p(s(), options());
    const std::optional<QString> path = exportEodView(s(), options(), s().programFolder());
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), QStringLiteral("Margin_05122026.xlsx"));
    const SheetCells sheet = WorkbookReader(*path).sheet();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("WDATE"));
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("FO"));
    EXPECT_EQ(sheet.text(2, 2), QStringLiteral("A"));
    EXPECT_EQ(sheet.text(2, 3), QStringLiteral("100"));
    EXPECT_EQ(sheet.rowCount(), 6);

    QFile::remove(*path);
    ResultViewOptions empty = options();
    empty.date = day.addDays(3);
    showEodView(s(), empty);
    EXPECT_FALSE(exportEodView(s(), empty, s().programFolder()));
    empty.saFile = true;
    EXPECT_FALSE(exportEodView(s(), empty, s().programFolder()));
    EXPECT_EQ(ui().messageTexts(), (QStringList{"No data found for the client collateral of 08-12-2026",
                                                "No data to export for the client collateral of 08-12-2026",
                                                "No data to export for the SA file of 08-12-2026"}));
    EXPECT_TRUE(QDir(s().programFolder()).entryList(QDir::Files).isEmpty());
}

TAMVEX_ON_ENGINES(EodResultViews);
