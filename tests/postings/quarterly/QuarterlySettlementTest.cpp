// The quarterly settlement file: the golden NSE and BSE files of a small range, the MCX member
// code, which settled rows make a line, banks and logs by each row's own date with the latest
// send, and a range that finds nothing writing no file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QFile>

#include "core/SessionFixture.h"
#include "core/schema/shared_tables/LogTables.h"
#include "core/screen/DateBoxes.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/quarterly/QuarterlyScreen.h"
#include "platform/io/Csv.h"
#include "postings/quarterly/QuarterlySettlement.h"
#include "support/Controls.h"
#include "support/Golden.h"
#include "support/InsertRow.h"
#include "support/MenuScreens.h"

using namespace tamvex;
using namespace tamvex::quarterly;

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

const QDate kJul1(2024, 7, 1), kJul2(2024, 7, 2);

// The firm's member codes but PARA's, the parties and what was settled, paid, sent.
void addSettlementRows(Db& db)
{
    const auto ins = [&db](const QString& table, const std::map<QString, QVariant>& v) { test::insertRow(db, table, v); };
    ensureTable(db, "SYSADM", kEmailLog);
    ensureTable(db, "SYSADM", kSmsLog);
    ins("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "6543"}});
    ins("COMM.PARA", {{"EXCHANGE", "NSE"}, {"NSETRDID", "99999"}});
    ins("COMM.PARA", {{"EXCHANGE", "MCX"}, {"NSETRDID", "56789"}});
    const struct {
        const char *code, *ucc, *group, *account, *ifsc;
    } parties[] = {
        {"C1", "U1", "Sundry Debtors", "111222", "SBIN0000001"},
        {"C2", nullptr, "Sundry Debtors", "333444", "UTIB0000002"},
        {"C3", "U3", "Clients Other", "555666", "KKBK0000003"},
        {"C4", "U4", "Sundry Debtors", "777", "X"},
        {"C5", "U5", "Sundry Debtors", "888", "Y"},
        {"HDFCCLT", nullptr, "Bank Accounts", "50200012345", "HDFC0000060"},
        {"ICICICLT", nullptr, "Bank Accounts", "000405001234", "ICIC0000004"},
    };
    for (const auto& p : parties)
        ins("SYSADM.PARTYMST", {{"PAR_CODE", p.code}, {"SHORTNM", p.ucc ? QVariant(p.ucc) : QVariant()},
                                {"GROUPLEVEL1", p.group}, {"BANKACNO1", p.account}, {"IFSCCODE", p.ifsc}});
    const auto settled = [&](const char* code, const QDate& d, double deposit, double required, const QVariant& bpv) {
        ins("SYSADM.CM_SETTLED_CLIENTS",
            {{"CODE", code}, {"TRADE_DATE", d}, {"DEPOSITBAL", deposit}, {"REQUIREDBAL", required}, {"BPV", bpv}});
    };
    // C1: retained only on the 1st, paid on the 2nd; C2 retains .5 and is paid 1200; C3 is
    // paid 50 with a negative smaller balance; C4 has nothing; C5 has no BPV; C9 no master.
    settled("C1", kJul1, 5000, 8000, 0);
    settled("C2", kJul1, 1000, 0.5, -1200);
    settled("C3", kJul1, 100, -50, -50);
    settled("C4", kJul1, 100, 0, 0);
    settled("C5", kJul1, 100, 100, QVariant());
    settled("C9", kJul1, 100, 100, -10);
    settled("C1", kJul2, 3000, 3000, -500);
    settled("C2", QDate(2024, 6, 28), 1000, 1000, -10);
    settled("C2", QDate(2024, 7, 3), 1000, 1000, -10);
    // Bank payments: C2's two on the 1st (the later voucher wins), one through an unknown
    // contra, a receipt; C1's on its own date.
    const auto ledger = [&](const char* code, const char* bill, const char* contra, const QDate& d, qint64 control) {
        ins("SYSADM.PARTYTRN", {{"PARTY_CD", code}, {"BILLNO", bill}, {"ETAX_CLIENT", contra}, {"WDATE", d},
                                {"VALUE_DATE", d}, {"DEBIT", 100.0}, {"CONTROLNO", control}});
    };
    ledger("C2", "BPV0000011", "HDFCCLT", kJul1, 11);
    ledger("C2", "BPV0000012", "ICICICLT", kJul1, 12);
    ledger("C2", "BPV0000013", "NOSUCH", kJul1, 13);
    ledger("C3", "BRV0000014", "HDFCCLT", kJul1, 14);
    ledger("C1", "BPV0000015", "HDFCCLT", kJul2, 15);
    // Statements: two sends of C1's on the 1st, one on the 2nd; another kind of letter.
    const auto statement = [&](const char* code, const QDate& doc, const QDate& sent, const char* type) {
        ins("SYSADM.DIGITAL_LOGFILE", {{"CODE", code}, {"DOC_DATE", doc}, {"DOC_TYPE", type}, {"SENDDATE", sent}});
    };
    statement("C1", kJul1, QDate(2024, 7, 2), "SETL_LTR");
    statement("C1", kJul1, QDate(2024, 7, 3), "SETL_LTR");
    statement("C1", kJul2, QDate(2024, 7, 4), "SETL_LTR");
    statement("C2", kJul1, kJul1, "CONTRACT");
    // Intimations: C1 two e-mails and one SMS on the 1st, one e-mail on the 2nd; C3 (not a
    // "Sun" client) one e-mail; another document's e-mail for C2.
    const auto intimation = [&](const char* log, const char* code, const QDate& doc, const QDate& sent, const char* type,
                                const char* status = "SEND") {
        ins(QStringLiteral("SYSADM.") + QLatin1String(log),
            {{"CLIENTID", code}, {"DOC_DATE", doc}, {"DOC_TYPE", type}, {"SEND_DATE", sent}, {"STATUS", status}});
    };
    intimation("EMAIL_LOG", "C1", kJul1, QDate(2024, 7, 2), "QUATERLY SETTLEMENT");
    intimation("EMAIL_LOG", "C1", kJul1, QDate(2024, 7, 4), "QUATERLY SETTLEMENT");
    intimation("SMS_LOG", "C1", kJul1, QDate(2024, 7, 3), "QUATERLY SETTLEMENT");
    intimation("EMAIL_LOG", "C1", kJul2, QDate(2024, 7, 5), "QUATERLY SETTLEMENT");
    intimation("EMAIL_LOG", "C3", kJul1, QDate(2024, 7, 2), "QUATERLY SETTLEMENT");
    intimation("EMAIL_LOG", "C2", kJul1, QDate(2024, 7, 2), "CONTRACT NOTE");
    // Later tries that failed are no sends: C1 keeps its dates, C2 (never sent) has none.
    intimation("EMAIL_LOG", "C1", kJul1, QDate(2024, 7, 9), "QUATERLY SETTLEMENT", "FAILED");
    intimation("SMS_LOG", "C1", kJul1, QDate(2024, 7, 9), "QUATERLY SETTLEMENT", "FAILED");
    intimation("EMAIL_LOG", "C2", kJul1, QDate(2024, 7, 9), "QUATERLY SETTLEMENT", "FAILED");
    intimation("SMS_LOG", "C2", kJul1, QDate(2024, 7, 9), "QUATERLY SETTLEMENT", "FAILED");
}

const char* kFirm = "UPDATE SYSADM.PARA SET NSETRDID = '12345', PANNO = 'AAACM1234K'";

}  // namespace

class QuarterlyFile : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        test::insertRow(db(), "SYSADM.PARA", {{"COMPANY", "MERIDIAN"}});
        db().exec(kFirm);
        addSettlementRows(db());
    }
    QStringList lines(const char* exchange, const QDate& from = kJul1, const QDate& to = kJul2)
    {
        return quarterlyLines(s(), {from, to, QString::fromLatin1(exchange)});
    }
};

TEST_P(QuarterlyFile, WritesTheGoldenNseAndBseFiles)
{
    const struct {
        const char *exchange, *golden;
    } cases[] = {{"NSE", "Quat_Sett_NSE.csv"}, {"BSE", "Quat_Sett_BSE.csv"}};
    for (const auto& c : cases) {
        const QStringList got = lines(c.exchange);
        // One line per settled row of the range: C1 twice, C2, C3.
        ASSERT_EQ(got.size(), 4) << c.exchange;
        const QString path = writeQuarterlyFile(s(), "01-07-2024", c.exchange, got);
        EXPECT_EQ(path, QDir(s().programFolder()).filePath(QStringLiteral("Quat_Sett_%1_01072024.csv").arg(c.exchange)));
    }
    // Each exchange keeps its own file: the BSE export did not replace the NSE one.
    for (const auto& c : cases)
        EXPECT_EQ(bytes(QDir(s().programFolder()).filePath(QStringLiteral("Quat_Sett_%1_01072024.csv").arg(c.exchange))),
                  bytes(test::goldenPath("postings/quarterly", c.golden)))
            << c.exchange;
}

TEST_P(QuarterlyFile, FieldsOfEachLine)
{
    const QStringList nse = lines("NSE");
    ASSERT_EQ(nse.size(), 4);
    // Retained only: fields 5 to 13; the latest statement, e-mail and SMS sends of the day.
    EXPECT_EQ(nse[0], "01-07-2024,12345,AAACM1234K,U1,5000,0,NA,NA,NA,NA,No,FUND RETAINED,Yes,03-07-2024,YES,04-07-2024,03-07-2024");
    // ".5" retained, the later voucher's bank, no UCC: the code; a "Sun" client without sends.
    EXPECT_EQ(nse[1], "01-07-2024,12345,AAACM1234K,C2,.5,1200,X000405001234X,ICIC0000004,X333444X,UTIB0000002,Yes,,Yes,,NO,,");
    // No bank payment: "XX" and no IFSC; outside the "Sun" groups: "YES" and no dates.
    EXPECT_EQ(nse[2], "01-07-2024,12345,AAACM1234K,U3,0,50,XX,,X555666X,KKBK0000003,Yes,,Yes,,YES,,");
    // A later day of the range finds its own bank payment and sends.
    EXPECT_EQ(nse[3], "02-07-2024,12345,AAACM1234K,U1,3000,500,X50200012345X,HDFC0000060,X111222X,SBIN0000001,Yes,,Yes,04-07-2024,YES,05-07-2024,");
    const QStringList bse = lines("BSE");
    ASSERT_EQ(bse.size(), 4);
    EXPECT_EQ(bse[0], "01-07-2024|6543|AAACM1234K|U1|5000|0.000|NA|NA|NA|NA|No|FUND RETAINED|Yes|03-07-2024|YES|04-07-2024|03-07-2024");
    EXPECT_EQ(bse[2], "01-07-2024|6543|AAACM1234K|U3|0.000|50|||555666|KKBK0000003|Yes||Yes||YES||");
    const QStringList mcx = lines("MCX");
    ASSERT_EQ(mcx.size(), 4);
    EXPECT_TRUE(mcx[1].startsWith("01-07-2024,56789,AAACM1234K,C2,.5,1200,X000405001234X,")) << mcx[1].toStdString();
    EXPECT_EQ(layoutFor("MCX"), Layout::Comma);
    // Before the mail screen has made its logs, no intimation was sent.
    for (const char* log : {"EMAIL_LOG", "SMS_LOG"}) ddl::dropTable(db(), "SYSADM", log);
    EXPECT_TRUE(lines("NSE")[0].endsWith(",FUND RETAINED,Yes,03-07-2024,NO,,")) << lines("NSE")[0].toStdString();
    EXPECT_TRUE(headerLine(Layout::Comma).startsWith("DATE OF SETTLEMENT,TM CODE,"));
    EXPECT_TRUE(headerLine(Layout::Bar).startsWith("DateOfSettlement|TMCode|"));
    // 17 fields in either header as a CSV reader splits it: the caption with a comma is quoted.
    EXPECT_EQ(Csv::split(headerLine(Layout::Comma)).size(), 17);
    EXPECT_EQ(Csv::split(headerLine(Layout::Comma)).value(11), "IF NO, REASONS FOR OTHER THAN ELECTRONIC MODE");
    EXPECT_EQ(Csv::split(headerLine(Layout::Bar), QLatin1Char('|')).size(), 17);
    // A value holding the separator is quoted; in the bar layout a comma is plain text.
    db().exec("UPDATE SYSADM.PARTYMST SET SHORTNM = 'U,3' WHERE PAR_CODE = 'C3'");
    EXPECT_EQ(lines("NSE")[2], "01-07-2024,12345,AAACM1234K,\"U,3\",0,50,XX,,X555666X,KKBK0000003,Yes,,Yes,,YES,,");
    EXPECT_EQ(Csv::split(lines("NSE")[2]).size(), 17);
    EXPECT_EQ(lines("BSE")[2], "01-07-2024|6543|AAACM1234K|U,3|0.000|50|||555666|KKBK0000003|Yes||Yes||YES||");
}

TEST_P(QuarterlyFile, ARangeWithNothingWritesNoFile)
{
    const struct {
        QDate from, to;
    } cases[] = {{QDate(2024, 7, 4), QDate(2024, 7, 10)}, {QDate(), kJul2}, {kJul1, QDate()}};
    for (const auto& c : cases) EXPECT_TRUE(lines("NSE", c.from, c.to).isEmpty()) << c.from.toString().toStdString() << c.to.toString().toStdString();
    EXPECT_EQ(writeQuarterlyFile(s(), "04-07-2024", "NSE", {}), "");
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("Quat_Sett_NSE_04072024.csv")));
    // A single day is its own range: the 1st alone lists its three lines.
    EXPECT_EQ(lines("NSE", kJul1, kJul1).size(), 3);
}

TEST(QuarterlyFileName, DateWithoutDashesAndMadeSafe)
{
    EXPECT_EQ(quarterlyFileName("01-07-2024", "NSE"), "Quat_Sett_NSE_01072024.csv");
    EXPECT_EQ(quarterlyFileName("01-07-2024", "MCX"), "Quat_Sett_MCX_01072024.csv");
    EXPECT_EQ(quarterlyFileName("../x", "BSE"), "Quat_Sett_BSE___x.csv");
}

class QuarterlyScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPostingsScreens(registry); }
    void loggedIn() override { db().exec(kFirm); }
};

TEST_P(QuarterlyScreen, ShowsAndExportsTheShownRangeFromTheMenu)
{
    using test::control;
    addSettlementRows(db());
    test::insertRow(db(), "SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", QDate(2024, 6, 14)}, {"BPV", 0.0}});
    QWidget* w = openFromMenu("quat_s", "Quat_sett");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Quaterly Settlement");
    EXPECT_TRUE(w->isMaximized());
    auto* from = control<QLineEdit>(*w, "Text1");
    auto* to = control<QLineEdit>(*w, "Text3");
    auto* exch = control<QComboBox>(*w, "Combo1");
    // The boxes open on the latest settlement up to today (15-06-2024).
    EXPECT_EQ(from->text(), "14-06-2024");
    EXPECT_EQ(to->text(), "14-06-2024");
    EXPECT_EQ(exch->currentText(), "NSE");
    EXPECT_EQ(exch->count(), 3);
    // Leaving the from-date copies it into the to-date.
    from->setText("010724");
    static_cast<quarterly::Quat_sett*>(w)->Text1_LostFocus();
    EXPECT_EQ(from->text(), "01-07-2024");
    EXPECT_EQ(to->text(), "01-07-2024");
    to->setText("02-07-2024");
    exch->setCurrentText("BSE");
    control<QPushButton>(*w, "Command2")->click();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->cellText(0, 1), quarterly::headerLine(quarterly::Layout::Bar));
    EXPECT_EQ(grid->cellText(1, 1).left(30), "01-07-2024|6543|AAACM1234K|U1|");
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_TRUE(ui().messageTexts().last().startsWith("File Successfully Exported : ")) << ui().messageTexts().last().toStdString();
    const QString path = QDir(s().programFolder()).filePath("Quat_Sett_BSE_01072024.csv");
    EXPECT_TRUE(ui().messageTexts().last().endsWith(QDir::toNativeSeparators(path))) << ui().messageTexts().last().toStdString();
    EXPECT_EQ(bytes(path), bytes(test::goldenPath("postings/quarterly", "Quat_Sett_BSE.csv")));
    // A changed box: no file under the new date's name until Show again; a reversed range is refused.
    from->setText("03-07-2024");
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), kit::kToBeforeFrom);
    to->setText("03-07-2024");
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("The boxes have changed")) << ui().messageTexts().last().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("Quat_Sett_BSE_03072024.csv")));
    // A range with nothing: said on Show, and Export writes nothing.
    from->setText("04-07-2024");
    to->setText("10-07-2024");
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No data found for ")) << ui().messageTexts().last().toStdString();
    EXPECT_EQ(grid->rows(), 1);
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No data to export")) << ui().messageTexts().last().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("Quat_Sett_BSE_04072024.csv")));
    // Esc closes the screen.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("Quat_sett"));
}

TAMVEX_ON_ENGINES(QuarterlyFile);
TAMVEX_ON_ENGINES(QuarterlyScreen);
