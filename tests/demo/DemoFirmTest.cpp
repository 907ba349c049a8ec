// The demo firm on the day it is made: what the screens show on their default date, that
// day, was made by the program's own runs from the demo's inputs, and every table has
// planner statistics; on both engines.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DemoFixture.h"
#include "demo/DemoFirm.h"
#include "demo/DemoSession.h"
#include "platform/io/TextFile.h"
#include "support/Engines.h"
#include "weekly/exports/Shortage.h"

namespace tamvex::test {
namespace {

class DemoFirm : public DbTest {
protected:
    qint64 count(const QString& sql) { return db().scalar(sql, {{"D", kDemoToday}}).toLongLong(); }
};

TEST_P(DemoFirm, TheDefaultDateOfTheScreensHasItsRows)
{
    QTemporaryDir dir;
    const DemoFirmSummary firm = createDemoFirm(db(), source().info(), demoOptions(40, 8000), dir.filePath("samples"));
    // The clearing statements and the pay-in shortages of the day, imported from the samples.
    EXPECT_EQ(firm.samplesImported, 5);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SUPERVISION WHERE WDATE = :D"), 0);
    // The history's statements of the day, in both back offices.
    for (const char* owner : {"SYSADM", "COMM"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1.ENH_SUPERVISION WHERE WDATE = :D").arg(owner)), 1) << owner;
    // The weekly balance of the day, which its ISIN-wise report lists.
    EXPECT_TRUE(firm.fundsBalanceShown);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SECURITY_FUND WHERE WDATE = :D"), 0);
    // The Export Reports screen's shortage file of the settlements paying in that day.
    DemoSession s(source().info(), "SYSADM", false, kDemoToday);
    exports::ShortageExportOptions shortages;
    shortages.exchange = "NSE";
    shortages.payinDate = kDemoToday;
    const QString path = exports::writeShortageFile(*s, shortages, dir.path());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(TextReader::readAll(path, Encoding::Windows1252).size(), 1);

    // Planner statistics of the registrations.
    const char* const analysed = engine() == Engine::Sqlite
                                     ? "SELECT COUNT(*) FROM SYSADM.sqlite_stat1 WHERE tbl = 'UCC_CODE'"
                                     : "SELECT COUNT(*) FROM pg_catalog.pg_stats WHERE schemaname = 'sysadm' AND tablename = 'ucc_code'";
    EXPECT_GT(db().scalar(analysed).toLongLong(), 0);
}

TAMVEX_ON_ENGINES(DemoFirm);

}  // namespace
}  // namespace tamvex::test
