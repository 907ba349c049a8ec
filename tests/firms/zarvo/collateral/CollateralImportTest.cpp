// The collateral report imports (layouts, captions, rows passed over, the member map, the
// refusals that change nothing), the pledge file load and the pledge detail, and the screen
// opened from its menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/import/ImportFrame.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/collateral/CollateralImport.h"
#include "firms/zarvo/collateral/PledgeFile.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

using zarvo::collateral::CollateralImportOptions;
using zarvo::collateral::importCollateralReport;
using zarvo::collateral::Segment;

QString headings()
{
    QString t;
    for (int i = 1; i <= 18; ++i) t += QStringLiteral("Heading %1,x\n").arg(i);
    return t;
}

// A caption and the three lines passed over after it; the fourth line is the first row.
QString block(const char* caption) { return QString::fromLatin1(caption) + QStringLiteral(",,\nTM,CP,x\n-,-,-\nskip\n"); }

QString row20(const char* tm, const char* cp, const char* isin, const char* qty)
{
    return QStringLiteral("%1,%2,SEC,SYM,%3,EQ,%4,10.5,1000,20,800,11,12,13,14,15,16,17,18,19\n").arg(tm, cp, isin, qty);
}

class CollateralImport : public SessionDbTest {
protected:
    QString write(const QString& name, const QString& text)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    void map(const char* tmid, const char* client, const char* exch)
    {
        db().exec("INSERT INTO SYSADM.TMMASTER (TMID, CLIENTID, EXCHANGE) VALUES (:T, :C, :E)",
                  {{"T", tmid}, {"C", client}, {"E", exch}});
    }
    QStringList rows(const char* table = "SEC_PLEDGE")
    {
        return tableRows(db(), QStringLiteral("SELECT TDATE, TM, CPUCC, INST_TYPE, SYMB, ISINCD, QTY, PRICE, NET_VALUE_AFTR_LIMITS,"
                                              " FINAL_VALUE, CODE FROM SYSADM.%1 ORDER BY TDATE, CPUCC").arg(table));
    }
    QString last() { return ui().messageTexts().isEmpty() ? QString() : ui().messageTexts().last(); }
    QTemporaryDir dir_;
};

TEST_P(CollateralImport, StoresEachLayoutAndMapsTheCodes)
{
    map("M1", "CLIENTM1", "NFO");
    map("VAND01", "CLIENTV", "NFO");
    map("M1", "CASHM1", "N");
    const QString text = headings() + QStringLiteral("M9,EARLY,row before any caption\n") +
                         block("Total Net value of SEC") + row20("M1", "C1", "INE001", "100") + QStringLiteral("TMX,is a heading\n") +
                         QStringLiteral("\n") + row20("M2", "VAND01", "INE002", "5") +
                         block(" Total NET Value of GSEC ") +
                         QStringLiteral("M1,C3,GS,INE003,GS,7,100,700,0,700,1,2,3,4,5,6,7,8,9\n") +
                         block("Total Net value of OMF") + QStringLiteral("M1,C4,OMF,OM,INE004,XX,3,1,3,0,3,1,2,3,44,5,6,7,8\n");
    const QString path = write("F_12345_SEC_PLEDGE_05042024.csv", text);
    std::vector<qint64> counts;
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, path, "05-04-2024", [&](qint64 n) { counts.push_back(n); }}));
    EXPECT_EQ(last(), "File Successfully Imported\n5 lines read, 4 rows stored.");
    EXPECT_EQ(rows(), QStringList({"2024-04-05|M1|C1|SEC|SYM|INE001|100|10.5|14|19|CLIENTM1",
                                   "2024-04-05|M1|C3|GS|~|INE003|7|100|4|9|CLIENTM1",
                                   "2024-04-05|M1|C4|OMF|OM|INE004|3|1|44|44|CLIENTM1",
                                   "2024-04-05|M2|VAND01|SEC|SYM|INE002|5|10.5|14|19|CLIENTV"}));
    // The row before the first caption is counted, the TM row is not.
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 5);

    // The cash report of the same date maps by TM on exchange N.
    const QString cash = write("C_12345_SEC_PLEDGE_05042024.csv",
                               headings() + block("Total Net value of SEC") + row20("M1", "VAND01", "INE009", "1"));
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Cash, cash, "05-04-2024", {}}));
    EXPECT_EQ(rows("CSEC_PLEDGE"), QStringList({"2024-04-05|M1|VAND01|SEC|SYM|INE009|1|10.5|14|19|CASHM1"}));
}

TEST_P(CollateralImport, RefusesAndFailsWithoutTouchingTheStoredRows)
{
    const QString good = headings() + block("Total Net value of SEC") + row20("M1", "C1", "INE001", "100");
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, write("F_1_SEC_PLEDGE_05042024.csv", good), "05-04-2024", {}}));
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, write("F_1_SEC_PLEDGE_06042024.csv", good), "06-04-2024", {}}));
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 2);

    const struct {
        const char* name;
        const char* date;
        QString text;
        const char* said;  // empty: the run fails naming its line
    } cases[] = {
        {"F_1_SEC_PLEDGE_04042024.csv", "05-04-2024", good, "Not A valid File Date"},
        {"F_1_SEC_PLEDGE_05042024.CSV", "05-04-2024", good, "Not A valid File Date"},
        {"F_1_2_SEC_PLEDGE_05042024.csv", "05-04-2024", good, "Not A valid File Date"},
        {nullptr, "05-04-2024", good, "Not A valid File Name"},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + QStringLiteral("M1,C2,SEC,S,INE2,EQ,1,2\n"), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + row20("M1", "C2", "INE2", "many"), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + QStringLiteral("  \n"), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + block("Total Net value of SEC").left(33), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + QStringLiteral("total net value of sec,,\n"), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + row20("M1", "C2", "INE2", "1,234.5"), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + row20("M1", "", "INE2", "1"), ""},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", good + row20("M1", "C2", "INE2", "NaN"), ""},
        // No row line: the headings cut short, the headings and a caption alone, nothing.
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", headings().left(30), "F_1_SEC_PLEDGE_05042024.csv has no data lines: nothing was imported"},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", headings() + block("Total Net value of SEC") + "\n\n",
         "F_1_SEC_PLEDGE_05042024.csv has no data lines: nothing was imported"},
        {"F_1_SEC_PLEDGE_05042024.csv", "05-04-2024", "", "F_1_SEC_PLEDGE_05042024.csv has no data lines: nothing was imported"},
    };
    for (const auto& c : cases) {
        const QString path = c.name ? write(QString::fromLatin1(c.name), c.text) : dir_.filePath("none.csv");
        ui().clearShown();
        if (*c.said) {
            EXPECT_FALSE(importCollateralReport(s(), {Segment::Fo, path, c.date, {}})) << c.said;
            EXPECT_EQ(last(), c.said);
        } else {
            try {
                importCollateralReport(s(), {Segment::Fo, path, c.date, {}});
                ADD_FAILURE() << "not refused: " << c.text.right(60).toStdString();
            } catch (const kit::ImportError& e) {
                EXPECT_TRUE(e.text().contains("line ")) << e.text().toStdString();
            }
        }
        EXPECT_EQ(rows(), before);
    }
}

TEST_P(CollateralImport, ReplacesTheDatesRowsOnly)
{
    const QString one = headings() + block("Total Net value of SEC") + row20("M1", "C1", "INE001", "100") + row20("M1", "C2", "INE001", "1");
    const QString two = headings() + block("Total Net value of SEC") + row20("M1", "C5", "INE005", "50");
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, write("F_1_SEC_PLEDGE_05042024.csv", one), "05-04-2024", {}}));
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, write("F_1_SEC_PLEDGE_06042024.csv", one), "06-04-2024", {}}));
    map("M1", "LATE", "NFO");
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, write("F_2_SEC_PLEDGE_05042024.csv", two), "05-04-2024", {}}));
    EXPECT_EQ(rows(), QStringList({"2024-04-05|M1|C5|SEC|SYM|INE005|50|10.5|14|19|LATE",
                                   "2024-04-06|M1|C1|SEC|SYM|INE001|100|10.5|14|19|~",
                                   "2024-04-06|M1|C2|SEC|SYM|INE001|1|10.5|14|19|~"}));
}

TEST_P(CollateralImport, TwoMapRowsForOneCodeFailTheRun)
{
    map("M1", "A", "NFO");
    map("M1", "B", "NFO");
    const QString one = headings() + block("Total Net value of SEC") + row20("M1", "C1", "INE001", "100");
    EXPECT_THROW(importCollateralReport(s(), {Segment::Fo, write("F_1_SEC_PLEDGE_05042024.csv", one), "05-04-2024", {}}), kit::ImportError);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(CollateralImport, LoadsThePledgeFileAsItIsOrNotAtAll)
{
    const QString path = write("pledge.csv", QStringLiteral("Head A,Head B\n\"X, Y\",2,3\n1\n"));
    ASSERT_TRUE(zarvo::collateral::loadPledgeFile(s(), path));
    EXPECT_EQ(last(), "Trade Imported Successfully\n3 lines read, 3 rows stored.");
    const char* q = "SELECT A, B, C, AS1 FROM SYSADM.PLEDGE_TEMP ORDER BY A";
    EXPECT_EQ(tableRows(db(), q), QStringList({"1|~|~|~", "Head A|Head B|~|~", "X, Y|2|3|~"}));
    // A field too long for its column: nothing changes, the line is named.
    const QString bad = write("bad.csv", QStringLiteral("ok,1\n%1,2\n").arg(QString(101, QLatin1Char('z'))));
    EXPECT_FALSE(zarvo::collateral::loadPledgeFile(s(), bad));
    EXPECT_TRUE(last().startsWith("import Aborted\nbad.csv, line 2: ")) << last().toStdString();
    EXPECT_EQ(tableRows(db(), q), QStringList({"1|~|~|~", "Head A|Head B|~|~", "X, Y|2|3|~"}));
    // A file of no line after its heading empties nothing.
    for (const char* text : {"", "Head A,Head B\n", "\n\n \n", "Head A\n\n\n"}) {
        EXPECT_FALSE(zarvo::collateral::loadPledgeFile(s(), write("none.csv", text))) << text;
        EXPECT_EQ(last(), "none.csv has no data lines: nothing was imported");
        EXPECT_EQ(tableRows(db(), q), QStringList({"1|~|~|~", "Head A|Head B|~|~", "X, Y|2|3|~"}));
    }
}

TEST_P(CollateralImport, DetailSumsTheLedgerPledgesPerReportRow)
{
    const QString one = headings() + block("Total Net value of SEC") + row20("M1", "C1", "INE001", "100") +
                        row20("M1", "C1", "INE001", "100") + row20("M1", "C2", "INE002", "7");
    ASSERT_TRUE(importCollateralReport(s(), {Segment::Fo, write("F_1_SEC_PLEDGE_05042024.csv", one), "05-04-2024", {}}));
    db().exec("INSERT INTO SYSADM.DEMATLGR (TRADING_CODE, ISINCODE, TRXTYPE, DEBIT, CREDIT, DDATE) VALUES"
              " ('C1', 'INE001', 'M', 60, NULL, '2024-01-01'), ('C1', 'INE001', 'M', 10, 5, '2024-05-01'),"
              " ('C1', 'INE001', 'R', 999, 0, '2024-01-01'), ('C2', 'INE009', 'M', 1, 0, '2024-01-01')");
    const auto detail = [&](const char* exch) {
        Result rs = zarvo::collateral::pledgeDetail(s(), exch, QDate(2024, 4, 5));
        QStringList out;
        while (rs.next()) out << rs.row().text(1) + "|" + rs.row().text(3) + "|" + rs.row().text(4);
        return out;
    };
    // Two identical report rows form one group that counts each ledger row twice.
    EXPECT_EQ(detail("FO"), QStringList({"C1|130|100"}));
    EXPECT_TRUE(detail("fo").isEmpty());
    EXPECT_EQ(zarvo::collateral::pledgeDetailFileName("05-04-2024"), "PLG_Details_05042024.xlsx");
}

class CollateralScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    QTemporaryDir dir_;
};

TEST_P(CollateralScreen, ImportsShowsAndExportsFromTheMenu)
{
    QWidget* w = openFromMenu("plg_imp", "ZRV_Pledge");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pledge Imp");
    EXPECT_EQ(control<QLineEdit>(*w, "Text4")->text(), "15-06-2024");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "FO");
    const QString path = dir_.filePath("F_1_SEC_PLEDGE_15062024.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((headings() + block("Total Net value of SEC") + row20("M1", "C1", "INE001", "100")).toUtf8());
    f.close();
    db().exec("INSERT INTO SYSADM.DEMATLGR (TRADING_CODE, ISINCODE, TRXTYPE, DEBIT, CREDIT, DDATE) VALUES"
              " ('C1', 'INE001', 'M', 60, 0, '2024-01-01')");
    control<QLineEdit>(*w, "Text1")->setText(path);
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Imported\n1 line read, 1 row stored.");
    EXPECT_EQ(control<QLineEdit>(*w, "Text2")->text(), "c:\\C_MemberId_SEC_PLEDGE_DDMMYYY.csv");  // the cash file's path stays
    control<QPushButton>(*w, "Command9")->click();
    auto* g = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->cellText(0, 4), "PLG_HOLDING");
    EXPECT_EQ(g->cellText(1, 2), "C1");
    control<QPushButton>(*w, "Command8")->click();
    ASSERT_TRUE(ui().messageTexts().last().startsWith("File Successfully Exported : "));
    EXPECT_TRUE(ui().messageTexts().last().endsWith("PLG_Details_15062024.xlsx"));
    EXPECT_TRUE(QFileInfo(ui().messageTexts().last().mid(29)).isFile());

    // Exit closes with a bad date in the box.
    QPointer<QWidget> open = w;
    auto* date = control<QLineEdit>(*w, "Text4");
    auto* exit = control<QPushButton>(*w, "Command2");
    QApplication::setActiveWindow(w);
    date->setFocus();
    date->setText("32-13-2026");
    QApplication::processEvents();
    ui().clearShown();
    exit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(" | ").toStdString();
    exit->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

}  // namespace

TAMVEX_ON_ENGINES(CollateralImport);
TAMVEX_ON_ENGINES(CollateralScreen);

}  // namespace tamvex::test
