// T5 debit screen: the "NG" pay-in date list, the ten-date calculation (the ledger read once
// gives what a run per date gives, both ledgers), the ageing of the stored debits, and the
// screen opened from its menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/LoginTestHelpers.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/t5_range/T5Range.h"
#include "securities/t5/T5Debits.h"
#include "securities/t5/T5Profile.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"

using namespace tamvex;
using tamvex::test::control;

namespace {

const QDate kD1(2024, 6, 14), kD2(2024, 6, 12), kD3(2024, 6, 10);

// A small back office over three NG pay-in dates: C1 owes and pays in between the dates
// (one bank receipt realised late), holds X bought in a settlement paid in on D3 and sells
// it later; C2 owes on all dates; HO1 is a head-office client.
void addBackOffice(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, GROUPLEVEL1, BRANCHIND, ACSTATUS) VALUES"
            " ('C1', 'CLIENT ONE', 'U1', 'Sundry', 'B1', 'Enabled'), ('C2', 'CLIENT TWO', 'U2', 'Sun', 'B1', 'Closed'),"
            " ('HO1', 'HEAD OFFICE', 'U3', 'Sundry', 'HO', 'Enabled')");
    const struct {
        const char *code, *bill;
        QDate wdate, real;
        double debit, credit;
    } ledger[] = {
        {"C1", "BILL1", kD3.addDays(-5), {}, 10000, 0},
        {"C1", "JV1", kD2.addDays(-1), {}, 0, 2000},
        {"C1", "BRV1", kD2, kD1, 0, 3000},       // entered on D2, realised on D1
        {"C1", "BRV2", kD1.addDays(1), kD1.addDays(2), 0, 1500},
        {"C1", "DLV1", kD1.addDays(1), {}, 0, 700},  // no adjustment
        {"C2", "BILL2", kD3.addDays(-2), {}, 4000, 0},
        {"C2", "BILL3", kD2.addDays(-1), {}, 600, 0},
        {"HO1", "BILL4", kD3.addDays(-2), {}, 9000, 0},
    };
    for (const auto& l : ledger)
        db.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, REALDATE, DEBIT, CREDIT, BILLNO, TRN_TYPE)"
                " VALUES (:C, :W, :R, :DR, :CR, :B, 'N')",
                {{"C", l.code}, {"W", l.wdate}, {"R", l.real}, {"DR", l.debit}, {"CR", l.credit}, {"B", l.bill}});
    const struct {
        const char* settno;
        QDate payin;
    } setts[] = {{"NG2024001", kD3}, {"NG2024002", kD2}, {"NG2024003", kD1}, {"NN2024004", kD1.addDays(-1)},
                 {"NG2024005", kD1.addDays(3)}};
    for (const auto& st : setts)
        db.exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PAYINDATE) VALUES (:S, :P)", {{"S", st.settno}, {"P", st.payin}});
    db.exec("INSERT INTO SYSADM.SCRIPSUM (CLIENTCD, SCRIPCD, SETTNO, NETVALUE, JDFLAG) VALUES"
            " ('C1', 'X', 'NG2024001', -4000, 'D'), ('C1', 'X', 'NG2024003', 5000, 'S'), ('C1', 'X', 'NG2024005', -800, 'D')");
}

class T5RangeTest : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addBackOffice(db());
        s().gCompanyName = QStringLiteral("DEMO BROKING LTD");
        t5range::ensureT5RangeTables(s());
    }
    // The rows as "date|text...|amount", the amount to the paisa.
    QStringList rows(const QString& sql, const Binds& binds = {})
    {
        QStringList out;
        for (const Row& r : db().rows(sql, binds)) {
            QStringList cells;
            for (int i = 0; i + 1 < r.size(); ++i) cells << (i == 0 && r.date(0).isValid() ? r.date(0).toString(Qt::ISODate) : r.text(i));
            cells << QString::number(r.num(r.size() - 1), 'f', 2);
            out << cells.join('|');
        }
        return out;
    }
    QStringList stored() { return rows("SELECT TDATE, CODE, T5_DEBIT FROM SYSADM.T5DEBIT_RANGE ORDER BY TDATE, CODE"); }
    QStringList storedParts()
    {
        return rows("SELECT TDATE, CODE, SCRIP, T5_DEBIT FROM SYSADM.T5DEBIT_DETAIL_RANGE ORDER BY TDATE, CODE, SCRIP, T5_DEBIT");
    }
    QStringList debitsOn(const QDate& d)
    {
        return rows("SELECT CODE, T5_DEBIT FROM SYSADM.T5DEBIT_RANGE WHERE TDATE = :D ORDER BY CODE", {{"D", d}});
    }
    void store(const char* code, const QDate& d, double debit)
    {
        db().exec("INSERT INTO SYSADM.T5DEBIT_RANGE (TDATE, CODE, T5_DEBIT) VALUES (:D, :C, :V)", {{"D", d}, {"C", code}, {"V", debit}});
    }
    QStringList aged(const std::vector<QDate>& dates, const QString& client = {})
    {
        const t5range::Query q = t5range::ageingQuery(s(), dates, client);
        QStringList out;
        for (const Row& r : db().rows(q.sql, q.binds)) {
            QStringList cells{r.text(0), r.text(1), r.text(3)};
            for (int i = 4; i < r.size(); ++i) cells << QString::number(r.num(i), 'f', 2);
            out << cells.join('|');
        }
        out.sort();
        return out;
    }
};

TEST_P(T5RangeTest, DateListTakesTheTenLatestNgPayinsWithinFiftyDays)
{
    EXPECT_EQ(t5range::payinDates(s(), kD1.addDays(1)), (std::vector<QDate>{kD1, kD2, kD3}));  // not itself a pay-in
    EXPECT_EQ(t5range::payinDates(s(), kD2), (std::vector<QDate>{kD2, kD3}));
    EXPECT_EQ(t5range::payinDates(s(), kD3.addDays(50)).back(), kD3);  // both ends included
    EXPECT_EQ(t5range::payinDates(s(), kD3.addDays(51)).back(), kD2);
    EXPECT_TRUE(t5range::payinDates(s(), {}).empty());
    for (int i = 0; i < 12; ++i)
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PAYINDATE) VALUES (:S, :P)",
                  {{"S", QStringLiteral("NG2023%1").arg(i, 3, 10, QChar('0'))}, {"P", kD3.addDays(-1 - i)}});
    const std::vector<QDate> ten = t5range::payinDates(s(), kD1);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.front(), kD1);
    EXPECT_EQ(ten.back(), kD3.addDays(-7));
}

TEST_P(T5RangeTest, TenDateRunGivesWhatOneRunPerDateGives)
{
    const std::vector<QDate> dates{kD1, QDate(), kD2, kD3};
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clear balance" : "plain");
        for (const QDate& d : dates) t5::computeT5Debits(s(), t5::debitRangeProfile(s(), clear), {d, {}, {}, {}});
        const QStringList oneByOne = stored(), partsOneByOne = storedParts();
        db().exec("DELETE FROM SYSADM.T5DEBIT_RANGE");
        db().exec("DELETE FROM SYSADM.T5DEBIT_DETAIL_RANGE");
        QStringList captions;
        t5range::calculateT5Range(s(), {dates, {}, {}, clear, [&](const QString& c) { captions << c; }});
        EXPECT_EQ(stored(), oneByOne);
        EXPECT_EQ(storedParts(), partsOneByOne);
        EXPECT_EQ(captions.size(), 3 * 7);
        EXPECT_EQ(captions.last(), "T5DEBIT");
    }
    // Clear balance on D2: C1 owes 10000 less 2000 paid before D2; the bank receipt entered on
    // D2 and realised after it counts in neither part; 1500 comes later; X, not bought on D2,
    // sold on balance for 4200 later, counts in full.
    EXPECT_EQ(debitsOn(kD2), QStringList({"C1|-2300.00", "C2|-4600.00"}));
    // On D3 X bought for 4000 is held: its later sale counts up to 4000, 1000 over it less the
    // 800 bought later adds 200, and C1 owes nothing.
    EXPECT_EQ(storedParts().filter("2024-06-10|C1"),
              QStringList({"2024-06-10|C1|Adjustment|6500.00", "2024-06-10|C1|Opening|-10000.00", "2024-06-10|C1|X|200.00",
                           "2024-06-10|C1|X|4000.00"}));
    // The plain ledger counts the receipt on D2 and the head-office client.
    t5range::calculateT5Range(s(), {{kD2}, {}, {}, false, {}});
    EXPECT_EQ(debitsOn(kD2), QStringList({"C2|-4600.00", "HO1|-9000.00"}));
}

TEST_P(T5RangeTest, ClientAndExclusionBoxesApplyToEveryDate)
{
    const std::vector<QDate> dates{kD1, kD2, kD3};
    t5range::calculateT5Range(s(), {dates, {}, {}, true, {}});
    t5range::calculateT5Range(s(), {dates, "C2", {}, true, {}});
    EXPECT_EQ(stored(), QStringList({"2024-06-10|C2|-4000.00", "2024-06-12|C2|-4600.00", "2024-06-14|C2|-4600.00"}));
    t5range::calculateT5Range(s(), {dates, {}, "C2,HO1", true, {}});
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT CODE FROM SYSADM.T5DEBIT_RANGE"), QStringList({"C1"}));
    // Nothing to compute: nothing stored is removed.
    EXPECT_EQ(t5range::calculateT5Range(s(), {{QDate(), QDate()}, {}, {}, true, {}}), 0);
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT CODE FROM SYSADM.T5DEBIT_RANGE"), QStringList({"C1"}));
}

TEST_P(T5RangeTest, AgeingCapsOlderColumnsAndKeepsDebtorsOf500)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, GROUPLEVEL1, BRANCHIND, ACSTATUS) VALUES"
              " ('A', 'A', 'UA', 'Sun', 'B1', 'Closed'), ('B', 'B', 'UB', 'Sun', 'B1', 'Closed'),"
              " ('E', 'E', 'UE', 'Sun', 'B1', 'Enabled'), ('F', 'F', 'UF', 'Sun', 'B1', 'Closed'),"
              " ('G', 'G', 'UG', 'Sun', 'B1', 'Enabled'), ('TM', 'TM', 'UT', 'Sun', 'TM01', 'Enabled'),"
              " ('HD', 'HD', 'UH', 'Sun', 'H.O.', 'Enabled'), ('NB', 'NB', 'UN', 'Sun', NULL, 'Enabled'),"
              " ('M-1', 'M', 'UM', 'Sun', 'B1', 'Enabled')");
    const QDate d4 = kD3.addDays(-2), old = kD3.addDays(-3);
    const std::vector<QDate> dates{kD1, kD2, kD3, d4};
    store("A", kD1, -1000), store("A", kD2, -3000), store("A", kD3, -500);  // and 0 on D4
    store("B", kD1, -500);
    store("C1", kD1, -499.99);  // status "Enabled": kept
    store("C2", kD1, -499.99);  // not
    store("E", kD2, -2000);  // "E" status with T1 of 0: every column ages to 0
    store("F", kD2, -2000), store("F", old, -9000);  // T1 of 0: gone whatever it owed
    store("G", old, -7000);  // a date outside the list counts for nothing
    for (const char* c : {"TM", "HD", "NB", "M-1", "HO1"}) store(c, kD1, -5000);
    const QString zeros6 = "|0.00|0.00|0.00|0.00|0.00|0.00";
    EXPECT_EQ(aged(dates), QStringList({"A|UA|B1|-1000.00|-1000.00|-500.00|0.00" + zeros6,
                                        "B|UB|B1|-500.00|0.00|0.00|0.00" + zeros6,
                                        "C1|U1|B1|-499.99|0.00|0.00|0.00" + zeros6,
                                        "E|UE|B1|0.00|0.00|0.00|0.00" + zeros6}));
    EXPECT_EQ(aged(dates, "A"), QStringList({"A|UA|B1|-1000.00|-1000.00|-500.00|0.00" + zeros6}));
    EXPECT_TRUE(aged({}).isEmpty());

    // A debit stored without an amount reads 0.00, never an empty cell beside the others.
    db().exec("INSERT INTO SYSADM.T5DEBIT_RANGE (TDATE, CODE, T5_DEBIT) VALUES (:D, 'G', NULL)", {{"D", kD1}});
    const t5range::Query q = t5range::ageingQuery(s(), dates, "G");
    const std::vector<Row> rows = db().rows(q.sql, q.binds);
    ASSERT_EQ(rows.size(), 1u);
    for (int i = 4; i < rows[0].size(); ++i) EXPECT_FALSE(rows[0].isNull(i)) << i;
}

class T5RangeScreen : public test::LoginDbTest {};

TEST_P(T5RangeScreen, CalculatesAgesAndExportsFromTheMenu)
{
    addBackOffice(db());
    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("t5_debit_calc")->isEnabled());
    window.menuControl("t5_debit_calc")->trigger();
    QApplication::processEvents();
    QWidget* screen = test::visibleTopWindow("T5_debitcalc");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "T5 Debit Calc");
    auto* date = control<QLineEdit>(*screen, "Text1");
    auto* list = control<EditGrid>(*screen, "FP");
    // The session's day opens the screen with its pay-in dates listed.
    EXPECT_EQ(date->text(), "15-06-2024");
    EXPECT_EQ(list->cellText(1, 1), "14-06-2024");
    EXPECT_EQ(list->cellText(3, 1), "10-06-2024");
    // A date with fewer pay-ins empties the rows below them.
    date->setText("120624");
    QMetaObject::invokeMethod(screen, "Text1_LostFocus");
    EXPECT_EQ(date->text(), "12-06-2024");
    EXPECT_EQ(list->cellText(1, 1), "12-06-2024");
    EXPECT_EQ(list->cellText(3, 1), "");
    date->setText("31-02-2024");
    QMetaObject::invokeMethod(screen, "Text1_LostFocus");
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Date");
    date->setText("14-06-2024");
    QMetaObject::invokeMethod(screen, "Text1_LostFocus");

    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(control<QLabel>(*screen, "Label10")->text(), "T5DEBIT");
    EXPECT_EQ(date->text(), "14-06-2024");
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 1), "CODE");
    EXPECT_EQ(grid->cellText(0, 14), "T10");
    QStringList lines;
    for (int r = 1; r < grid->rows(); ++r)
        lines << grid->cellText(r, 1) + "|" + QString::number(grid->cellText(r, 5).toDouble(), 'f', 2) + "|" +
                     QString::number(grid->cellText(r, 6).toDouble(), 'f', 2);
    lines.sort();
    // C1 on D1: 10000 less 2000 and 3000 (realised on D1), 1500 later; on D2 -2300.
    EXPECT_EQ(lines, QStringList({"C1|-3500.00|-2300.00", "C2|-4600.00|-4600.00"}));
    // Every T column reads as amounts: no blank cell beside a 0.00.
    for (int c = 5; c <= 14; ++c) {
        EXPECT_EQ(grid->columnFormat(c), "0.00") << c;
        for (int r = 1; r < grid->rows(); ++r) EXPECT_TRUE(grid->displayText(r, c).contains('.')) << r << "," << c << grid->displayText(r, c).toStdString();
    }

    control<QPushButton>(*screen, "Command1")->click();
    ASSERT_TRUE(ui().messageTexts().last().startsWith("File Successfully Exported : "));
    const QString path = ui().messageTexts().last().mid(29);
    EXPECT_TRUE(path.endsWith("T5_CALCRecord.xlsx"));
    EXPECT_TRUE(QFileInfo(path).isFile());
    // A changed client box: export refused until the next calculation.
    control<QLineEdit>(*screen, "Text2")->setText("C2");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last().left(22), "The boxes have changed");

    // Closed while it calculates: the date being computed is rolled back, the window closes
    // once the run has stopped.
    const QStringList before = test::tableRows(db(), "SELECT TDATE, CODE FROM SYSADM.T5DEBIT_RANGE ORDER BY TDATE, CODE");
    QPointer<QWidget> open = screen;
    QTimer::singleShot(0, screen, [screen] { screen->close(); });
    control<QPushButton>(*screen, "Command2")->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open);
    EXPECT_EQ(test::tableRows(db(), "SELECT TDATE, CODE FROM SYSADM.T5DEBIT_RANGE ORDER BY TDATE, CODE"), before);

    window.menuControl("t5_debit_calc")->trigger();
    QApplication::processEvents();
    screen = test::visibleTopWindow("T5_debitcalc");
    ASSERT_TRUE(screen);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(screen, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("T5_debitcalc"));
}

}  // namespace

TAMVEX_ON_ENGINES(T5RangeTest);
TAMVEX_ON_ENGINES(T5RangeScreen);
