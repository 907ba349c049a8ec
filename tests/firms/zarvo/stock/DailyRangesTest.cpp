// The two day-by-day runs of the stock screens: the risk view's RISK_DATA and the pledged-stock
// snapshot's STOCKLIST_ZRV, each day valued at its own rate date, a range's rows replaced.
#include "core/SessionFixture.h"
#include "firms/zarvo/stock/PledgeLedger.h"
#include "firms/zarvo/stock/RiskView.h"
#include "firms/zarvo/stock/StockList.h"
#include "platform/db/numbers/NumberText.h"
#include "support/Printers.h"

namespace tamvex::test::daily_ranges {
namespace {

using pledge::addApproval;
using pledge::addLedger;
using pledge::addRate;
using pledge::addScrip;
using pledge::Ledger;
using zarvo::stock::Listing;

QDate june(int d) { return QDate(2024, 6, d); }

QStringList rowsOf(Db& db, const Listing& l)
{
    QStringList out;
    for (const Row& r : db.rows(l.sql, l.binds)) {
        QStringList f;
        for (int i = 0; i < r.size(); ++i) {
            const QVariant& v = r.value(i);
            if (r.isNull(i)) f << QStringLiteral("-");
            else if (i == 0) f << QString::number(r.date(i).day());
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                f << plainNumberText(r.num(i));
            else f << r.text(i);
        }
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

class DailyRanges : public SessionDbTest {};

TEST_P(DailyRanges, RiskViewValuesEachDayAtTheWorkingDayBefore)
{
    Db& d = db();
    addScrip(d, "S1", "Alpha", "INE001");
    addScrip(d, "S2", "Beta", "INE002");
    addRate(d, "S1", june(13), 100, 99, 0, 20);  // RATE_VAR_NEW 0: RATE_VAR_NOELM
    addRate(d, "S1", june(14), 200, 99, 25, 5);
    ensureTable(s().db(), "SYSADM", zarvo::stock::kRiskData);
    zarvo::stock::runRisk(s(), "01-01-2024", "31-12-2023");  // creates the approval table, runs no day
    addApproval(d, "SYSADM.STOCKAPPROVED", "FO", "INE001", "CASH", "Y", june(1), june(30));
    addApproval(d, "SYSADM.STOCKAPPROVED", "CD", "INE002", "NONCASH", "Y", june(1), june(30));
    addLedger(d, {"M", "C1", "S1", "INE001", june(10), 10, 0, "FO", "T1", "TM1"});
    addLedger(d, {"M", "C1", "S1", "INE001", june(15), 5, 0, "FO", "T1", "TM1"});  // a Saturday
    addLedger(d, {"M", "C1", "S1", "INE001", june(1), 2, 0, "AL", "TM1", "TM1"});   // own: "P"
    addLedger(d, {"M", "C1", "S2", "INE002", june(1), 3, 0, "Currency Derivatives"});  // no rate: 0, row stays
    addLedger(d, {"M", "MPLEDGE", "S1", "INE001", june(1), 100, 0});
    addLedger(d, {"M", "C2", "S9", "INE009", june(1), 4, 0});            // not in the scrip master
    addLedger(d, {"M", "C3", "S1", "INE001", june(1), 1, 0, "CM"});      // approved for FO only
    addLedger(d, {"M", "C4", "S1", "INE001", june(1), 6, 6});            // released
    insertRow(d, "SYSADM.RISK_DATA", {{"DT", june(20)}, {"CODE", "OLD"}, {"CASH", 1}});  // outside the range

    const zarvo::stock::RiskRun run = zarvo::stock::runRisk(s(), "14-06-2024", "16-06-2024");
    EXPECT_EQ(run.days, 3);
    EXPECT_EQ(run.lastRateDate, QStringLiteral("14-06-2024"));
    const QStringList day14{"14 C1 C CD 0 0 0", "14 C1 C FO 200 0 0", "14 C1 P FO 40 0 0", "14 C3 C CM 0 0 20"};
    const QStringList day15{"15 C1 C CD 0 0 0", "15 C1 C FO 750 0 0", "15 C1 P FO 100 0 0", "15 C3 C CM 0 0 50"};
    QStringList day16 = day15;
    day16.replaceInStrings(QStringLiteral("15 "), QStringLiteral("16 "));
    EXPECT_EQ(rowsOf(d, run.rows), day14 + day15 + day16);

    // A shorter range inside it replaces only its own day.
    addLedger(d, {"M", "C1", "S1", "INE001", june(15), 1, 0, "FO", "T1", "TM1"});
    zarvo::stock::runRisk(s(), "15-06-2024", "15-06-2024");
    QStringList day15b = day15;
    day15b[1] = QStringLiteral("15 C1 C FO 800 0 0");
    EXPECT_EQ(rowsOf(d, zarvo::stock::runRisk(s(), "17-06-2024", "16-06-2024").rows), QStringList{});
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM SYSADM.RISK_DATA").toInt(), 13);
    Listing all{"SELECT DT, CODE, CLIENT_TYPE, EXCH, CASH, NONCASH, UNAPPROVE FROM SYSADM.RISK_DATA WHERE DT >= :F AND DT <= :T"
                " ORDER BY DT, CODE, CLIENT_TYPE, EXCH",
                {{"F", june(14)}, {"T", june(16)}}};
    EXPECT_EQ(rowsOf(d, all), day14 + day15b + day16);

    // An unreadable day changes nothing.
    EXPECT_THROW(zarvo::stock::runRisk(s(), "14-06-2024", "xx"), DbError);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM SYSADM.RISK_DATA").toInt(), 13);
}

TEST_P(DailyRanges, StockSnapshotPerDayAndReportWithMembers)
{
    Db& d = db();
    addScrip(d, "S1", "Alpha", "INE001");
    insertRow(d, "SYSADM.SETTFILE", {{"SETTNO", "NG001"}, {"PERIODFROM", june(10)}});
    insertRow(d, "SYSADM.SETTFILE", {{"SETTNO", "NG002"}, {"PERIODFROM", june(14)}});
    insertRow(d, "SYSADM.SETTFILE", {{"SETTNO", "BG003"}, {"PERIODFROM", june(12)}});
    insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"GROUPCODE", "Sundry Debtors"}});
    insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", "C2"}, {"GROUPCODE", "Other"}});
    addRate(d, "S1", june(10), 50, 10, QVariant(), 5);
    addRate(d, "S1", june(14), 60, QVariant(), QVariant(), 8);
    addLedger(d, {"M", "C1", "S1", "LEDGERISIN", june(1), 10, 0, "FO"});
    addLedger(d, {"M", "C1", "S1", "INE001", june(1), 100, 0, "FO", "T1", "TM1", "N", "PP1"});  // PP scrolls left out
    addLedger(d, {"M", "C1", "S1", "INE001", june(1), 3, QVariant(), "CD"});  // a missing credit counts 0
    addLedger(d, {"M", "C1", "S1", "INE001", june(1), 1, 0, "CO", "T1", "TM1", "N", "S1", nullptr, nullptr, nullptr, "NCDEX"});
    addLedger(d, {"M", "C2", "S1", "INE001", june(1), 5, 0});  // not a Sundry client
    insertRow(d, "SYSADM.TMMASTER", {{"CLIENTID", "C1"}, {"TMID", "M1"}, {"EXCHANGE", "BFO"}});
    insertRow(d, "CURR.TM_CUST", {{"CLIENTID", "C1"}, {"CPCODE", "CP7"}, {"EXCHANGE", "NSE"}});
    ensureTable(s().db(), "SYSADM", zarvo::stock::kStockList);
    insertRow(d, "SYSADM.STOCKLIST_ZRV", {{"WDATE", june(14)}, {"CODE", "GONE"}, {"STOCK", 1}});  // replaced

    EXPECT_EQ(zarvo::stock::stockRateDate(s(), june(14)), june(10));
    zarvo::stock::StockListOptions o;
    o.from = "14-06-2024";
    o.to = "15-06-2024";
    zarvo::stock::StockListRun run = zarvo::stock::runStockList(s(), o);
    EXPECT_EQ(run.lastRateDate, QStringLiteral("14-06-2024"));
    EXPECT_EQ(rowsOf(d, run.rows),
              (QStringList{"14 C1 S1 Alpha INE001 1 50 10 5 NCDEX -", "15 C1 S1 Alpha INE001 1 60 100 60 NCDEX -",
                           "14 C1 S1 Alpha INE001 10 50 10 50 NFO M1", "15 C1 S1 Alpha INE001 10 60 100 600 NFO M1",
                           "14 C1 S1 Alpha INE001 3 50 10 15 NSE-SX CP7", "15 C1 S1 Alpha INE001 3 60 100 180 NSE-SX CP7"}));
    struct Case {
        const char* exchange;
        bool noElm;
        QStringList rows;
    };
    for (const Case& c : {Case{"FO", true, {"14 C1 S1 Alpha INE001 10 50 5 25 NFO M1", "15 C1 S1 Alpha INE001 10 60 8 48 NFO M1"}},
                          Case{"COM", false, {"14 C1 S1 Alpha INE001 1 50 10 5 NCDEX -", "15 C1 S1 Alpha INE001 1 60 100 60 NCDEX -"}}}) {
        SCOPED_TRACE(c.exchange);
        o.exchange = c.exchange;
        o.noElmVar = c.noElm;
        EXPECT_EQ(rowsOf(d, zarvo::stock::runStockList(s(), o).rows), c.rows);
    }
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM SYSADM.STOCKLIST_ZRV WHERE CODE = 'GONE'").toInt(), 0);
    o.client = "C2";
    EXPECT_TRUE(d.rows(zarvo::stock::runStockList(s(), o).rows.sql, zarvo::stock::runStockList(s(), o).rows.binds).empty());

    addLedger(d, {"M", "C5", "S1", "INE001", june(1), 7, 0, "Currency", "PRO", "TM9", "C"});
    addLedger(d, {"M", "C6", "S1", "INE001", june(1), 7, 0, "FO", "T6", "TM9"});  // a client's own code: left out
    addLedger(d, {"M", "C7", "S1", "INE001", june(1), 2, 0, "FO", "TM9", "TM9"});
    addLedger(d, {"M", "C8", "S1", "INE001", june(1), 4, 0, "FO", nullptr, "TM9"});
    const Listing own = zarvo::stock::memberHoldings(s(), june(15));
    QStringList got;
    for (const Row& r : d.rows(own.sql, own.binds)) got << QStringList{r.text(0), r.text(1), r.text(5), r.text(6)}.join(' ');
    EXPECT_EQ(got, (QStringList{"CDSL C5 CD 7", "NSDL C7 FO 2", "NSDL C8 FO 4"}));
}

// A position that falls to nothing on a day and comes back: no row that day, and values to the
// paisa (the risk view's unrounded, the snapshot's rounded half away from zero).
TEST_P(DailyRanges, PositionGoneForADayAndBack)
{
    Db& d = db();
    addScrip(d, "S1", "Alpha", "INE001");
    insertRow(d, "SYSADM.SETTFILE", {{"SETTNO", "NG001"}, {"PERIODFROM", june(10)}});
    insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"GROUPCODE", "Sundry Debtors"}});
    for (const QDate& day : {june(10), june(13), june(14)}) addRate(d, "S1", day, 10.005, 50, 50, 50);
    addLedger(d, {"M", "C1", "S1", "INE001", june(1), 5, 0});
    addLedger(d, {"M", "C1", "S1", "INE001", june(15), 0, 5});
    addLedger(d, {"M", "C1", "S1", "INE001", june(16), 3, 0});
    ensureTable(s().db(), "SYSADM", zarvo::stock::kRiskData);
    zarvo::stock::runRisk(s(), "01-01-2024", "31-12-2023");  // creates the approval table

    EXPECT_EQ(rowsOf(d, zarvo::stock::runRisk(s(), "14-06-2024", "16-06-2024").rows),
              (QStringList{"14 C1 C FO 0 0 25.0125", "16 C1 C FO 0 0 15.0075"}));
    zarvo::stock::StockListOptions o;
    o.from = "14-06-2024";
    o.to = "16-06-2024";
    EXPECT_EQ(rowsOf(d, zarvo::stock::runStockList(s(), o).rows),
              (QStringList{"14 C1 S1 Alpha INE001 5 10.005 50 25.01 NFO -", "16 C1 S1 Alpha INE001 3 10.005 50 15.01 NFO -"}));
}

TAMVEX_ON_ENGINES(DailyRanges);

}  // namespace
}  // namespace tamvex::test::daily_ranges
