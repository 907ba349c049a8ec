#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/statements/HtmlStatements.h"
#include "daily_margin/StatementFixture.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/Golden.h"

namespace tamvex::test {
namespace {

class HtmlStatementsTest : public StatementDbTest {
protected:
    QString file(const QString& code) const { return QDir(dayFolder()).filePath(QStringLiteral("MGN_%1_14062024.html").arg(code)); }
    // The golden statement's client: three requirement segments (one only listed beside the
    // others), two collateral segments merged by label, detail rows and escaped texts.
    void goldenClient()
    {
        letterhead(QVariant());
        party(QStringLiteral("A1"), QStringLiteral("Asha & Co <Ltd>"));
        const QVariant null;
        deposit(QStringLiteral("A1"), QStringLiteral("NFO"), {1000.0, 50.0, 20.0, null, 1070.0, 0.0});
        deposit(QStringLiteral("A1"), QStringLiteral("NSE"), {100.5, 0.0, 0.0, 12.0, 100.5, 0.0});
        deposit(QStringLiteral("A1"), QStringLiteral("MCX"), {null, 0.0, null, 0.0, 0.0, 0.0});
        finalRow(day, ReportRow(QStringLiteral("A1"), QStringLiteral("FO"), {{10, 300.0}, {19, 200.25}, {15, 10.0}, {16, 5.0}, {18, 1.1}}));
        finalRow(day, ReportRow(QStringLiteral("A1"), QStringLiteral("CD"), {{10, 40.0}}));
        detail("EN_STK_ZRV", QStringLiteral("A1"), {QStringLiteral("500209"), QStringLiteral("INFOSYS"), QStringLiteral("INE009A01021"), 1500.5, 20.0, 10.0, 12004.0});
        detail("EN_STK_ZRV", QStringLiteral("A1"), {QStringLiteral("500325"), QStringLiteral("RELIANCE"), QStringLiteral("INE002A01018"), 2800.0, 25.0, 3.0, 6300.0});
        detail("EN_COMM_ZRV_DT", QStringLiteral("A1"), {QStringLiteral("GOLD"), QStringLiteral("GOLD 1KG"), null, 72000.0, 90.0, 0.0, 0.0});
        detail("EN_COMM_ZRV_DT", QStringLiteral("A1"), {QStringLiteral("SILVER"), QStringLiteral("SILVER 30KG"), null, 850.5, 90.0, 2.0, 1530.9});
    }
};

// One statement, line for line: letterhead with an empty website, summary rows merged by
// segment label (collateral-only CD: K = M = F; requirement-only MCX and CM), totals of printed
// values, the three detail tables (a zero commodity row left out, an empty CUSA table).
TEST_P(HtmlStatementsTest, WritesTheStatementOfEachClientWithAMargin)
{
    goldenClient();
    party(QStringLiteral("B1"), QStringLiteral("Bina"));
    deposit(QStringLiteral("B1"), QStringLiteral("NFO"), {0.0, 0.0, 0.0, 0.0, 0.0, 0.0});  // no margin: no statement
    deposit(QStringLiteral("Z9"), QStringLiteral("NFO"), {10.0, 0.0, 0.0, 0.0, 10.0, 0.0});  // not a client of the master
    deposit(QStringLiteral("A1"), QStringLiteral("NFO"), {999.0, 0.0, 0.0, 0.0, 999.0, 0.0}, day.addDays(-1));

    const dmargin::HtmlStatementRun run = dmargin::exportHtmlStatements(s(), QStringLiteral("14-06-2024"));
    EXPECT_EQ(run.clients, 2);
    EXPECT_EQ(run.files, 1);
    EXPECT_EQ(QDir(dayFolder()).entryList(QDir::Files), QStringList{QStringLiteral("MGN_A1_14062024.html")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Successfully Generated\n1 statement(s) written to ") + QDir::toNativeSeparators(dayFolder())});

    const QByteArray written = readFile(file(QStringLiteral("A1")));
    const QString golden = goldenPath(QStringLiteral("daily_margin"), QStringLiteral("MGN_A1_14062024.html"));
    if (qEnvironmentVariableIsSet("TAMVEX_UPDATE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(written);
    }
    EXPECT_EQ(QString::fromLatin1(written), QString::fromLatin1(readFile(golden)));
}

// No client with a margin: no folder, and the message says so. A second export of the day
// rewrites its files in place and leaves other files of the folder; one client's statement
// alone is written whatever its margin.
TEST_P(HtmlStatementsTest, EmptyDaysRepeatsAndOneClient)
{
    EXPECT_EQ(dmargin::exportHtmlStatements(s(), QStringLiteral("14-06-2024")).files, 0);
    EXPECT_FALSE(QDir(dayFolder()).exists());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No client has a margin on 14-06-2024: no statement was written.")});

    goldenClient();
    ASSERT_TRUE(QDir().mkpath(dayFolder()));
    QFile other(QDir(dayFolder()).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024"));
    const QByteArray first = readFile(file(QStringLiteral("A1")));
    dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024"));
    EXPECT_EQ(readFile(file(QStringLiteral("A1"))), first);
    EXPECT_TRUE(other.exists());

    party(QStringLiteral("B1"), QStringLiteral("Bina"));
    deposit(QStringLiteral("B1"), QStringLiteral("NSE"), {0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    EXPECT_TRUE(dmargin::generate(s(), QStringLiteral("14-06-2024"), QStringLiteral("B1")));
    EXPECT_TRUE(readFile(file(QStringLiteral("B1"))).contains(" <td>CM</td>\r\n <td>14-06-2024</td>\r\n"));
    EXPECT_FALSE(dmargin::generate(s(), QStringLiteral("14-06-2024"), QStringLiteral("C1")));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("C1"))));
}

// Codes and names from the data: a code that is no file name is made one, markup and
// characters Windows-1252 lacks are written as entities, so the file stays one page.
TEST_P(HtmlStatementsTest, DataValuesCannotBreakThePageOrThePath)
{
    letterhead(QStringLiteral("www.meridian.example"));
    party(QStringLiteral("../A/1"), QString::fromUtf8("Ravi \u20B9 <script>"));
    deposit(QStringLiteral("../A/1"), QStringLiteral("NFO"), {10.0, 0.0, 0.0, 0.0, 10.0, 0.0});
    EXPECT_EQ(dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024")).files, 1);
    const QStringList files = QDir(dayFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("MGN_"))) << files[0].toStdString();
    EXPECT_FALSE(files[0].contains(QLatin1Char('/')));
    const QString page = decodeWindows1252(readFile(QDir(dayFolder()).filePath(files[0])));
    EXPECT_TRUE(page.contains(QStringLiteral("Client Name : Ravi &#8377; &lt;script&gt; </b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Client Code : ../A/1 </b>")));
    EXPECT_TRUE(page.contains(QStringLiteral(" Website : </span></b>www.meridian.example/<br>")));
}

// Letters outside ASCII are their Windows-1252 bytes and a line break in a value ("\n" or
// "\r\n") is the file's CRLF, in the letterhead every page shares as in each client's own band.
TEST_P(HtmlStatementsTest, ValuesOutsideAsciiAndLineBreaksAreWrittenAsTheFilesLines)
{
    letterhead(QVariant());
    db().exec(QStringLiteral("UPDATE SYSADM.PARA SET ADD1 = :A"), {{QStringLiteral("A"), QString::fromUtf8("Bldg N\u00BA 5\nHill,")}});
    const struct {
        const char* code;
        const char* name;  // UTF-8
        QByteArray written;
    } cases[] = {
        {"A1", "Caf\u00E9 No\u00EBl", "Caf\xE9 No\xEBl"},
        {"B1", "\u20AC \u0160ah \u2014 Co", "\x80 \x8A" "ah \x97 Co"},
        {"C1", "Two\nLines", "Two\r\nLines"},
        {"D1", "Two\r\nLines", "Two\r\nLines"},
        {"E1", "Lone\rReturn", "Lone\rReturn"},
    };
    for (const auto& c : cases) {
        party(QString::fromLatin1(c.code), QString::fromUtf8(c.name));
        deposit(QString::fromLatin1(c.code), QStringLiteral("NFO"), {10.0, 0.0, 0.0, 0.0, 10.0, 0.0});
    }
    EXPECT_EQ(dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024")).files, int(std::size(cases)));
    for (const auto& c : cases) {
        const QByteArray page = readFile(file(QString::fromLatin1(c.code)));
        EXPECT_TRUE(page.contains("<b>Client Name : " + c.written + " </b></div> \r\n")) << c.code;
        EXPECT_TRUE(page.contains("Registered Office : </b>Bldg N\xBA 5\r\nHill, Fort Mumbai Tel : ")) << c.code;
        EXPECT_EQ(page.count("\n"), page.count("\r\n")) << c.code;
    }
}

// Clients read a few at a time get the same statements as read all at once, each with its own
// rows. A file that cannot be written ends the run there: the statements before it stay, the
// clients after it get none, and no success is reported.
TEST_P(HtmlStatementsTest, RoundsOfClientsAndAFailureOnTheWay)
{
    letterhead(QVariant());
    const char* const codes[] = {"A1", "B1", "C1"};
    for (const char* c : codes) {
        const QString code = QString::fromLatin1(c);
        party(code, QStringLiteral("Client ") + code);
        deposit(code, QStringLiteral("NFO"), {10.0, 0.0, 0.0, 0.0, 10.0, 0.0});
        detail("EN_STK_ZRV", code, {QStringLiteral("SCRIP") + code, QStringLiteral("NAME"), QVariant(), 1.0, 0.0, 1.0, 1.0});
    }
    finalRow(day, ReportRow(QStringLiteral("C1"), QStringLiteral("MCX"), {{10, 30.0}}));
    std::map<QString, QByteArray> whole;
    EXPECT_EQ(dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024")).files, 3);
    for (const char* c : codes) whole[QString::fromLatin1(c)] = readFile(file(QString::fromLatin1(c)));
    int steps = 0;
    EXPECT_EQ(dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024"), 1, [&] { ++steps; }).files, 3);
    EXPECT_EQ(steps, 3);
    for (const char* c : codes) {
        const QString code = QString::fromLatin1(c);
        const QByteArray page = readFile(file(code));
        EXPECT_EQ(page, whole[code]) << c;
        EXPECT_EQ(page.count("<td >SCRIP"), 1) << c;
        EXPECT_TRUE(page.contains("<td >SCRIP" + code.toLatin1() + "</td>")) << c;
        EXPECT_EQ(page.contains(" <td>MCX</td>"), code == QLatin1String("C1")) << c;
    }

    QDir(dayFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B1"))));  // a folder where B1's file goes
    EXPECT_ANY_THROW(dmargin::exportHtmlStatements(s(), QStringLiteral("14-06-2024")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("A1"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("C1"))));
    EXPECT_TRUE(messages().isEmpty());

    // A round of one client each: B1's round fails while C1's is written; the error still ends
    // the run, and C1's statement is not put in place after it.
    QDir(dayFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B1"))));
    EXPECT_ANY_THROW(dmargin::writeHtmlStatements(s(), QStringLiteral("14-06-2024"), 1));
    EXPECT_EQ(readFile(file(QStringLiteral("A1"))), whole[QStringLiteral("A1")]);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("C1"))));
    EXPECT_EQ(QDir(dayFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);  // A1 and the folder
}

// The screen's Export(HTML) writes the day's statements of the "Date" box; View shows the
// printed statement in the report window; a date that is none is refused.
TEST_P(HtmlStatementsTest, ScreenButtonsWriteTheStatementsAndShowTheReport)
{
    goldenClient();
    dmargin::DailyMarginScreen screen(s(), QString::fromLatin1(dmargin::kDailyMarginMenu));
    auto* date = control<QLineEdit>(screen, "Text1");
    date->setText(QStringLiteral("14-06-2024"));
    ui().clearShown();
    control<QPushButton>(screen, "Command5")->click();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("A1"))));
    QString modal;
    closeNextModal(&modal);
    control<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(modal, QStringLiteral("FrmMG13"));
    date->setText(QStringLiteral("31-02-2024"));
    control<QPushButton>(screen, "Command5")->click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Successfully Generated\n1 statement(s) written to ") + QDir::toNativeSeparators(dayFolder()),
                                       QStringLiteral("Margin Date: \"31-02-2024\" is not a dd-mm-yyyy date")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, HtmlStatementsTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
