// Two workstations replacing one key's rows at once: the key ends with one set of rows, the
// second run says that it waits, and after the lock timeout it gives up changing nothing.
#include <QThread>
#include <thread>

#include "SessionFixture.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/ErrorMessage.h"
#include "platform/db/CountingDb.h"

namespace tamvex::test {
namespace {

const QDate kDay(2026, 12, 11);

class ReplaceRowsTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec(QStringLiteral("CREATE TABLE SYSADM.DAY_ROWS (WDATE DATE, CODE VARCHAR(10), RUN VARCHAR(10))"));
    }

    // One run: replaces the day's rows with `count` rows marked `run`, holding its transaction
    // open for `hold` before it commits.
    static void saveDay(Session& s, const QString& run, int count, int holdMs)
    {
        Db& db = s.db();
        Transaction tx(db);
        replaceRows(s, {QStringLiteral("Save"), runDateText(kDay)}, QStringLiteral("SYSADM.DAY_ROWS"),
                    kDay.toString(Qt::ISODate), QStringLiteral("WDATE = :D"), {{QStringLiteral("D"), kDay}});
        for (int i = 0; i < count; ++i)
            db.exec(QStringLiteral("INSERT INTO SYSADM.DAY_ROWS (WDATE, CODE, RUN) VALUES (:D, :C, :R)"),
                    {{QStringLiteral("D"), kDay}, {QStringLiteral("C"), QString::number(i)}, {QStringLiteral("R"), run}});
        QThread::msleep(quint64(holdMs));
        tx.commit();
    }

    std::vector<Row> dayRows() { return db().rows(QStringLiteral("SELECT RUN, COUNT(*) FROM SYSADM.DAY_ROWS GROUP BY RUN")); }
};

TEST_P(ReplaceRowsTest, TwoRunsOfOneDayLeaveOneSetOfRows)
{
    saveDay(s(), QStringLiteral("OLD"), 3, 0);
    auto other = extraSession();
    other->session.con1->setBusyWait(dataSourceLockWait(other->session));
    std::string errors[2];
    std::thread a([&] {
        try {
            saveDay(s(), QStringLiteral("A"), 50, 1500);
        } catch (const std::exception& e) {
            errors[0] = e.what();
        }
    });
    QThread::msleep(200);
    std::thread b([&] {
        try {
            saveDay(other->session, QStringLiteral("B"), 50, 0);
        } catch (const std::exception& e) {
            errors[1] = e.what();
        }
    });
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    const auto rows = dayRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), "B");  // the later run replaced the earlier one's rows
    EXPECT_EQ(rows[0].i64(1), 50);
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), engine() == Engine::Postgres
                                           ? "Another workstation is running Save for 11-12-2026; waiting"
                                           : "Another workstation is writing to the data source; waiting");
}

TEST_P(ReplaceRowsTest, GivesUpAfterTheLockTimeoutChangingNothing)
{
    saveDay(s(), QStringLiteral("OLD"), 3, 0);
    auto other = extraSession();
    other->settings.setValue(QStringLiteral("Database/LockTimeoutSeconds"), QStringLiteral("1"));
    other->session.con1->setBusyWait(dataSourceLockWait(other->session));

    QString error;
    {
        Transaction held(s().db());  // rolled back at the end of the block
        replaceRows(s(), {QStringLiteral("Save"), runDateText(kDay)}, QStringLiteral("SYSADM.DAY_ROWS"),
                    kDay.toString(Qt::ISODate), QStringLiteral("WDATE = :D"), {{QStringLiteral("D"), kDay}});
        std::thread b([&] {
            try {
                saveDay(other->session, QStringLiteral("B"), 5, 0);
            } catch (const LockTimeout& e) {
                error = e.text();
                ShowErrorMessage(other->session, e);  // as a screen shows it
            }
        });
        b.join();
    }
    // SQLite waits for the data source's write lock at BEGIN, before the run names its key.
    const QString expected = timeoutSaid("Save", "11-12-2026");
    EXPECT_EQ(error, expected);
    EXPECT_EQ(other->ui.messageTexts(), QStringList{expected});
    EXPECT_FALSE(other->ui.waitingNow);
    const auto rows = dayRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), "OLD");
    EXPECT_EQ(rows[0].i64(1), 3);
}

TEST_P(ReplaceRowsTest, PeriodLocksEachDate)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "SQLite holds one write lock for the whole data source";
    Transaction held(s().db());
    RowReplace(s(), {QStringLiteral("Calc"), runPeriodText(QDate(2026, 12, 1), QDate(2026, 12, 31))})
        .lockPeriod(QStringLiteral("SYSADM.DAY_ROWS"), QDate(2026, 12, 1), QDate(2026, 12, 31));
    auto other = extraSession();
    other->settings.setValue(QStringLiteral("Database/LockTimeoutSeconds"), QStringLiteral("1"));
    other->session.con1->begin();
    EXPECT_THROW(RowReplace(other->session, {QStringLiteral("Save"), runDateText(kDay)})
                     .lock(QStringLiteral("SYSADM.DAY_ROWS"), kDay.toString(Qt::ISODate)),
                 LockTimeout);
    EXPECT_NO_THROW(RowReplace(other->session, {QStringLiteral("Save"), QStringLiteral("01-01-2027")})
                        .lock(QStringLiteral("SYSADM.DAY_ROWS"), QDate(2027, 1, 1).toString(Qt::ISODate)));
    other->session.con1->rollback();
    held.commit();
}

// The locks of a run go in one statement, and a key the run locked already costs nothing more.
TEST_P(ReplaceRowsTest, ARunsLocksGoInOneStatement)
{
    auto counting = std::make_unique<CountingDb>(std::move(s().con1));
    CountingDb* db = counting.get();
    s().con1 = std::move(counting);
    {
        Transaction tx(s().db());
        RowReplace run(s(), {QStringLiteral("Calc"), QStringLiteral("December")});
        const qint64 before = db->statements;
        run.lockPeriod(QStringLiteral("SYSADM.DAY_ROWS"), QDate(2026, 12, 1), QDate(2026, 12, 31));
        EXPECT_EQ(db->statements - before, engine() == Engine::Postgres ? 1 : 0);
        run.replaceDate(QStringLiteral("SYSADM.DAY_ROWS"), QStringLiteral("WDATE"), kDay);
        EXPECT_EQ(db->statements - before, engine() == Engine::Postgres ? 2 : 1);  // the DELETE alone
        tx.commit();
    }
    s().con1 = db->release();
}

TEST_P(ReplaceRowsTest, ALongPeriodLocksTheWholeTable)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "SQLite holds one write lock for the whole data source";
    const QDate from(2026, 4, 1), to = from.addDays(RowReplace::kMostDatesLocked);
    Transaction held(s().db());
    RowReplace(s(), {QStringLiteral("Calc"), runPeriodText(from, to)}).lockPeriod(QStringLiteral("SYSADM.DAY_ROWS"), from, to);
    auto other = extraSession();
    other->settings.setValue(QStringLiteral("Database/LockTimeoutSeconds"), QStringLiteral("1"));
    other->session.con1->begin();
    // A date far outside the period waits too: the table is locked whole.
    EXPECT_THROW(RowReplace(other->session, {QStringLiteral("Save"), QStringLiteral("01-01-2030")})
                     .replaceDate(QStringLiteral("SYSADM.DAY_ROWS"), QStringLiteral("WDATE"), QDate(2030, 1, 1)),
                 LockTimeout);
    other->session.con1->rollback();
    held.commit();
}

}  // namespace

TAMVEX_ON_ENGINES(ReplaceRowsTest);

}  // namespace tamvex::test
