// The run log's list: the runs of a period and of one user or all, in the order they started,
// and their workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "RegistersFixture.h"
#include "core/schema/shared_tables/RunLogTable.h"
#include "core/screen/DateBoxes.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/run_log/RunLog.h"

using namespace tamvex;
using namespace tamvex::registers;
using tamvex::test::control;

class RunLogScreen : public test::RegistersDbTest {
protected:
    void logRun(const char* user, const QDateTime& started, qint64 rows, const char* outcome)
    {
        writeRunLog(db(), QStringLiteral("SYSADM"),
                    {QString::fromLatin1(user), QStringLiteral("WS1"), QStringLiteral("Stamp Posting"), QStringLiteral("Post"),
                     QStringLiteral("SYSADM.PARTYTRN WDATE=2024-06-14"), started, started.addSecs(75), rows,
                     QString::fromLatin1(outcome)});
    }
    QStringList gridRows(const ReportGrid& grid)
    {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < grid.cols(); ++c) cells << grid.cellText(r, c);
            out << cells.join('|');
        }
        return out;
    }
};

TEST_P(RunLogScreen, ShowsThePeriodsRunsOfAUserAndExportsThem)
{
    QWidget* screen = openFromMenu("run_log", "Run_Log");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Run Log");
    auto* from = control<QLineEdit>(*screen, "Text1");
    auto* to = control<QLineEdit>(*screen, "Text2");
    auto* user = control<QLineEdit>(*screen, "Text3");
    // Without a trade the list opens on today alone.
    EXPECT_EQ(from->text(), kit::dateText(s().today()));
    EXPECT_EQ(to->text(), kit::dateText(s().today()));
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");  // nothing logged yet

    logRun("OPS1", QDateTime(QDate(2024, 6, 14), QTime(9, 30, 0)), 12, "done");
    logRun("CLERK2", QDateTime(QDate(2024, 6, 14), QTime(9, 5, 0)), 3, "error: disk full");
    logRun("OPS1", QDateTime(QDate(2024, 6, 16), QTime(8, 0, 0)), 1, "done");  // after the period
    from->setText("14-06-2024");
    to->setText("15-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    QStringList headings;
    for (int c = 1; c < grid->cols(); ++c) headings << grid->cellText(0, c);
    EXPECT_EQ(headings, (QStringList{"Started", "Ended", "User", "Workstation", "Screen", "Run", "Key", "Rows", "Outcome"}));
    EXPECT_EQ(gridRows(*grid),
              (QStringList{"14-06-2024 09:05:00|14-06-2024 09:06:15|CLERK2|WS1|Stamp Posting|Post|SYSADM.PARTYTRN WDATE=2024-06-14|3|error: disk full",
                           "14-06-2024 09:30:00|14-06-2024 09:31:15|OPS1|WS1|Stamp Posting|Post|SYSADM.PARTYTRN WDATE=2024-06-14|12|done"}));

    // One user, typed in any case.
    user->setText("ops1");
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");
    control<QPushButton>(*screen, "Command1")->click();
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 3), "OPS1");
    control<QPushButton>(*screen, "Command2")->click();
    const QString path = QDir(s().programFolder()).filePath("RUN_LOG.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    const WorkbookReader book(path);
    EXPECT_EQ(book.sheet(0).text(1, 8), "Rows");
    EXPECT_EQ(book.sheet(0).value(2, 8).typeId(), QMetaType::Double);  // a number, not text
    EXPECT_EQ(book.sheet(0).text(2, 8), "12");

    // The list only reads: it logs no run of its own.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.RUN_LOG").toLongLong(), 3);
    // A period that ends before it starts is refused.
    to->setText("13-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), kit::kToBeforeFrom);
}

TAMVEX_ON_ENGINES(RunLogScreen);
