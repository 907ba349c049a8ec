// Weekly crystallization: bills of the range beside the running balances of their segment on
// the posting date (rows of type M or without a type left out, margin accounts on request,
// clearing members' own codes left out), the segment filter, the screen's export; and the MCX
// detail file loaded under a date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/reports/CrystalScreen.h"
#include "firms/zarvo/reports/Crystallization.h"
#include "firms/zarvo/reports/McxDetail.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"

namespace tamvex::zarvo::reports {
namespace crystal_test {

std::string lines(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

void addLedgers(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, MARGINACCOUNT) VALUES ('C1', 'ONE', 'M1'), ('C2', 'TWO', 'M1'),"
            " ('M1', 'MARGIN', NULL), ('CLRM', 'MEMBER', NULL)");
    db.exec("INSERT INTO COMM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE')");
    db.exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE')");
    db.exec("INSERT INTO COMM.PARTYMST_FIXES (PARTY_CD, EXCHANGE, CASHMARGINACCOUNTCODE) VALUES ('C1', 'MCX', 'CM1')");
    db.exec("INSERT INTO SYSADM.PARA (FOCMID) VALUES ('CLRM')");
    const char* trn = "INSERT INTO %1.PARTYTRN (PARTY_CD, WDATE, SEGMENT, EXCHANGE, TRN_TYPE, DEBIT, CREDIT) VALUES %2";
    db.exec(QString(trn).arg("SYSADM",
                             "('C1', '2024-06-03', 'NSE', NULL, 'V', 0, 100), ('C1', '2024-06-10', 'NFO', NULL, 'V', 40, 0),"
                             " ('C1', '2024-06-10', NULL, NULL, 'B', 10, 0), ('C1', '2024-06-10', 'NSE', NULL, 'M', 999, 0),"
                             " ('C1', '2024-06-10', 'NSE', NULL, NULL, 999, 0), ('C1', '2024-06-12', 'NSE', NULL, 'V', 0, 5),"
                             " ('C1', '2024-06-10', 'MCX-SX', NULL, 'V', 0, 1), ('M1', '2024-06-05', 'BSE', NULL, 'V', 0, 1000),"
                             " ('C2', '2024-06-12', 'NSE', NULL, 'V', 0, 9)"));
    db.exec(QString(trn).arg("COMM", "('C1', '2024-06-10', NULL, 'MCX', 'V', 0, 7), ('CM1', '2024-06-01', NULL, 'MCX', 'V', 0, 50),"
                                     " ('C1', '2024-06-10', NULL, 'NCDEX', 'V', 3, 0), ('CM1', '2024-06-01', NULL, 'NCDEX', 'V', 0, 70)"));
    db.exec(QString(trn).arg("CURR", "('C1', '2024-06-09', NULL, 'NSE', 'V', 0, 20)"));
    // Bills: two CM rows of one group, one posted on a day without a ledger row, out of range,
    // a clearing member's own, a code without a master row.
    db.exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, TDATE, DELVDATE, BALANCE) VALUES ('C1', '2024-06-10', '2024-06-10', -30),"
            " ('C1', '2024-06-10', '2024-06-10', -20), ('C2', '2024-06-10', '2024-06-11', 5), ('C1', '2024-06-09', '2024-06-10', 1),"
            " ('CLRM', '2024-06-10', '2024-06-10', 4), ('NOBODY', '2024-06-10', '2024-06-10', 4)");
    db.exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE, BILLDATE, NETAMT) VALUES ('C1', '2024-06-14', '2024-06-10', -12)");
    db.exec("INSERT INTO CURR.CUBILL (CLIENTID, BDATE, BILLDATE, NETAMT) VALUES ('C1', '2024-06-10', '2024-06-10', 3)");
    db.exec("INSERT INTO COMM.COBILL (CLIENTID, EXCHANGE, BDATE, BILLDATE, NETAMT) VALUES ('C1', 'MCX', '2024-06-10', '2024-06-10', 8),"
            " ('C1', 'NCDEX', '2024-06-10', '2024-06-10', 2), ('C1', 'ICEX', '2024-06-10', '2024-06-10', 1)");
}

QStringList shown(const std::vector<CrystalRow>& rows)
{
    QStringList out;
    for (const CrystalRow& r : rows)
        out << QStringList{r.code, r.name, r.exch, r.trDate.toString("dd-MM"), r.postDate.toString("dd-MM"), QString::number(r.mtm),
                           r.finBal ? QString::number(*r.finBal) : QStringLiteral("-")}
                   .join('|');
    return out;
}

class Crystallization : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        addLedgers(db());
    }
    QStringList run(const QString& segment, bool margin, const QDate& to = QDate(2024, 6, 14))
    {
        return shown(crystallization(s(), {QDate(2024, 6, 10), to, segment, margin}));
    }
};

TEST_P(Crystallization, BillsBesideTheSegmentBalanceOfThePostingDate)
{
    EXPECT_EQ(lines(run("ALL", false)), lines({"C1|ONE|CM|10-06|10-06|-50|100", "C2|TWO|CM|10-06|11-06|5|-",
                                               "C1|ONE|NFO|14-06|10-06|-12|-50", "C1|ONE|CURR|10-06|10-06|3|20",
                                               "C1|ONE|ICEX|10-06|10-06|1|-", "C1|ONE|MCX|10-06|10-06|8|7",
                                               "C1|ONE|NCDEX|10-06|10-06|2|-3"}));
    // The margin accounts change only the balances: M1 for both its clients, CM1 on MCX only.
    EXPECT_EQ(lines(run("ALL", true)), lines({"C1|ONE|CM|10-06|10-06|-50|1100", "C2|TWO|CM|10-06|11-06|5|-",
                                              "C1|ONE|NFO|14-06|10-06|-12|-50", "C1|ONE|CURR|10-06|10-06|3|20",
                                              "C1|ONE|ICEX|10-06|10-06|1|-", "C1|ONE|MCX|10-06|10-06|8|57",
                                              "C1|ONE|NCDEX|10-06|10-06|2|-3"}));
    const struct {
        const char* segment;
        QStringList rows;
    } filters[] = {
        {"CM", {"C1|ONE|CM|10-06|10-06|-50|100", "C2|TWO|CM|10-06|11-06|5|-"}},
        {"FO", {"C1|ONE|NFO|14-06|10-06|-12|-50"}},
        {"CURR", {"C1|ONE|CURR|10-06|10-06|3|20"}},
        {"COM", {"C1|ONE|MCX|10-06|10-06|8|7", "C1|ONE|NCDEX|10-06|10-06|2|-3"}},
    };
    for (const auto& f : filters) EXPECT_EQ(lines(run(f.segment, false)), lines(f.rows)) << f.segment;
    EXPECT_TRUE(run("ALL", false, QDate(2024, 6, 9)).isEmpty());
    EXPECT_TRUE(run("ALL", false, QDate()).isEmpty());
}

TEST_P(Crystallization, OpeningBalanceOfAClientBilledInOneLedgerOnly)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C3', 'THREE')");
    db().exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME) VALUES ('C4', 'FOUR')");
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, SEGMENT, TRN_TYPE, DEBIT, CREDIT) VALUES"
              " ('C3', '2024-06-01', 'NFO', 'V', 0, 70), ('C3', '2024-06-11', NULL, 'V', 20, 0)");
    db().exec("INSERT INTO CURR.PARTYTRN (PARTY_CD, WDATE, EXCHANGE, TRN_TYPE, DEBIT, CREDIT) VALUES"
              " ('C4', '2024-06-02', 'NSE', 'V', 0, 30), ('C4', '2024-06-10', 'NSE', 'V', 0, 1)");
    db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE, BILLDATE, NETAMT) VALUES ('C3', '2024-06-12', '2024-06-11', 6)");
    db().exec("INSERT INTO CURR.CUBILL (CLIENTID, BDATE, BILLDATE, NETAMT) VALUES ('C4', '2024-06-10', '2024-06-10', 4)");
    EXPECT_EQ(lines(run("FO", false)), lines({"C1|ONE|NFO|14-06|10-06|-12|-50", "C3|THREE|NFO|12-06|11-06|6|50"}));
    EXPECT_EQ(lines(run("CURR", true)), lines({"C1|ONE|CURR|10-06|10-06|3|20", "C4|FOUR|CURR|10-06|10-06|4|31"}));
}

TEST_P(Crystallization, ScreenShowsAndExportsFromTheMenu)
{
    MenuRegistry registry;
    registerFirmsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("week_cryst")->isEnabled());
    window.menuControl("week_cryst")->trigger();
    QApplication::processEvents();
    auto* screen = static_cast<Crystal_weekly*>(test::visibleTopWindow("Crystal_weekly"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(test::control<QComboBox>(*screen, "Combo1")->currentText(), "ALL");
    auto* grid = test::control<ReportGrid>(*screen, "Grid1");
    const int said = ui().messageTexts().size();
    test::control<QPushButton>(*screen, "Command2")->click();  // no from date: nothing at all
    EXPECT_EQ(ui().messageTexts().size(), said);

    auto* from = test::control<QLineEdit>(*screen, "Text1");
    auto* to = test::control<QLineEdit>(*screen, "Text2");
    from->setText("100624");
    screen->Text1_LostFocus();
    to->setText("14062024");
    screen->Text2_LostFocus();
    EXPECT_EQ(from->text(), "10-06-2024");
    test::control<QComboBox>(*screen, "Combo1")->setCurrentText("COM");
    test::control<QPushButton>(*screen, "Command2")->click();
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 7), "FINBAL");
    EXPECT_EQ(grid->cellText(1, 3), "MCX");
    EXPECT_EQ(grid->displayText(1, 4), "10-06-2024");
    EXPECT_EQ(grid->displayText(2, 7), "-3.00");

    to->setText("15-06-2024");
    test::control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    to->setText("14-06-2024");
    test::control<QPushButton>(*screen, "Command6")->click();
    const QString path = QDir(s().programFolder()).filePath("WEEKLY_CRYSTAL_14062024.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    const SheetCells cells = WorkbookReader(path).sheet(0);
    EXPECT_EQ(cells.text(1, 1), "CODE");
    EXPECT_EQ(cells.text(3, 3), "NCDEX");
    EXPECT_EQ(cells.lastRow(1), 3);
    // MTM and FINBAL are numbers a spreadsheet sums, not texts.
    for (int row : {2, 3})
        for (int col : {6, 7}) EXPECT_EQ(cells.value(row, col).typeId(), QMetaType::Double) << row << "," << col;
    EXPECT_DOUBLE_EQ(cells.value(3, 7).toDouble(), -3.0);
    screen->close();
}

class McxDetail : public test::SessionDbTest {
protected:
    // A CSV file of 87 columns: the heading, then the rows given (column: text).
    QString file(const std::vector<std::map<int, QString>>& rows)
    {
        const QString path = QDir(dir_.path()).filePath("detail.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringList heading;
        for (int c = 1; c <= 87; ++c) heading << QString("H%1").arg(c);
        f.write(heading.join(',').toUtf8() + "\r\n");
        for (const auto& row : rows) {
            QStringList cells;
            for (int c = 1; c <= 87; ++c) cells << (row.count(c) ? row.at(c) : QString());
            f.write(cells.join(',').toUtf8() + "\r\n");
        }
        return path;
    }
    QStringList stored()
    {
        return test::tableRows(db(), "SELECT WDATE, A1, A2, A53, A66, A67, A87 FROM SYSADM.MCX_DETAIL ORDER BY A2");
    }
    QTemporaryDir dir_;
};

TEST_P(McxDetail, ReplacesTheDatesRowsAndRefusesBadRowsWithoutChange)
{
    const QDate day(2024, 6, 14);
    const QString path = file({{{1, "1"}, {2, "A"}, {53, "O'NEIL'S"}, {66, "12.5"}, {67, "it's"}},
                               {{2, "B"}, {87, "3"}},                // empty column A between filled rows
                               {{1, "3"}, {2, "C"}},
                               {{2, "D"}, {66, "7"}}});              // below the last filled cell of column A
    for (int pass = 0; pass < 2; ++pass) {
        const McxDetailOutcome out = importMcxDetail(s(), day, path);
        EXPECT_EQ(out.message, "Successfully Imported\n3 lines read, 3 rows stored.");
        EXPECT_EQ(out.rows, 3);
    }
    const QStringList three{"2024-06-14|1|A|ONEILS|12.5|it's|~", "2024-06-14|~|B|~|~|~|3", "2024-06-14|3|C|~|~|~|~"};
    EXPECT_EQ(lines(stored()), lines(three));

    const struct {
        std::map<int, QString> row;
        const char* said;
    } bad[] = {
        {{{1, "1"}, {66, "twelve"}}, "detail.csv, sheet detail, cell BN2, A66: \"twelve\" is not a number; nothing was imported."},
        {{{1, "1"}, {5, QString(101, 'x')}},
         "detail.csv, sheet detail, cell E2, A5: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is longer than 100 characters; nothing was imported."},
        {{{1, "1"}, {70, "NaN"}}, "detail.csv, sheet detail, cell BR2, A70: \"NaN\" is not a number; nothing was imported."},
        {{{1, "1"}, {87, "1e5"}}, "detail.csv, sheet detail, cell CI2, A87: \"1e5\" is not a number; nothing was imported."},
        {{{1, "1"}, {80, "1234567890123456"}},
         "detail.csv, sheet detail, cell CB2, A80: \"1234567890123456\" does not fit its column (at most 12 digits before the point);"
         " nothing was imported."},
        {{{1, "1"}, {66, "1,234.5"}, {87, "3"}},
         "detail.csv, sheet detail, cell CJ2: a value after the layout's 87 columns (a number written with a comma?);"
         " nothing was imported."},
    };
    for (const auto& b : bad) {
        const McxDetailOutcome out = importMcxDetail(s(), day, file({b.row}));
        EXPECT_EQ(out.message, b.said);
        EXPECT_EQ(out.title, "Validate");
        EXPECT_EQ(lines(stored()), lines(three));
    }
    EXPECT_EQ(importMcxDetail(s(), {}, path).message, "Date is Missing");
    EXPECT_EQ(importMcxDetail(s(), day, dir_.filePath("none.csv")).message, "Missing or Invalid File!");
    // Only the heading, or nothing at all: refused, the date's rows stay.
    EXPECT_EQ(importMcxDetail(s(), day, file({})).message, "detail.csv has no data lines: nothing was imported");
    QFile(path).open(QIODevice::WriteOnly | QIODevice::Truncate);
    EXPECT_EQ(importMcxDetail(s(), day, path).message, "detail.csv has no data lines: nothing was imported");
    EXPECT_EQ(lines(stored()), lines(three));
}

TAMVEX_ON_ENGINES(Crystallization);
TAMVEX_ON_ENGINES(McxDetail);

}  // namespace crystal_test

}  // namespace tamvex::zarvo::reports
