// The NMASS calculation: client figures, the amount to report and its place on the segments,
// the clearing statements' rows it keeps in EN_NMASS; on both engines.
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/client_eod/calc/ClientEodCalc.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/client_eod/calc/NmassCalc.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

namespace {

NmassSegment seg(const char* name, qint64 cash, qint64 noncash, qint64 margin, qint64 cashSec = 0, qint64 optLoss = 0)
{
    NmassSegment s;
    s.segment = QString::fromLatin1(name);
    s.cash = cash;
    s.noncash = noncash;
    s.margin = margin;
    s.cashSec = cashSec;
    s.optLoss = optLoss;
    return s;
}

std::vector<qint64> placed(std::vector<NmassSegment> segments, qint64 colRep)
{
    placeColRep(segments, colRep);
    std::vector<qint64> out;
    for (const NmassSegment& s : segments) out.push_back(s.colRep);
    return out;
}

}  // namespace

TEST(NmassPlacement, ShortfallsStayOnTheHighestMarginsAndSurplusesSpreadFromTheSmallest)
{
    const struct {
        const char* what;
        std::vector<NmassSegment> segments;
        qint64 colRep;
        std::vector<qint64> expected;
    } cases[] = {
        // FO room 30 (130 - 100, cash 80), CM room 30: CM first, then FO takes what is left.
        {"worked example", {seg("FO", 80, 50, 100), seg("CM", 40, 0, 10)}, 60, {30, 30}},
        {"remainder equal to a room stops there", {seg("FO", 80, 50, 100), seg("CM", 40, 0, 10)}, 30, {0, 30}},
        {"rooms smaller than the amount", {seg("FO", 80, 50, 100), seg("CM", 40, 0, 10)}, 100, {30, 30}},
        {"two highest margins, surplus spread once", {seg("FO", 50, 0, 20), seg("CM", 50, 0, 20)}, 40, {30, 10}},
        {"shortfall on each highest margin", {seg("FO", 10, 0, 100), seg("CM", 10, 0, 100), seg("CD", 0, 0, 5)}, -180, {-180, -180, 0}},
        {"nothing to report", {seg("FO", 10, 0, 10), seg("CM", 5, 0, 0)}, 0, {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(placed(c.segments, c.colRep), c.expected) << c.what;
}

TEST(NmassPlacement, ClientFigures)
{
    const NmassClient worked = nmassClient({seg("FO", 80, 50, 100), seg("CM", 40, 0, 10)});
    EXPECT_EQ(worked.actualCash, 120);
    EXPECT_EQ(worked.netMargin, 60);
    EXPECT_EQ(worked.colRep, 60);
    EXPECT_EQ(nmassClient({seg("FO", 50, 20, 200)}).colRep, -130);
    // Cash all in the statements: no free cash, nothing to report.
    const NmassClient statementOnly = nmassClient({seg("CM", 100, 40, 0, 100)});
    EXPECT_EQ(statementOnly.actualCash, 0);
    EXPECT_EQ(statementOnly.netMargin, 140);
    EXPECT_EQ(statementOnly.colRep, 0);
    // Option loss beyond the cash: free cash 0, not negative.
    EXPECT_EQ(nmassClient({seg("FO", 50, 0, 0, 0, 80)}).actualCash, 0);
}

class NmassCalc : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        ensureNmassTables(s());
    }
    NmassCounts run(const QDate& date)
    {
        Transaction tx(s().db());
        RowReplace replace(s(), {QStringLiteral("Calc"), runDateText(date)});
        const NmassCounts n = NMASS_CALC(s(), replace, date);
        tx.commit();
        return n;
    }
    void nmass(const QDate& date, std::vector<QVariantList> rows)  // CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, FILENAME
    {
        for (QVariantList& r : rows) r.prepend(date);
        insert("SYSADM.EN_NMASS", {"WDATE", "CODE", "SEGMENT", "CASH", "NONCASH", "TOTAL_MARGIN", "FILENAME"}, rows);
    }
    void statement(const QDate& date, std::vector<QVariantList> rows)  // SEGMENT, CLIENT, CASH_VALUE, NONCASH_VALUE
    {
        for (QVariantList& r : rows) r.prepend(date);
        insert("SYSADM.EN_STOCKRPLG", {"WDATE", "SEGMENT", "CLIENT", "CASH_VALUE", "NONCASH_VALUE"}, rows);
    }
    // "CODE SEGMENT CASH NONCASH TOTAL_MARGIN CASH_SEC OPTLOSS ACTUAL COL_REP" per row, by code and segment.
    QStringList allo(const QDate& date)
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS, ACTUAL_CASH_ALLOCATED, COL_REP"
                                      " FROM SYSADM.EN_COLREP_ALLO WHERE WDATE = :D ORDER BY CODE, SEGMENT",
                                      {{"D", date}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << r.text(i);
            out << cells.join(' ');
        }
        return out;
    }
    QStringList colrep(const QDate& date)  // "CODE ACTUAL NETMARGIN COL_REP"
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT CODE, ACTUAL_CASH_ALLOCATED, NETMARGIN, COL_REP FROM SYSADM.EN_COLREP WHERE WDATE = :D ORDER BY CODE",
                                      {{"D", date}}))
            out << QStringLiteral("%1 %2 %3 %4").arg(r.text(0), r.text(1), r.text(2), r.text(3));
        return out;
    }
    const QDate day = d("2026-12-15"), prev = d("2026-12-14");
};

TEST_P(NmassCalc, ReportsEachClientAndPlacesItOnTheSegments)
{
    nmass(day, {{"X", "FO", 80, 50, 100, "n1.csv"},
                {"X", "CM", 40, 0, 10, "n1.csv"},
                {"Y", "FO", 50, 20, 200, "n1.csv"},
                {"Z", "CM", 500, 0, 100, "n1.csv"},
                {"X", "FO", 999, 0, 0, "old.csv"}});
    db().exec("UPDATE SYSADM.EN_NMASS SET WDATE = :P WHERE FILENAME = 'old.csv'", {{"P", prev}});
    // Z's option loss and additional margin count on FO, a segment it has no row of.
    insert("SYSADM.EN_OPTMTM", {"SEGMENT", "WDATE", "CODE", "VALUE"}, {{"NFO", day, "Z", 30.0}, {"CD", day, "Z", 20.0}});
    insert("SYSADM.EN_ASMOTM", {"WDATE", "CODE", "MARGIN", "SEGMENT"}, {{day, "Z", 70.0, "FO"}});
    const NmassCounts n = run(day);
    EXPECT_EQ(n.clients, 3);
    EXPECT_EQ(n.segmentRows, 5);
    EXPECT_EQ(colrep(day), (QStringList{"X 120 60 60", "Y 50 -130 -130", "Z 450 280 280"}));
    EXPECT_EQ(allo(day), (QStringList{"X CM 40 0 10 0 0 40 30", "X FO 80 50 100 0 0 80 30", "Y FO 50 20 200 0 0 50 -130",
                                      "Z CM 500 0 100 0 0 500 280", "Z FO 0 0 70 0 50 0 0"}));
    // A second run gives the same rows; another date's rows are not touched.
    run(day);
    EXPECT_EQ(colrep(day).size(), 3);
    EXPECT_EQ(allo(day).size(), 5);
    EXPECT_TRUE(colrep(prev).isEmpty());
}

TEST_P(NmassCalc, StatementRowsCompleteTheClearingFiguresAndFollowAReimport)
{
    nmass(day, {{"A", "CM", 200, 0, 50, "n1.csv"}});
    // A's CM is imported; A's FO and S's CM come from the statements (NSE is CM, NFO is FO).
    statement(day, {{"NSE", "A", 70.0, 10.0}, {"NFO", "A", 30.0, 0.0}, {"NSE", "S", 100.0, 40.0}, {"NSE-SX", "S", 0.0, 5.0}});
    EXPECT_EQ(run(day).statementRowsAdded, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_NMASS WHERE WDATE = :D", {{"D", day}}), 4);
    // S: all its cash is statement cash, so nothing is free and nothing is reported.
    EXPECT_EQ(colrep(day), (QStringList{"A 130 180 130", "S 0 145 0"}));
    EXPECT_EQ(allo(day), (QStringList{"A CM 200 0 50 70 0 130 130", "A FO 30 0 0 30 0 0 0", "S CD 0 5 0 0 0 0 0",
                                      "S CM 100 40 0 100 0 0 0"}));
    EXPECT_EQ(run(day).statementRowsAdded, 0);
    // A statement client unknown to the back office keeps the file's code, up to 25 characters.
    statement(day, {{"NSE", "FILECODE0123456789ABCDE", 10.0, 0.0}});
    EXPECT_EQ(run(day).statementRowsAdded, 1);
    db().exec("DELETE FROM SYSADM.EN_STOCKRPLG WHERE CLIENT = 'FILECODE0123456789ABCDE'");

    // A margin import sets S's CM margin on the statement row; then the statements are
    // imported again with new figures and S's CD gone: the row follows, its margin stays.
    db().exec("UPDATE SYSADM.EN_NMASS SET TOTAL_MARGIN = 60 WHERE CODE = 'S' AND SEGMENT = 'CM'");
    db().exec("DELETE FROM SYSADM.EN_STOCKRPLG WHERE CLIENT = 'S'");
    statement(day, {{"NSE", "S", 150.0, 40.0}});
    run(day);
    EXPECT_EQ(db().rows("SELECT SEGMENT, CASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE CODE = 'S'").size(), 1u);
    const Row s = *db().first("SELECT CASH, NONCASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE CODE = 'S'");
    EXPECT_DOUBLE_EQ(s.num(0), 150);
    EXPECT_DOUBLE_EQ(s.num(2), 60);
    EXPECT_EQ(colrep(day).last(), "S 0 130 0");
}

TEST_P(NmassCalc, AnEmptyDateWritesNothing)
{
    nmass(prev, {{"X", "FO", 80, 50, 100, "n1.csv"}});
    // Neither the clearing rows nor the statements of the date: the user is told which import fills them.
    EXPECT_FALSE(nmassCalcReady(s(), day));
    EXPECT_EQ(messages(), QStringList{"No data in EN_NMASS for 15-12-2026. Run \"NMASS files of MARGIN Import\" first."});
    statement(day, {{"NSE", "S", 1.0, 0.0}});
    EXPECT_TRUE(nmassCalcReady(s(), day));
    db().exec("DELETE FROM SYSADM.EN_STOCKRPLG");
    const NmassCounts n = run(day);
    EXPECT_EQ(n.clients, 0);
    EXPECT_EQ(n.segmentRows, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_COLREP"), 0);
}

// A second workstation's NMASS Calc waits while the first holds the date's EN_NMASS rows, then
// runs: the statement rows it adds and the reported figures stay one set.
TEST_P(NmassCalc, ASecondWorkstationWaitsForTheDateAndOneSetOfRowsStays)
{
    nmass(day, {{"A", "CM", 200, 0, 50, "n1.csv"}});
    statement(day, {{"NSE", "A", 70.0, 10.0}, {"NFO", "A", 30.0, 0.0}, {"NSE", "S", 100.0, 40.0}});
    ClientEodOptions o;
    o.date = day;
    o.nmass = true;
    EXPECT_EQ(runClientEodCalc(s(), o).nmassClients, 2);
    const QString nmassRows = "SELECT CODE, SEGMENT, CASH, NONCASH, FILENAME FROM SYSADM.EN_NMASS ORDER BY CODE, SEGMENT";
    const QStringList once = test::tableRows(db(), nmassRows), reported = colrep(day), placed = allo(day);
    ASSERT_EQ(once.size(), 3);
    auto other = workstation();
    {
        // This workstation is in the middle of the date's Calc.
        Transaction tx(s().db());
        RowReplace(s(), {QStringLiteral("Calc"), runDateText(day)}).lock(QStringLiteral("SYSADM.EN_NMASS"), dateKey(day));
        int done = 0;
        std::thread b([&] { done = runClientEodCalc(other->session, o).nmassClients > 0 ? 1 : -1; });
        QThread::msleep(1500);
        EXPECT_EQ(done, 0);
        tx.commit();
        b.join();
        EXPECT_EQ(done, 1);
    }
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("Calc", "15-12-2026"));
    EXPECT_EQ(test::tableRows(db(), nmassRows), once);
    EXPECT_EQ(colrep(day), reported);
    EXPECT_EQ(allo(day), placed);
}

TAMVEX_ON_ENGINES(NmassCalc);
