// The percentage master (who is listed, one row per client over repeated saves, checked
// percentages) and the margin position register (a date's rows replaced, rows under their
// own date, checked figures), and both screens opened from their menu entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "firms/FirmsScreens.h"
#include "firms/zarvo/masters/ZarvoMasters.h"
#include "platform/ui/EditGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"
#include "support/UserKeys.h"

namespace tamvex::test {
namespace {

namespace zmst = ::tamvex::zarvo::masters;

void percentFixture(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, ACSTATUS, ACTIVEFLAG, BRANCHIND, UCICATG) VALUES"
            " ('P1', 'ONE', 'S1', 'Enabled', 'NN1', 'B1', 'IND'), ('P2', 'TWO', 'S2', NULL, 'XX1X', 'B2', NULL),"
            " ('P3', 'THREE', 'S3', 'Closed', 'NN1', 'B1', NULL), ('P4', 'FOUR', NULL, 'Enabled', 'NN1', 'B1', NULL),"
            " ('P5', 'FIVE', 'S5', 'Enabled', 'NN0', 'B1', NULL), ('P6', 'SIX', 'S6', 'Enabled', 'NN1', 'B1', NULL),"
            " ('P7', 'SEVEN', 'S7', 'Enabled', 'NN1', 'B1', NULL), ('P8', 'EIGHT', 'S8', 'Enabled', 'NN1', 'B1', NULL),"
            " ('P9', 'NINE', 'S9', 'Enabled', 'NN1', 'B1', NULL)");
    db.exec("INSERT INTO SYSADM.TMMASTER (TMID, CLIENTID, EXCHANGE) VALUES ('T6', 'P6', 'N'), ('T7', 'P7', 'NFO')");
    db.exec("INSERT INTO CURR.TMMASTER (TMID, CLIENTID, EXCHANGE) VALUES ('T8', 'P8', 'NSE')");
    db.exec("INSERT INTO COMM.TMMASTER (TMID, CLIENTID, EXCHANGE) VALUES ('T9', 'P9', 'MCX')");
}

class ZarvoMasters : public SessionDbTest {
protected:
    QStringList listed(const QString& code = {}, const QString& branch = {})
    {
        QStringList out;
        for (const auto& p : zmst::percentageRows(s(), code, branch))
            out << QStringList{p.branch, p.code, p.exch, p.percentage, p.mtm, p.stored ? "stored" : "new"}.join('|');
        return out;
    }
    QString last() { return ui().messageTexts().isEmpty() ? QString() : ui().messageTexts().last(); }
};

TEST_P(ZarvoMasters, PercentagesKeepOneRowPerClient)
{
    percentFixture(db());
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, ACTIVEFLAG) VALUES ('P0', 'NO BRANCH', 'S0', '001')");
    EXPECT_EQ(listed(), QStringList({"B1|P1|FO|100|Y|new", "B1|P6|FO|100|Y|new", "B2|P2|FO|100|Y|new", "|P0|FO|100|Y|new"}));
    db().exec("DELETE FROM SYSADM.PARTYMST WHERE PAR_CODE = 'P0'");
    EXPECT_EQ(listed("P1", "B1"), QStringList({"B1|P1|FO|100|Y|new"}));
    EXPECT_TRUE(listed("P1", "B2").isEmpty());

    const std::vector<zmst::PercentEntry> first{{"P1", "100", "Y"}, {"P6", "100", "Y"}, {"P2", "100", "Y"}};
    ASSERT_TRUE(zmst::savePercentages(s(), first));
    EXPECT_EQ(last(), "Successfully Update");
    // The grid still says "new" for every client: a second save updates all the same.
    ASSERT_TRUE(zmst::savePercentages(s(), {{"P1", "90.5", "N"}, {"P6", "", "Y"}, {"P2", "100", "Y"}}));
    EXPECT_EQ(tableRows(db(), "SELECT CODE, PERCENTAGE, MTM_CONSIDER FROM SYSADM.ZRV_DAILYDEPOSIT90 ORDER BY CODE"),
              QStringList({"P1|90.5|N", "P2|100|Y", "P6|~|Y"}));
    EXPECT_EQ(listed(), QStringList({"B1|P1|FO|90.5|N|stored", "B1|P6|FO|100|Y|stored", "B2|P2|FO|100|Y|stored"}));

    // A percentage that is no number saves nothing.
    ui().clearShown();
    EXPECT_FALSE(zmst::savePercentages(s(), {{"P1", "75", "Y"}, {"P2", "abc", "Y"}}));
    EXPECT_EQ(last(), "Perc% of P2 is not a number: \"abc\"");
    EXPECT_FALSE(zmst::savePercentages(s(), {{"P1", "75", "LONGER THAN TEN"}}));
    EXPECT_EQ(db().scalar("SELECT PERCENTAGE FROM SYSADM.ZRV_DAILYDEPOSIT90 WHERE CODE = 'P1'").toDouble(), 90.5);
    EXPECT_EQ(zmst::percentageFileName(""), "Percentage_.xlsx");
    EXPECT_EQ(zmst::percentageFileName("A-12"), "Percentage_A12.xlsx");
}

QStringList marginRow(const char* date, const char* segment, int base)
{
    QStringList r{date, segment};
    for (int c = 0; c < 23; ++c) r << QString::number(base + c) + (c == 18 ? ".25" : "");
    return r;
}

TEST_P(ZarvoMasters, MarginPositionReplacesTheDatesRows)
{
    const QDate d(2026, 12, 15);
    const std::vector<QStringList> typed{marginRow("15-12-2026", "NFO", 1), marginRow("15-12-2026", "CM", 100),
                                         QStringList(25, QString()), marginRow("14-12-2026", "CDS", 7)};
    ASSERT_TRUE(zmst::saveMarginPosition(s(), d, typed));
    EXPECT_EQ(last(), "Successfully Update");
    const std::vector<QStringList> shown = zmst::marginRows(s(), d);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], marginRow("15-12-2026", "NFO", 1));
    EXPECT_EQ(shown[0], marginRow("15-12-2026", "CM", 100));
    // Saving what Show gave keeps the count; the other date's row is not deleted.
    ASSERT_TRUE(zmst::saveMarginPosition(s(), d, shown));
    EXPECT_EQ(zmst::marginRows(s(), d).size(), 2u);
    EXPECT_EQ(zmst::marginRows(s(), QDate(2026, 12, 14)).size(), 1u);

    const struct {
        QStringList row;
        const char* said;
    } refused[] = {
        {marginRow("15-12-2026", "NFO", 1).replaceInStrings("10", "ten"), "Row 1: FD \"ten\" is not a number."},
        {marginRow("32-12-2026", "NFO", 1), "Row 1: the Date \"32-12-2026\" is not a dd-mm-yyyy date."},
        {marginRow("15-12-2026", "SEGMENT-TOO-LONG", 1), "Row 1: the Segment is longer than 10 characters."},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(zmst::saveMarginPosition(s(), d, {c.row}));
        EXPECT_EQ(last(), c.said) << last().toStdString();
        EXPECT_EQ(zmst::marginRows(s(), d).size(), 2u);
    }
    EXPECT_EQ(zmst::marginFileName("15-12-2026"), "MARGIN_POSITION_15122026.xlsx");
}

class ZarvoMasterScreens : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
};

TEST_P(ZarvoMasterScreens, ShowSaveAndExportFromTheMenu)
{
    percentFixture(db());
    QWidget* w = openFromMenu("per_mst", "Per_zrv");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Percentage");
    control<QPushButton>(*w, "Command1")->click();
    auto* g = control<EditGrid>(*w, "Grid1");
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->cellText(0, 8), "Perc%");
    EXPECT_EQ(g->cellText(1, 2), "P1");
    EXPECT_EQ(g->cellText(1, 8), "100");
    g->setCellText(1, 8, "80");
    control<QPushButton>(*w, "Command2")->click();
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ZRV_DAILYDEPOSIT90").toLongLong(), 3);
    control<QPushButton>(*w, "Command3")->click();
    ASSERT_TRUE(ui().messageTexts().last().endsWith("Percentage_.xlsx"));
    EXPECT_TRUE(QFileInfo(ui().messageTexts().last().mid(29)).isFile());
    w->close();

    QWidget* m = openFromMenu("Mar_pos", "MARGIN_ZRV");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "Margin Position");
    // It opens on the last trading day: today, or the weekday before it (no holidays here).
    QDate last = s().today();
    while (last.dayOfWeek() > 5) last = last.addDays(-1);
    EXPECT_EQ(control<QLineEdit>(*m, "Text1")->text(), last.toString("dd-MM-yyyy"));
    // Show without a date is refused, naming the box.
    ui().clearShown();
    control<QLineEdit>(*m, "Text1")->clear();
    control<QPushButton>(*m, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Enter the Date"});
    control<QLineEdit>(*m, "Text1")->setText("15-12-2026");
    control<QPushButton>(*m, "Command1")->click();
    auto* mg = control<EditGrid>(*m, "Grid1");
    {
        // Every heading shows whole.
        QFont bold = mg->view()->horizontalHeader()->font();
        bold.setBold(true);
        for (int c = 1; c < mg->cols(); ++c)
            for (const QString& line : mg->cellText(0, c).split('\n'))
                EXPECT_GT(mg->columnWidth(c), QFontMetrics(bold).horizontalAdvance(line)) << line.toStdString();
    }
    ASSERT_EQ(mg->rows(), 2);  // the headings and one blank row
    const QStringList row = marginRow("15-12-2026", "NFO", 1);
    for (int c = 1; c <= 25; ++c) mg->setCellText(1, c, row[c - 1]);
    control<QPushButton>(*m, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update");
    control<QPushButton>(*m, "Command1")->click();
    ASSERT_EQ(mg->rows(), 3);
    EXPECT_EQ(mg->cellText(1, 21), "19.25");
    control<QPushButton>(*m, "Command3")->click();
    EXPECT_TRUE(ui().messageTexts().last().endsWith("MARGIN_POSITION_15122026.xlsx"));
}

// Figures typed and not saved are dropped only when the user says so, whether the screen is
// left by Esc, by its "&Exit(Esc)" or with the main window; after a Save it closes at once.
TEST_P(ZarvoMasterScreens, LeavingTheMarginPositionOverFiguresNotSavedAsksFirst)
{
    const auto open = [this] {
        QWidget* m = openFromMenu("Mar_pos", "MARGIN_ZRV");
        control<QLineEdit>(*m, "Text1")->setText("15-12-2026");
        control<QPushButton>(*m, "Command1")->click();
        return m;
    };
    const auto typeFigure = [](QWidget* m) {
        auto* grid = control<EditGrid>(*m, "Grid1");
        const QStringList row = marginRow("15-12-2026", "NFO", 1);
        for (int c = 1; c <= 2; ++c) {
            ASSERT_TRUE(userTypesInCell(*grid, 1, c, row[c - 1]));
            grid->view()->setFocus();  // the typed text goes into its cell
        }
    };
    QWidget* m = open();
    ASSERT_TRUE(m);
    ui().clearShown();
    userPresses(m, Qt::Key_Escape);  // nothing typed: it closes
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_FALSE(visibleTopWindow("MARGIN_ZRV"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const Shown asked{"Margin Position: the grid holds changes that are not saved.\nClose without saving them?", "Margin Position",
                      Icon::Question};
    const struct {
        const char* how;
        std::function<void(QWidget*)> leave;
        bool mainWindow;  // the main window closes (the program ends), not the screen alone
    } ways[] = {
        {"Esc", [](QWidget* w) { userPresses(w, Qt::Key_Escape); }, false},
        {"Exit", [](QWidget* w) { control<QPushButton>(*w, "Command5")->click(); }, false},
        {"the main window", [this](QWidget*) { main_->close(); }, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        m = open();
        typeFigure(m);
        for (const Answer a : {Answer::No, Answer::Yes}) {
            ui().clearShown();
            ui().answer(a);
            way.leave(m);
            QApplication::processEvents();
            EXPECT_EQ(ui().questions, std::vector<Shown>{asked});
            EXPECT_EQ(way.mainWindow ? main_->isVisible() : visibleTopWindow("MARGIN_ZRV") != nullptr, a == Answer::No);
        }
        if (way.mainWindow) {
            ui().answer(Answer::Yes);
            m->close();
            main_->show();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MARGIN_POSITION").toLongLong(), 0);

    m = open();
    typeFigure(m);
    control<QPushButton>(*m, "Command2")->click();
    ASSERT_EQ(ui().messageTexts().last(), "Successfully Update");
    ui().clearShown();
    userPresses(m, Qt::Key_Escape);
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_FALSE(visibleTopWindow("MARGIN_ZRV"));
}

}  // namespace

TAMVEX_ON_ENGINES(ZarvoMasters);
TAMVEX_ON_ENGINES(ZarvoMasterScreens);

}  // namespace tamvex::test
