// The demo firm as the demo tool leaves it, on the day it is made: what the screens show on
// their default date, that day, was made by the program's own runs from the demo's inputs;
// Calc of the daily collateral reports for the last trading day finds client rows in the
// capital-market back office (CM and F&O) and in the commodity back office; every table has
// planner statistics. On both engines.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DemoFixture.h"
#include "core/rules/ReplaceRows.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/client_eod/results/AllocationExport.h"
#include "daily_collateral/client_eod/calc/ClientEodCalc.h"
#include "daily_collateral/client_eod/ClientEodLoad.h"
#include "daily_collateral/client_eod/calc/NmassCalc.h"
#include "daily_collateral/client_eod/results/ResultViews.h"
#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "daily_collateral/screens/ReportDateEntry.h"
#include "daily_collateral/screens/ReportDisplay.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "demo/DemoCommodity.h"
#include "demo/DemoFirm.h"
#include "demo/DemoSession.h"
#include "platform/db/Catalog.h"
#include "platform/io/TextFile.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"
#include "weekly/exports/Shortage.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DbTest;

namespace {

class DemoCalc : public DbTest {
protected:
    qint64 count(const QString& sql, const QDate& day) { return db().scalar(sql, {{"D", day}}).toLongLong(); }
};

// The screen's Calc with its boxes as a new user leaves them after typing the date.
bool calcAsTheScreen(Session& s, ReportScreen screen, const QDate& day)
{
    const ReportScreenValues v = startReportScreen(s, screen, true);
    const RateBoxes rates = lookUpRateBoxes(s, screen, day);
    CalcInputs in;
    in.screen = screen;
    in.reportDate = in.toDate = day;
    in.nseRate = rates.nse;
    in.bseRate = rates.bse;
    in.tmPan = v.tmPan;
    in.proClient = v.proClient;
    in.balanceTable = v.balanceTable;
    ChainSteps steps = installedChainSteps();
    return runCalc(s, in, steps);
}

TEST_P(DemoCalc, TheDefaultDateHasItsRowsAndTheLastTradingDayReportsClientsInBothBackOffices)
{
    QTemporaryDir dir;
    const DemoFirmSummary firm = createDemoFirm(db(), source().info(), test::demoOptions(60, 8000), dir.filePath("samples"));
    const QDate today = test::kDemoToday;
    // The clearing statements, the pay-in shortages and the repledge file of the day, imported
    // from the samples.
    EXPECT_EQ(firm.samplesImported, 6);
    // The day's clearing margin files of the three exchanges, which the margin screens read.
    EXPECT_EQ(firm.marginSamplesImported, 3);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.MARGIN_MG02 WHERE MARGIN_DATE = :D AND RECORD_TYPE = '30'", today), 0);
    // The compliance ledger's PCR figures of the day and the dispatch register's ledger amounts.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.DORVAPCR WHERE TDATE = :D", today), 0);
    EXPECT_GT(count("SELECT COUNT(DISTINCT PARTY_CODE) FROM SYSADM.BALANCEFILE WHERE BDATE <= :D", today), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SUPERVISION WHERE WDATE = :D", today), 0);
    // The history's statements of the day, in both back offices.
    for (const char* owner : {"SYSADM", "COMM"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1.ENH_SUPERVISION WHERE WDATE = :D").arg(owner), today), 1) << owner;
    // The weekly balance of the day, which its ISIN-wise report lists.
    EXPECT_TRUE(firm.fundsBalanceShown);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SECURITY_FUND WHERE WDATE = :D", today), 0);
    // The Export Reports screen's shortage file of the settlements paying in that day.
    {
        DemoSession s(source().info(), "SYSADM", false, today);
        exports::ShortageExportOptions shortages;
        shortages.exchange = "NSE";
        shortages.payinDate = today;
        const QString path = exports::writeShortageFile(*s, shortages, dir.path());
        ASSERT_FALSE(path.isEmpty());
        EXPECT_GT(TextReader::readAll(path, Encoding::Windows1252).size(), 1);
    }
    // Client EOD's Calc on its default date, as the screen runs it: clients get a net balance
    // and an allocation, the firm's own account its row against the collateral master; Show
    // lists the day's client collateral.
    {
        DemoSession s(source().info(), "SYSADM", false, today);
        const ClientEodSetup setup = loadClientEod(*s);
        ClientEodOptions o;
        o.date = today;
        o.rateDate = lookUpMarginDates(*s, today).rateDate;
        o.proClients = setup.proClient.split(',');
        o.balanceTable = setup.balanceTable;
        o.haircut = setup.haircut;
        o.marginIncrement = setup.marginIncrement;
        o.memberId = setup.memberId;
        const ClientEodCounts n = runClientEodCalc(*s, o);
        EXPECT_GT(n.netBalance, 0);
        EXPECT_EQ(n.firm, 1);
        EXPECT_GT(n.clients, 0);
        EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.EN_COLL_NETBAL WHERE WDATE = :D AND MARGIN > 0 AND NET_DEPO > 0", today), 0);
        ResultViewOptions view;
        view.date = today;
        const EodQuery shown = showEodView(*s, view);
        EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) V").arg(shown.sql), shown.binds).toLongLong(), 0);
        EXPECT_TRUE(s.ui().messageTexts().isEmpty()) << s.ui().messageTexts().join('\n').toStdString();
    }
    // Planner statistics of the registrations.
    const char* const analysed = engine() == Engine::Sqlite
                                     ? "SELECT COUNT(*) FROM SYSADM.sqlite_stat1 WHERE tbl = 'UCC_CODE'"
                                     : "SELECT COUNT(*) FROM pg_catalog.pg_stats WHERE schemaname = 'sysadm' AND tablename = 'ucc_code'";
    EXPECT_GT(db().scalar(analysed).toLongLong(), 0);

    const QDate day = firm.data.lastDay;
    ASSERT_EQ(day, test::kDemoLastDay);
    ASSERT_TRUE(firm.data.commodityBackOffice);
    // The margin detail of the margin dates with client balances (the broker's cash rows of the
    // last margin dates, each with its saved balances), made by its Calc in both back
    // offices: the broker's row, the clients' first pass, remaining deposits and FD/guarantee
    // split that the daily reports read.
    EXPECT_EQ(firm.marginDetailDates, 10);
    for (const char* owner : {"SYSADM", "COMM"}) {
        // The firm's own account's margin, beyond its guarantee where it has one, taken from the broker's cash.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1.ALLOCATION_PRO WHERE WDATE = :D AND (FO_B > 0 OR MCX_B > 0)").arg(owner), day),
                  1)
            << owner;
        for (const char* table : {"ALLOCATION_MRG", "ALLOCATION_MRG_2"})
            EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1.%2 WHERE WDATE = :D").arg(owner, table), day), 0) << owner << table;
    }
    // The deposits that the first pass left, placed with the bank and the segments.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_MRG_1 WHERE WDATE = :D AND BANK_A > 0", day), 0);
    // The demo writes nothing into the report tables: Calc makes every row.
    for (const char* owner : {"SYSADM", "COMM"})
        EXPECT_FALSE(Catalog(db()).tableExists(owner, "EN_DAILY_REPORT_FINAL")) << owner;

    // Show lists the final table of the capital-market back office, EN_DAILY_REP of the
    // commodity back office.
    struct Case {
        const char* owner;
        bool commodity;
        ReportScreen screen;
        const char* shown;
        QStringList segments;  // each with client rows
    };
    const Case cases[] = {{"SYSADM", false, ReportScreen::Daily65, "EN_DAILY_REPORT_FINAL", {"CM", "FO"}},
                          {"SYSADM", false, ReportScreen::Daily51, "EN_DAILY_REPORT_FINAL", {"CM", "FO"}},
                          {"COMM", true, ReportScreen::Daily65, "EN_DAILY_REP", {"MCX"}},
                          {"COMM", true, ReportScreen::Daily51, "EN_DAILY_REP", {"MCX"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.owner).arg(int(c.screen)).toStdString());
        DemoSession s(source().info(), c.owner, c.commodity, test::kDemoToday);
        ASSERT_TRUE(calcAsTheScreen(*s, c.screen, day)) << s.ui().messageTexts().join('\n').toStdString();
        ShowRequest show;
        show.screen = c.screen;
        show.date = day;
        // What Calc counts to tell "Done " from "No data found" is what Show lists.
        const qint64 listed = listReportRows(*s, show, [](const QString&) {});
        EXPECT_GT(listed, 0);
        EXPECT_EQ(countReportRows(*s, show), listed);
        const QString shown = QStringLiteral("%1.%2").arg(c.owner, c.shown);
        for (const QString& segment : c.segments)
            EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :D AND ACTYPE = 'C' AND EXCH = '%2'").arg(shown, segment), day),
                      0)
                << segment.toStdString();
        // Every client row names a client registered that day, with its PAN.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE R.WDATE = :D AND R.ACTYPE = 'C' AND (R.CLPAN IS NULL"
                                       " OR NOT EXISTS (SELECT 1 FROM %2.UCC_CODE U WHERE U.TDATE = :D AND U.CODE = R.UCC_CODE))")
                            .arg(shown, c.owner),
                        day),
                  0);
    }

    // Client EOD with "NMASS Calc" on its default date: the clearing corporation's figures give
    // the collateral to report, "Show" its rows and "Exp(Format)" the allocation file.
    {
        DemoSession s(source().info(), "SYSADM", false, today);
        ASSERT_TRUE(nmassCalcReady(*s, today));
        {
            Transaction tx(s->db());
            RowReplace replace(*s, {QStringLiteral("Calc"), runDateText(today)});
            EXPECT_GT(NMASS_CALC(*s, replace, today).clients, 0);
            tx.commit();
        }
        ResultViewOptions view;
        view.date = today;
        view.nmass = true;
        showEodView(*s, view);
        EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.EN_COLREP_FINAL WHERE WDATE = :D AND UD <> 'NA'", today), 0);
        AllocationExportOptions file;
        file.date = file.today = today;
        file.exch = QStringLiteral("NCL");
        file.action = QStringLiteral("BOTH");
        file.nmass = true;
        file.memberId = QStringLiteral("M1");
        const std::optional<QString> path = EXPFORMAT(*s, file, dir.path());
        ASSERT_TRUE(path) << s.ui().messageTexts().join('\n').toStdString();
        EXPECT_GT(TextReader::readAll(*path, Encoding::Windows1252).size(), 0);
    }
}

TAMVEX_ON_ENGINES(DemoCalc);

}  // namespace
