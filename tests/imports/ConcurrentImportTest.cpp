// Two workstations importing a registration file for one date at once: the date ends with
// one file's rows, each import says "File imported Successfully" only once its rows are
// committed, and an import that waits past the lock timeout changes nothing and says why.
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "ImportFixture.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/ReplaceRows.h"
#include "imports/ucc/UccReaders.h"

using namespace tamvex;
using tamvex::test::ImportTest;

namespace {

const QDate kDay(2024, 6, 15);

// An NSE registration file of `count` clients whose codes begin with `prefix`.
QStringList nseFile(const QString& prefix, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QStringList f(84);
        f[0] = QStringLiteral("C");
        f[1] = prefix + QString::number(i).rightJustified(2, QLatin1Char('0'));
        f[83] = QStringLiteral("A");
        lines << f.join(QLatin1Char('|'));
    }
    return lines;
}

}  // namespace

class ConcurrentImports : public ImportTest {
protected:
    // The date's rows as "<first letter of the codes>:<rows>", one entry per file seen.
    QStringList filesOfTheDay()
    {
        return rows("SELECT SUBSTR(CODE, 1, 1), COUNT(*) FROM SYSADM.UCC_CODE WHERE TDATE = :D GROUP BY SUBSTR(CODE, 1, 1)",
                    {{"D", kDay}});
    }
    // The first workstation's import of file A, its transaction held open for `holdMs` after
    // the lines are read.
    std::thread importHeld(const QString& path, int holdMs, kit::ImportStatus& status)
    {
        return std::thread([this, path, holdMs, &status] {
            status = UCCCODE(s(), {"15-06-2024", path, [holdMs](qint64) { QThread::msleep(quint64(holdMs)); }});
        });
    }
};

TEST_P(ConcurrentImports, TwoImportsOfOneDateLeaveOneFileAndBothSaySo)
{
    const QString a = file("a.txt", nseFile("A", 40)), b = file("b.txt", nseFile("B", 40));
    auto other = workstation();
    QStringList seenAtMessage;  // the committed rows when the first import said it was done
    ui().onMessage = [&](const Shown&) { seenAtMessage = filesOfTheDay(); };

    kit::ImportStatus first = kit::ImportStatus::Refused, second = kit::ImportStatus::Refused;
    std::thread t1 = importHeld(a, 2000, first);
    QThread::msleep(300);
    std::thread t2([&] { second = UCCCODE(other->session, {"15-06-2024", b, {}}); });
    t1.join();
    t2.join();

    EXPECT_EQ(first, kit::ImportStatus::Imported);
    EXPECT_EQ(second, kit::ImportStatus::Imported);
    EXPECT_EQ(ui().messages, std::vector<Shown>{test::imported(40, 40)});
    EXPECT_EQ(other->ui.messages, std::vector<Shown>{test::imported(40, 40)});
    // Said after its commit: the date then holds file A's rows, or already file B's, which
    // waited for that commit (before it nothing of either is committed).
    EXPECT_TRUE(seenAtMessage == QStringList{"A|40"} || seenAtMessage == QStringList{"B|40"}) << seenAtMessage.join(' ').toStdString();
    EXPECT_EQ(filesOfTheDay(), QStringList{"B|40"});  // the later import replaced the earlier one
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the import of UCC-NSE", "15-06-2024"));
    EXPECT_FALSE(other->ui.waitingNow);
}

TEST_P(ConcurrentImports, AnImportThatWaitsPastTheTimeoutChangesNothingAndSaysWhy)
{
    const QString a = file("a.txt", nseFile("A", 40)), b = file("b.txt", nseFile("B", 40));
    auto other = workstation("1");

    kit::ImportStatus first = kit::ImportStatus::Refused;
    std::thread t1 = importHeld(a, 2500, first);
    QThread::msleep(300);
    // As the import screen runs its handler: the error goes through ShowErrorMessage.
    std::thread t2([&] { kit::guarded(other->session, [&] { UCCCODE(other->session, {"15-06-2024", b, {}}); }); });
    t2.join();
    t1.join();

    EXPECT_EQ(first, kit::ImportStatus::Imported);
    EXPECT_EQ(other->ui.messageTexts(), QStringList{timeoutSaid("the import of UCC-NSE", "15-06-2024")});
    EXPECT_EQ(filesOfTheDay(), QStringList{"A|40"});
}

TAMVEX_ON_ENGINES(ConcurrentImports);
