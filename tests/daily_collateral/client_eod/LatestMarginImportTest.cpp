// The firm's own margin file into LATEST_MARGIN: nine rows per client line, the date's rows
// replaced, EN_NMASS's total margins updated, and bad lines refused by number with nothing
// changed; the screen opened from "MARGIN Import"; on both engines.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_collateral/client_eod/ClientEodScreen.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginImport.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::screenWidget;
using tamvex::test::visibleWindow;

class OwnMarginFile : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        for (const OwnTable* t : {&kLatestMargin, &kEnNmass}) ensureTable(s(), *t);
    }
    QString file(const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QStringLiteral("margin%1.csv").arg(++files_));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    kit::ImportStatus import(const QByteArray& bytes) { return importOwnMarginFile(s(), {"14-06-2024", file(bytes)}); }
    QVariant margin(const char* code, const char* seg)
    {
        return db().scalar("SELECT MARGIN FROM SYSADM.LATEST_MARGIN WHERE WDATE = :D AND CODE = :C AND SEGMENT = :S",
                           {{"D", day}, {"C", code}, {"S", seg}});
    }
    qint64 rowsOfDay() { return count("SELECT COUNT(*) FROM SYSADM.LATEST_MARGIN WHERE WDATE = :D", {{"D", day}}); }
    QTemporaryDir dir_;
    int files_ = 0;
    const QDate day = d("2024-06-14");
};

TEST_P(OwnMarginFile, NineRowsPerClientAndTheDatesClientMargins)
{
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN", "FILENAME"},
           {{day, "OLD", "CM", 5.0, "exchange.csv"}, {d("2024-06-13"), "A1", "CM", 7.0, "old.csv"}});
    insert("SYSADM.EN_NMASS", {"WDATE", "CODE", "SEGMENT", "TOTAL_MARGIN"},
           {{day, "A1", "CM", 1.0}, {day, "A1", "BSEFO", 2.0}, {d("2024-06-13"), "A1", "CM", 3.0}});
    EXPECT_EQ(import("A1,100,,0,1,2,3,4,5,6,extra\r\n\r\n,9,9,9,9,9,9,9,9,9\r\nB2,1.5,2,3,4,5,6,7,8,9.25\r\n"),
              kit::ImportStatus::Imported);
    EXPECT_EQ(messages(), QStringList{"File imported Successfully\n3 lines read, 18 rows stored, 1 skipped (line 3)."});
    EXPECT_EQ(rowsOfDay(), 18);  // the exchange rows of the date are replaced
    EXPECT_DOUBLE_EQ(margin("A1", "CM").toDouble(), 100);
    EXPECT_TRUE(margin("A1", "FO").isNull());
    EXPECT_DOUBLE_EQ(margin("A1", "CD").toDouble(), 0);
    EXPECT_DOUBLE_EQ(margin("B2", "SLB").toDouble(), 9.25);
    EXPECT_EQ(db().scalar("SELECT FILENAME FROM SYSADM.LATEST_MARGIN WHERE CODE = 'B2' AND SEGMENT = 'CM'").toString(), "margin1.csv");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.LATEST_MARGIN WHERE WDATE = :D", {{"D", d("2024-06-13")}}), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE WDATE = :D AND SEGMENT = 'CM'", {{"D", day}}).toDouble(),
                     100);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE SEGMENT = 'BSEFO'").toDouble(), 2);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE WDATE = :D", {{"D", d("2024-06-13")}}).toDouble(), 3);
}

TEST_P(OwnMarginFile, ABadLineIsNamedAndNothingChanges)
{
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN"}, {{day, "OLD", "CM", 5.0}});
    const struct {
        const char* bytes;
        const char* said;
    } cases[] = {{"A1,1,2,3,4,5,6,7,8,9\nB2,1,2,x,4,5,6,7,8,9\n", "margin1.csv, line 2, CD Margin: \"x\" is not a number"},
                 {"A1,1,2,3\n", "margin2.csv, line 1: the line has 4 fields where its layout has 10"},
                 {"A1,1,2,3,4,5,6,7,8,9\nA1,1,2,3,4,5,6,7,8,9\n", "client A1 is on line 1 already"},
                 {"CODEMUCHTOOLONGFORTHECOLUMN,1,2,3,4,5,6,7,8,9\n", "CODE"},
                 {"\n,1,2,3,4,5,6,7,8,9\n", "nothing was imported!\n1 line read, 0 rows stored, 1 skipped (line 2)."}};
    for (const auto& c : cases) {
        ui().clearShown();
        try {
            EXPECT_NE(import(c.bytes), kit::ImportStatus::Imported) << c.bytes;
        } catch (const kit::ImportError& e) {
            ui().message(e.text(), "Error");
        } catch (const std::exception& e) {
            ui().message(QString::fromUtf8(e.what()), "Error");
        }
        ASSERT_EQ(messages().size(), 1) << c.bytes;
        EXPECT_TRUE(messages().front().contains(c.said)) << messages().front().toStdString();
        EXPECT_EQ(rowsOfDay(), 1) << c.bytes;
        EXPECT_DOUBLE_EQ(margin("OLD", "CM").toDouble(), 5) << c.bytes;
    }
    ui().clearShown();
    EXPECT_EQ(importOwnMarginFile(s(), {"14-06-2024", dir_.filePath("none.csv")}), kit::ImportStatus::FileMissing);
    EXPECT_EQ(messages(), QStringList{"File Name is  Missing or Invalid!"});
}

TEST_P(OwnMarginFile, OpensFromTheClientEodMenu)
{
    auto* eod = openClientEod(s(), nullptr);
    ASSERT_NE(eod, nullptr);
    std::unique_ptr<QWidget> keep(eod);
    eod->setAttribute(Qt::WA_DeleteOnClose, false);
    screenWidget<QAction>(eod, "mar_imp_1")->trigger();
    QWidget* w = visibleWindow("LASTEST_MARGIN");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Latest Margin");
    screenWidget<QLineEdit>(w, "Text3")->setText(file("C1,10,20,0,0,0,0,0,0,0\n"));
    screenWidget<QLineEdit>(w, "Text1")->setText("14-06-2024");
    screenWidget<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(screenWidget<QLineEdit>(w, "Text2")->text(), "1");
    EXPECT_DOUBLE_EQ(margin("C1", "FO").toDouble(), 20);
    w->close();
}

TAMVEX_ON_ENGINES(OwnMarginFile);
