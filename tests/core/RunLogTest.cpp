// The run log and the posting stamp: a handler that writes leaves one row naming the user,
// the window, the button, the key it replaced, the rows and the outcome; one that only
// reads leaves none; postings carry the logged-in user and the server's clock.
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "SessionFixture.h"
#include "core/rules/PostingStamp.h"
#include "core/schema/shared_tables/RunLogTable.h"
#include "platform/db/Catalog.h"
#include "platform/db/KeyLock.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/Refusal.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

class RunLogTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserId = QStringLiteral("ops1");
        db().exec(QStringLiteral("CREATE TABLE SYSADM.WORK_ROWS (CODE VARCHAR(10))"));
    }
    void insertRows(int n)
    {
        for (int i = 0; i < n; ++i)
            s().db().exec(QStringLiteral("INSERT INTO SYSADM.WORK_ROWS (CODE) VALUES (:C)"), {{"C", QString::number(i)}});
    }
    QStringList logRows()
    {
        if (!Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("RUN_LOG"))) return {};
        return tableRows(db(), QStringLiteral("SELECT USERID, RUN_KEY, ROWS_WRITTEN, OUTCOME FROM SYSADM.RUN_LOG ORDER BY RUN_ID"));
    }
};

TEST_P(RunLogTest, AHandlerThatWritesOrFailsLeavesOneRow)
{
    struct Case {
        const char* what;
        std::function<void()> handler;
        bool finishes;
        QStringList rows;
    };
    const Case cases[] = {
        {"reads only", [this] { s().db().rows(QStringLiteral("SELECT * FROM SYSADM.WORK_ROWS")); }, true, {}},
        {"writes 3", [this] { insertRows(3); }, true, {"OPS1|~|3|done"}},
        {"refused before writing", [] { throw kit::Refusal(QStringLiteral("Invalid Date")); }, false, {}},
        {"fails after writing",
         [this] {
             Transaction tx(s().db());
             insertRows(2);
             s().db().exec(QStringLiteral("INSERT INTO SYSADM.NO_SUCH_TABLE (CODE) VALUES ('X')"));
         },
         false, {"OPS1|~|2|error: *"}},
        {"fails without writing", [] { throw std::runtime_error("disk full\nsecond line"); }, false,
         {"OPS1|~|0|error: disk full"}},
        {"nested handlers",
         [this] {
             insertRows(1);
             kit::guarded(s(), [this] { insertRows(2); });
             kit::guarded(s(), [this] { insertRows(1); });
         },
         true, {"OPS1|~|4|done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("RUN_LOG")))
            db().exec(QStringLiteral("DELETE FROM SYSADM.RUN_LOG"));
        EXPECT_EQ(kit::guarded(s(), [&] { c.handler(); }), c.finishes);
        QStringList rows = logRows();
        if (!c.rows.isEmpty() && c.rows.front().endsWith('*') && rows.size() == 1 &&
            rows.front().startsWith(c.rows.front().chopped(1)))
            rows = c.rows;
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_P(RunLogTest, TheRowNamesTheWindowTheButtonTheKeyAndTheServersTime)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Stamp Posting"));
    auto* button = new QPushButton(QStringLiteral("&Post"), &window);
    (new QVBoxLayout(&window))->addWidget(button);
    window.show();
    window.activateWindow();
    button->setFocus();
    QApplication::processEvents();
    s().setToday(QDate(2001, 1, 1));
    kit::guarded(s(), [&] {
        Transaction tx(s().db());
        replaceRows(s(), {QStringLiteral("Post"), QStringLiteral("28-12-2026")}, QStringLiteral("SYSADM.WORK_ROWS"),
                    dateKey(QDate(2026, 12, 28)));
        insertRows(2);
        tx.commit();
    });
    const auto row = db().first(QStringLiteral("SELECT * FROM SYSADM.RUN_LOG"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("RUN_KEY"), "SYSADM.WORK_ROWS 2026-12-28");
    EXPECT_EQ(row->i64("ROWS_WRITTEN"), 2);
    EXPECT_EQ(row->text("WORKSTATION"), workstationName());
    EXPECT_EQ(row->text("SCREEN"), "Stamp Posting");
    EXPECT_EQ(row->text("RUN"), "Post");
    // The server's day, not the session's.
    EXPECT_LE(std::abs(row->date("STARTED").daysTo(QDate::currentDate())), 1);
    EXPECT_EQ(row->date("STARTED"), row->date("ENDED"));
    EXPECT_LE(row->text("STARTED_TIME"), row->text("ENDED_TIME"));
    EXPECT_EQ(row->text("ENDED_TIME").size(), 8);
}

TEST_P(RunLogTest, TheKeyNamesWhatTheLastReplaceLocked)
{
    db().exec(QStringLiteral("CREATE TABLE SYSADM.OTHER_ROWS (CODE VARCHAR(10))"));
    const QString work = QStringLiteral("SYSADM.WORK_ROWS"), other = QStringLiteral("SYSADM.OTHER_ROWS");
    struct Case {
        const char* what;
        std::function<void(RowReplace&)> replace;
        QString key;
    };
    const Case cases[] = {
        {"whole table", [&](RowReplace& r) { r.replace(work, {}); }, "SYSADM.WORK_ROWS (all rows)"},
        {"a period", [&](RowReplace& r) { r.lockPeriod(work, QDate(2026, 12, 1), QDate(2026, 12, 3)); },
         "SYSADM.WORK_ROWS 2026-12-01 to 2026-12-03"},
        {"keys of two tables", [&](RowReplace& r) { r.lock({{work, "A"}, {work, "B"}, {other, "C"}}); },
         "SYSADM.WORK_ROWS A, B; SYSADM.OTHER_ROWS C"},
        {"too long a key", [&](RowReplace& r) { r.lock(work, QString(300, 'K')); },
         "SYSADM.WORK_ROWS " + QString(kRunKeyWidth - 20, 'K') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearReplacedKey();
        Transaction tx(s().db());
        RowReplace r(s(), {QStringLiteral("Save"), {}});
        c.replace(r);
        tx.commit();
        EXPECT_EQ(lastReplacedKey().toStdString(), c.key.toStdString());
        EXPECT_LE(lastReplacedKey().size(), kRunKeyWidth);
    }
}

TEST_P(RunLogTest, ARunLogThatCannotBeWrittenNeverFailsTheRun)
{
    ensureRunLogTable(db(), QStringLiteral("SYSADM"));
    refuseInserts(db(), QStringLiteral("SYSADM"), QStringLiteral("RUN_LOG"), QStringLiteral("1 = 1"));
    EXPECT_TRUE(kit::guarded(s(), [&] { insertRows(2); }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.WORK_ROWS")).toLongLong(), 2);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    // A run that leaves its transaction open is not logged inside it.
    ensureRunLogTable(db(), QStringLiteral("SYSADM"));
    db().exec(QStringLiteral("DROP TRIGGER ") + (engine() == Engine::Postgres ? QStringLiteral("REFUSE_RUN_LOG ON SYSADM.RUN_LOG")
                                                                              : QStringLiteral("SYSADM.REFUSE_RUN_LOG")));
    s().db().begin();
    EXPECT_TRUE(kit::guarded(s(), [&] { insertRows(1); }));
    s().db().rollback();
    EXPECT_EQ(logRows(), QStringList());
}

TEST_P(RunLogTest, APostingCarriesTheLoggedInUserAndTheServersClock)
{
    s().setToday(QDate(2001, 1, 1));
    s().gUserId = QStringLiteral("clerk2");
    postings::MoneyPosting p;
    p.client = QStringLiteral("C1");
    p.contra = QStringLiteral("BANK");
    p.amount = 10;
    p.wdate = QDate(2026, 12, 28);
    postings::postMoney(s().db(), s().USER, {p}, postings::postingStamp(s()));
    const QStringList rows =
        tableRows(db(), QStringLiteral("SELECT DISTINCT USERID, MACHINEIP FROM SYSADM.PARTYTRN WHERE NARR IS NULL"));
    EXPECT_EQ(rows, QStringList{"CLERK2|" + workstationName()});
    const auto at = db().first(QStringLiteral("SELECT CHNGDATE, CHNGTIME FROM SYSADM.PARTYTRN LIMIT 1"));
    ASSERT_TRUE(at);
    EXPECT_LE(std::abs(at->date(0).daysTo(QDate::currentDate())), 1);
    EXPECT_EQ(QTime::fromString(at->text(1), QStringLiteral("HH:mm:ss")).isValid(), true);
    // A rule's own machine text holds over the workstation's name.
    s().gPostExtra = QStringLiteral("BRANCH-7");
    EXPECT_EQ(postings::postingStamp(s()).machine, "BRANCH-7");
}

TAMVEX_ON_ENGINES(RunLogTest);

}  // namespace
}  // namespace tamvex::test
