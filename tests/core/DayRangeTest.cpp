// A run over a range of days that saves each day on its own: cut short by an error, it keeps
// the days it finished and tells which were saved and where to start again.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/screen/DayRange.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/Refusal.h"
#include "platform/db/Ddl.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

class DayRange : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ddl::createTable(db(), "SYSADM", "DAY_ROWS", "WDATE DATE, N NUMBER(5)");
    }
    QDate day(int n) const { return QDate(2026, 12, n); }
    // The run of 1 to 5 December, each day two rows in a transaction of its own; `cut` runs
    // between the two rows of the 3rd. What the user was shown.
    QStringList runRange(const std::function<void(const QDate&)>& cut)
    {
        ui().clearShown();
        kit::guarded(s(), [&] {
            kit::runDays(s(), day(1), day(5), "Calc & Save Data", "Date Range", [&](const QDate& d) {
                Transaction tx(s().db());
                const QString insert = "INSERT INTO SYSADM.DAY_ROWS (WDATE, N) VALUES (:D, :N)";
                s().db().exec(insert, {{"D", d}, {"N", 1}});
                if (d == day(3)) cut(d);
                s().db().exec(insert, {{"D", d}, {"N", 2}});
                tx.commit();
                return true;
            });
        });
        return ui().messageTexts();
    }
    QStringList daysSaved() { return tableRows(db(), "SELECT WDATE, COUNT(*) FROM SYSADM.DAY_ROWS GROUP BY WDATE ORDER BY WDATE"); }
    QStringList firstTwoDays() { return {"2026-12-01|2", "2026-12-02|2"}; }
};

const QString kCut = "01-12-2026 to 02-12-2026 were saved, 03-12-2026 to 05-12-2026 were not. Press \"Calc & Save Data\" again with"
                     " the Date Range from 03-12-2026.";

TEST_P(DayRange, ARefusedStatementOrARefusalNamesTheDaysSaved)
{
    // A statement the database refuses: the days are named before the error itself.
    const QStringList said = runRange([&](const QDate&) { s().db().exec("INSERT INTO SYSADM.NO_SUCH_TABLE (N) VALUES (1)"); });
    ASSERT_EQ(said.size(), 2) << said.join(" | ").toStdString();
    EXPECT_EQ(said[0], "The run of 03-12-2026 failed: " + kCut);
    EXPECT_EQ(daysSaved(), firstTwoDays());

    // A refusal of the 3rd day carries the same words.
    db().exec("DELETE FROM SYSADM.DAY_ROWS");
    EXPECT_EQ(runRange([](const QDate&) { throw kit::Refusal("Data is Locked for this date!"); }),
              QStringList{"Data is Locked for this date! " + kCut});
    EXPECT_EQ(daysSaved(), firstTwoDays());

    // A first day that fails has saved nothing, and says only its own error.
    db().exec("DELETE FROM SYSADM.DAY_ROWS");
    ui().clearShown();
    kit::guarded(s(), [&] {
        kit::runDays(s(), day(1), day(5), "Calc & Save Data", "Date Range", [](const QDate&) -> bool {
            throw kit::Refusal("Data is Locked for this date!");
        });
    });
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data is Locked for this date!"});
    EXPECT_TRUE(daysSaved().isEmpty());
}

// The server drops the connection in the 3rd day: the user is told in one notice which days
// were saved, not that nothing was.
TEST_P(DayRange, ALostConnectionSaysWhichDaysWereSaved)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "a folder data source has no server to lose";
    s().reconnectTimeout = std::chrono::milliseconds(1500);
    const QStringList said =
        runRange([&](const QDate&) { terminateBackend(db(), s().db().scalar("SELECT pg_catalog.pg_backend_pid()").toLongLong()); });
    EXPECT_EQ(said, QStringList{"The connection to the server was lost during the run of 03-12-2026: " + kCut});
    EXPECT_EQ(daysSaved(), firstTwoDays());
}

TAMVEX_ON_ENGINES(DayRange);

}  // namespace
}  // namespace tamvex::test
