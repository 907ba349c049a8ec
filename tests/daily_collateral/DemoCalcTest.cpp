// Calc on the demo firm: a recent Friday, with the balances the supervision builders leave
// and the collectors' demo sources, reports the clients' rows beside the firm's own; on
// both engines.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "core/DemoData.h"
#include "core/SessionLoaders.h"
#include "daily_collateral/screens/ReportDisplay.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/collectors/DemoCollectorSources.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "daily_collateral/tables/DemoDailyReport.h"
#include "supervision/BalanceOptions.h"
#include "supervision/Drcrcode.h"
#include "supervision/DrcrcodeMargin.h"
#include "supervision/DrcrcodeReal.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

namespace {

class DemoCalc : public DailyDbTest {
protected:
    // The demo firm as the demo tool leaves it, with the client balances of `day`'s Friday.
    QDate demoFriday()
    {
        DemoOptions demo;
        demo.clients = 60;
        demo.ledgerRows = 6000;
        createDemoData(db(), demo);
        createDemoDailyReport(db(), QStringLiteral("SYSADM"));
        TABLECREATE(s());
        LoadFinancialYear(s());
        LoadSeparateDatabases(s());
        s().gCompanyName = db().scalar("SELECT COMPANY FROM SYSADM.PARA").toString();
        s().gIgnCustCode = s().gMgnFin = s().gInclCom = QStringLiteral("N");
        QDate day = db().scalar("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN").toDate();
        while (day.dayOfWeek() != Qt::Friday) day = day.addDays(-1);
        BalanceOptions balances;
        balances.asOnDate = balances.marginDate = day;
        DRCRCODE(s(), balances);
        DRCRCODE_REAL(s(), balances);
        DRCRCODE_MARGIN(s(), balances);
        addDemoCollectorSources(db());
        return day;
    }
    qint64 count(const QString& sql, const QDate& day) { return db().scalar(sql, {{"D", day}}).toLongLong(); }
};

TEST_P(DemoCalc, AFridayReportsTheClientsBesideTheFirmsOwnRows)
{
    const QDate day = demoFriday();
    const ReportScreenValues v = startReportScreen(s(), ReportScreen::Daily65, true);
    CalcInputs in;
    in.reportDate = in.toDate = day;
    in.tmPan = v.tmPan;
    in.proClient = v.proClient;
    in.balanceTable = v.balanceTable;
    ChainSteps steps = installedChainSteps();
    ASSERT_TRUE(runCalc(s(), in, steps)) << ui().messageTexts().join('\n').toStdString();

    // Clients with staged balances are registered on the day: their rows reach every stage.
    EXPECT_GT(count("SELECT COUNT(DISTINCT CODE) FROM SYSADM.EN_ZRV WHERE WDATE = :D", day), 0);
    for (const char* table : {"EN_DAILY_REP", "EN_DAILY_REPORT_FINAL"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE = :D AND ACTYPE = 'C' AND EXCH = '%2'");
        EXPECT_GT(count(sql.arg(QLatin1String(table), "CM"), day), 0) << table;
        EXPECT_GT(count(sql.arg(QLatin1String(table), "FO"), day), 0) << table;
    }
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D AND ACTYPE = 'P'", day), 0);
    // What Calc counts to tell "Done " from "No data found" is what Show lists.
    ShowRequest shown;
    shown.screen = ReportScreen::Daily65;
    shown.date = day;
    const qint64 listed = listReportRows(s(), shown, [](const QString&) {});
    EXPECT_GT(listed, 0);
    EXPECT_EQ(countReportRows(s(), shown), listed);
    shown.segments = "FO";
    EXPECT_EQ(countReportRows(s(), shown), count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D AND EXCH = 'FO'", day));
    // Every client row names a registered client with its PAN.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REPORT_FINAL R WHERE R.WDATE = :D AND R.ACTYPE = 'C'"
                    " AND (R.CLPAN IS NULL OR NOT EXISTS (SELECT 1 FROM SYSADM.UCC_CODE U WHERE U.TDATE = :D AND U.CODE = R.UCC_CODE))",
                    day),
              0);
}

TAMVEX_ON_ENGINES(DemoCalc);

}  // namespace
