// The MTF funded-value posting: the paisa of each amount, the pairs of a run under one control
// number, a repost that asks and replaces, the removal that leaves the stock movement's "MTF-"
// fund moves, a failed insert that keeps the earlier run, two workstations posting one date,
// and the screen from its menu: Post Date over a holiday, Show, the export, Posting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <thread>

#include "core/SessionFixture.h"
#include "gains/GainsScreens.h"
#include "gains/mtf_posting/MtfPost.h"
#include "gains/mtf_posting/MtfPostScreen.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/Golden.h"
#include "support/MenuScreens.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::gains;
using tamvex::test::control;

namespace {

const QDate kMtfDay(2024, 1, 5);  // a Friday

// Clients C1..C4 with funding accounts G1..G4, C5 without one.
void addMtfMasters(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, MGNCODE) VALUES ('C1', 'ONE', 'G1'), ('C2', 'TWO', 'G2'),"
            " ('C3', 'THREE', 'G3'), ('C4', 'FOUR', 'G4'), ('C5', 'FIVE', NULL), ('G1', 'MTF ONE', NULL),"
            " ('G2', 'MTF TWO', NULL), ('G3', 'MTF THREE', NULL), ('G4', 'MTF FOUR', NULL)");
}

void addMtfAmount(Db& db, const char* client, double pl, const QDate& day = kMtfDay)
{
    db.exec("INSERT INTO SYSADM.MTF_PCR (MGNDATE, CCODE, PL) VALUES (:D, :C, :P)", {{"D", day}, {"C", client}, {"P", pl}});
}

// C1 credited 1234.57, C2 debited 0.01, C3 (0.004) and C5 (no funding account) and C6 (no
// client master row) not posted, C4 debited 250.50; another date's amount of C1.
void addMtfDay(Db& db)
{
    addMtfAmount(db, "C1", 1234.565);
    addMtfAmount(db, "C2", -0.005);
    addMtfAmount(db, "C3", 0.004);
    addMtfAmount(db, "C4", -250.5);
    addMtfAmount(db, "C5", 100);
    addMtfAmount(db, "C6", 50);
    addMtfAmount(db, "C1", 999, kMtfDay.addDays(-1));
}

// A fund move of the stock movement's MTF posting of the same date and exchange.
void addMtfFundMove(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, SETTNO,"
            " SEGMENT, TRN_TYPE, CONTROLNO, CHQNO, POSTED) VALUES"
            " ('C1', :W, :D, :D, 'Fund Moved Against Mtf Shortage (NSE)', 500, 0, 'MTF-77', 'N', 'NSE', 'V', 77, 'MTFTRF', 'Y'),"
            " ('M-C1', :W, :D, :D, 'Fund Moved Against Mtf Shortage (NSE)', 0, 500, 'MTF-77', 'N', 'NSE', 'V', 77, 'MTFTRF', 'Y')",
            {{"W", kMtfDay.addDays(3)}, {"D", kMtfDay}});
}

MtfPostOptions postRun(const char* date = "05-01-2024", const char* postDate = "08-01-2024", bool remove = false)
{
    MtfPostOptions o;
    o.dateText = date;
    o.postDateText = postDate;
    o.deletePosting = remove;
    return o;
}

const char* kMtfLegs = "SELECT PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, CHQNO, SCRIPCD, TRN_TYPE, QTY, RATE, TR_DATE,"
                    " VALUE_DATE, MKT_RATE, BROK, STAX, POSTED, USERID, CBILLNO, SBILLNO, SEGMENT, ETAX_CLIENT"
                    " FROM SYSADM.PARTYTRN WHERE CHQNO = '0' ORDER BY BILLNO, ETAX_CLIENT NULLS FIRST";
const char* kMtfOurs = "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE CHQNO = '0'";
const char* kMtfTheirs = "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE CHQNO = 'MTFTRF'";

qint64 mtfCount(Db& db, const char* sql, const Binds& binds = {}) { return db.scalar(QString::fromLatin1(sql), binds).toLongLong(); }

}  // namespace

class MtfPost : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addMtfMasters(db());
        s().gUserId = "clerk";
    }
    QStringList said() const { return const_cast<MtfPost*>(this)->ui().messageTexts(); }
};

// What the client leg and the funding leg get for each amount of the day, to the paisa.
TEST_P(MtfPost, EachAmountToThePaisaOnOppositeSides)
{
    const struct {
        double pl;
        const char* client;  // "DEBIT|CREDIT" of the client leg; nullptr: no pair
        const char* funding;
    } cases[] = {
        {1234.565, "0|1234.57", "1234.57|0"}, {-1234.565, "1234.57|0", "0|1234.57"}, {-0.005, "0.01|0", "0|0.01"},
        {0.005, "0|0.01", "0.01|0"},           {0.004, nullptr, nullptr},           {-0.004, nullptr, nullptr},
        {0, nullptr, nullptr},                 {250.5, "0|250.5", "250.5|0"},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.MTF_PCR");
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        addMtfAmount(db(), "C1", c.pl);
        const MtfPostResult r = POST(s(), postRun());
        const QStringList legs = test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT FROM SYSADM.PARTYTRN ORDER BY PARTY_CD");
        if (!c.client) {
            EXPECT_EQ(r.outcome, MtfPostOutcome::Nothing) << c.pl;
            EXPECT_TRUE(legs.isEmpty()) << c.pl;
            EXPECT_EQ(said().last(), "No MTF amount to post for 05-01-2024: nothing was posted");
            continue;
        }
        EXPECT_EQ(r.outcome, MtfPostOutcome::Posted) << c.pl;
        EXPECT_EQ(legs, QStringList({QStringLiteral("C1|") + c.client, QStringLiteral("G1|") + c.funding})) << c.pl;
    }
}

TEST_P(MtfPost, PostsTwoLegsPerClientUnderOneNumber)
{
    addMtfDay(db());
    const MtfPostResult r = POST(s(), postRun());
    EXPECT_EQ(r.outcome, MtfPostOutcome::Posted);
    EXPECT_EQ(r.pairs, 3);
    EXPECT_EQ(said().last(), "MTF Posted Successfully\n3 client(s) posted, a voucher pair each.");
    const QString tail = "|0|MTF|F|0|0|2024-01-05|2024-01-05|0|0|0|Y|CLERK|MTF|MTF|NSE|";
    const QString narr = "|2024-01-08|MTF Stock Funded Value Adjustment|";
    EXPECT_EQ(test::tableRows(db(), kMtfLegs), QStringList({"C1" + narr + "0|1234.57|MTF-C1" + tail + "~",
                                                         "G1" + narr + "1234.57|0|MTF-C1" + tail + "C1",
                                                         "C2" + narr + "0.01|0|MTF-C2" + tail + "~",
                                                         "G2" + narr + "0|0.01|MTF-C2" + tail + "C2",
                                                         "C4" + narr + "250.5|0|MTF-C4" + tail + "~",
                                                         "G4" + narr + "0|250.5|MTF-C4" + tail + "C4"}));
    EXPECT_EQ(mtfCount(db(), "SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN"), 1);
    // Show lists every client of the date, whatever is posted.
    Result rs = mtfAmounts(s(), kMtfDay);
    QStringList shown;
    while (rs.next()) shown << rs.row().text(1);
    EXPECT_EQ(shown, QStringList({"C1", "C2", "C3", "C4", "C5", "C6"}));
}

TEST_P(MtfPost, RepostAsksAndReplacesWithANewNumber)
{
    addMtfDay(db());
    addMtfFundMove(db());
    POST(s(), postRun());
    const qint64 first = db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN WHERE CHQNO = '0'").toLongLong();

    ui().answer(Answer::No);
    EXPECT_EQ(POST(s(), postRun()).outcome, MtfPostOutcome::Declined);
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions.back().text, "MTF already Posted!,Do you Want to RePost?");
    EXPECT_EQ(ui().questions.back().title, applicationTitle());
    EXPECT_EQ(db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN WHERE CHQNO = '0'").toLongLong(), first);

    // Without the Delete right the earlier run stays, unasked.
    MtfPostOptions noRight = postRun();
    noRight.mayReplace = false;
    EXPECT_EQ(POST(s(), noRight).outcome, MtfPostOutcome::Refused);
    EXPECT_EQ(said().last(), "You have no rights to delete!");
    EXPECT_EQ(ui().questions.size(), 1u);

    db().exec("UPDATE SYSADM.MTF_PCR SET PL = 10 WHERE CCODE = 'C4'");
    ui().answer(Answer::Yes);
    EXPECT_EQ(POST(s(), postRun("05-01-2024", "09-01-2024")).outcome, MtfPostOutcome::Posted);
    EXPECT_EQ(mtfCount(db(), kMtfOurs), 6);
    EXPECT_EQ(mtfCount(db(), "SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE CHQNO = '0'"), 1);
    EXPECT_GT(db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN WHERE CHQNO = '0'").toLongLong(), first);
    EXPECT_EQ(test::tableRows(db(), "SELECT DEBIT, CREDIT, WDATE FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C4'"),
              QStringList{"0|10|2024-01-09"});
    EXPECT_EQ(mtfCount(db(), kMtfTheirs), 2);

    // Another exchange's run or another date is a run of its own: no question.
    ui().questions.clear();
    MtfPostOptions other = postRun();
    other.exchange = "BSE";
    POST(s(), other);
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(mtfCount(db(), kMtfOurs), 12);
}

// The removal takes the run of the date and exchange, whatever Post Date it had, and never
// the stock movement's "MTF-" fund moves of that date.
TEST_P(MtfPost, DeletePostingKeepsTheFundMoves)
{
    addMtfDay(db());
    addMtfFundMove(db());
    POST(s(), postRun("05-01-2024", "10-01-2024"));
    MtfPostOptions bse = postRun();
    bse.exchange = "BSE";
    POST(s(), bse);
    const MtfPostResult r = POST(s(), postRun("050124", "", true));
    EXPECT_EQ(r.outcome, MtfPostOutcome::Removed);
    EXPECT_EQ(r.removed, 6);
    EXPECT_EQ(said().last(), "MTF Posting for 050124 Cancelled Successfully\n6 ledger row(s) deleted.");
    // Nothing left to cancel: said so.
    EXPECT_EQ(POST(s(), postRun("050124", "", true)).removed, 0);
    EXPECT_EQ(said().last(), "No MTF posting for 050124: nothing was cancelled.");
    EXPECT_EQ(mtfCount(db(), kMtfTheirs), 2);
    EXPECT_EQ(mtfCount(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE SEGMENT = 'BSE'"), 6);
}

TEST_P(MtfPost, DatesCheckedBeforeAnythingIsRead)
{
    addMtfDay(db());
    const struct {
        MtfPostOptions o;
        const char* said;
    } cases[] = {
        {postRun("", "08-01-2024"), "Invalid Date"},
        {postRun("31-02-2024", "08-01-2024"), "Invalid Date"},
        {postRun("05-01-2024", ""), "Post Date is Missing"},
        {postRun("05-01-2024", "1-1-24"), "Invalid Date"},
        {postRun("", "", true), "Invalid Date"},
    };
    for (const auto& c : cases) {
        ui().messages.clear();
        EXPECT_EQ(POST(s(), c.o).outcome, MtfPostOutcome::Refused) << c.said;
        EXPECT_EQ(said(), QStringList{c.said});
    }
    EXPECT_EQ(mtfCount(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 0);
}

TEST_P(MtfPost, AFailedInsertLeavesTheEarlierRun)
{
    addMtfDay(db());
    POST(s(), postRun());
    const QStringList before = test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, CONTROLNO FROM SYSADM.PARTYTRN ORDER BY 1");
    db().exec("UPDATE SYSADM.MTF_PCR SET PL = 77 WHERE CCODE = 'C1'");
    test::refuseInserts(db(), "SYSADM", "PARTYTRN", "NEW.PARTY_CD = 'G4'");
    ui().answer(Answer::Yes);
    ui().messages.clear();
    EXPECT_ANY_THROW(POST(s(), postRun()));
    EXPECT_TRUE(said().isEmpty());
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, CONTROLNO FROM SYSADM.PARTYTRN ORDER BY 1"), before);
}

// A posting held open on one workstation: the other's posting of the date waits, then
// replaces it; the date keeps one run.
TEST_P(MtfPost, TwoWorkstationsPostingOneDate)
{
    addMtfDay(db());
    std::thread first([&] {
        Transaction held(s().db());
        POST(s(), postRun());
        QThread::msleep(1500);
        held.commit();
    });
    QThread::msleep(300);
    auto other = workstation();
    other->ui.answer(Answer::Yes);
    EXPECT_EQ(POST(other->session, postRun("05-01-2024", "09-01-2024")).outcome, MtfPostOutcome::Posted);
    first.join();
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the MTF posting", "05-01-2024 NSE"));
    EXPECT_EQ(mtfCount(db(), kMtfOurs), 6);
    EXPECT_EQ(mtfCount(db(), "SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN"), 1);
    EXPECT_EQ(mtfCount(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE WDATE = :W", {{"W", QDate(2024, 1, 9)}}), 6);
}

TAMVEX_ON_ENGINES(MtfPost);

class MtfPostScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerGainsScreens(registry); }
};

TEST_P(MtfPostScreen, PostDateShowExportAndPostingFromTheMenu)
{
    addMtfMasters(db());
    addMtfDay(db());
    db().exec("INSERT INTO SYSADM.HOLIDAY (HDATE) VALUES ('2024-01-08')");
    QWidget* w = openFromMenu("mtf_p", "MTF_POST");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "MTF Posting");
    auto* screen = static_cast<MTF_POST*>(w);
    auto* date = control<QLineEdit>(*w, "Text3");
    auto* postDate = control<QLineEdit>(*w, "Text1");

    // Leaving the Date box: the next working day after the week-end and the holiday.
    date->setText("050124");
    screen->Text3_LostFocus();
    EXPECT_EQ(date->text(), "05-01-2024");
    EXPECT_EQ(postDate->text(), "09-01-2024");

    control<QPushButton>(*w, "Command3")->click();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 7);
    EXPECT_EQ(grid->cellText(0, 1), "MGNDATE");

    const QString path = QDir(s().programFolder()).filePath("MTF_05012024.xlsx");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    const SheetCells cells = WorkbookReader(path).sheet(0);
    QStringList lines;
    for (int r = 1; r <= cells.rowCount(); ++r) {
        QStringList row;
        // A number cell marked "n:", text as it stands.
        for (int c = 1; c <= cells.columnCount(); ++c)
            row << (cells.value(r, c).typeId() == QMetaType::Double ? "n:" : "") + cells.text(r, c);
        lines << row.join('|');
    }
    QFile golden(test::goldenPath("gains/mtf_posting", "MTF_05012024.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ((lines.join('\n') + '\n').toStdString(), golden.readAll().toStdString());

    // An export after the Date box changed is refused; a day without rows writes nothing.
    date->setText("04-01-2024");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");
    date->setText("01-01-2024");
    control<QPushButton>(*w, "Command3")->click();
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("MTF_01012024.xlsx")));
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No data to export")) << ui().messageTexts().last().toStdString();

    date->setText("05-01-2024");
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "MTF Posted Successfully\n3 client(s) posted, a voucher pair each.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE WDATE = :W", {{"W", QDate(2024, 1, 9)}}).toLongLong(), 6);
    control<QCheckBox>(*w, "Check1")->setChecked(true);
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "MTF Posting for 05-01-2024 Cancelled Successfully\n6 ledger row(s) deleted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
}

TAMVEX_ON_ENGINES(MtfPostScreen);
