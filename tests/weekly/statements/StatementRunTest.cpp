// The statement run: its folders and log, the resume after a failure that names the client,
// a batch of pages that cannot be put in place, the pages' line ends,
// the firm's list file and FDR line, left-out codes, the header's firm variants, the
// securities rows of a client, and the folder letters.
#include "StatementFixture.h"

#include <QElapsedTimer>
#include <QThread>

#include "core/session/Settings.h"
#include "platform/io/HtmlText.h"
#include "platform/ui/ScreenRun.h"
#include "weekly/statements/PageFrame.h"

namespace tamvex::test {
namespace {

using statements::StatementOptions;

class StatementRun : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        for (const char* code : {"C001", "C002", "C003"}) {
            client(code, QString("CLIENT ") + code, {{"BRANCHIND", "HO"}, {"EMAILNO", "x@y.in,z@y.in"}});
            posting(code, day(2024, 4, 5), 10, 0, "JV1");
        }
    }
    QStringList files(const QString& letter = {})
    {
        return QDir(capFolder(letter)).entryList(QDir::Files, QDir::Name);
    }
};

TEST_P(StatementRun, WritesBothPagesPerClientAndLogsThem)
{
    const auto result = run(april());
    EXPECT_EQ(result.clients, 3);
    EXPECT_EQ(result.folder, capFolder());
    EXPECT_EQ(statements::generatedMessage(result),
              "Successfully Generated " + QDir::toNativeSeparators(capFolder()) + "\n\n3 client statement(s) written");
    EXPECT_EQ(files(), (QStringList{"Fin_30042024_C001.html", "Fin_30042024_C002.html", "Fin_30042024_C003.html",
                                    "ROS_30042024_C001.html", "ROS_30042024_C002.html", "ROS_30042024_C003.html"}));
    EXPECT_EQ(listedClients(), (QStringList{"C001", "C002", "C003"}));
    // A second run asks before it replaces the pages of the first, and empties the log first.
    StatementOptions o = april();
    o.codeFrom = o.codeTo = "C002";
    ui().clearShown();
    ui().answer(Answer::No);
    EXPECT_TRUE(statements::runStatements(s(), o).refused);
    EXPECT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(listedClients(), (QStringList{"C001", "C002", "C003"}));
    run(o);
    EXPECT_EQ(listedClients(), (QStringList{"C002"}));
    // An empty list writes nothing and says so; the log is emptied all the same.
    o.emailMandatory = o.onlyBlankEmail = true;
    QDir(capFolder()).removeRecursively();
    ui().clearShown();
    const auto none = run(o);
    EXPECT_TRUE(none.refused);
    EXPECT_EQ(none.clients, 0);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data to export for 01-04-2024 to 30-04-2024"});
    EXPECT_FALSE(QDir(capFolder()).exists());
    EXPECT_EQ(listedClients(), QStringList());
}

TEST_P(StatementRun, PagesEndTheirLinesWithCrLf)
{
    // Line ends inside a client's address: a LF gets its CR, a CR LF stays one, a CR alone stays.
    client("C004", "CLIENT C004", {{"PAR_ADD1", "LINE1\r\nLINE2"}, {"PAR_ADD2", "X\nY"}, {"PAR_ADD3", "P\rQ"}});
    posting("C004", day(2024, 4, 5), 10, 0, "JV1");
    run(april());
    for (const QString& name : {QString("Fin_30042024_C004.html"), QString("ROS_30042024_C004.html")}) {
        SCOPED_TRACE(name.toStdString());
        QFile f(QDir(capFolder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_GT(bytes.count('\n'), 10);
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("\r\r\n"), 0);
        EXPECT_TRUE(bytes.contains("LINE1\r\nLINE2<br>\r\n"));
        EXPECT_TRUE(bytes.contains("X\r\nY<br>\r\nP\rQ<br>\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n") || !bytes.endsWith('\n'));
    }
}

TEST_P(StatementRun, AFailedClientIsNamedAndTheRunResumesThere)
{
    // C002's fund page cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(QDir(capFolder()).filePath("Fin_30042024_C002.html")));
    try {
        run(april());
        FAIL() << "the run went through";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(e.text().startsWith("The statements of client C002 were not written: ")) << e.text().toStdString();
    }
    // C001 is complete and logged; C002 and C003 got no securities page and no log row.
    EXPECT_EQ(listedClients(), (QStringList{"C001"}));
    EXPECT_TRUE(files().contains("ROS_30042024_C001.html"));
    EXPECT_FALSE(files().contains("ROS_30042024_C002.html"));

    QDir(QDir(capFolder()).filePath("Fin_30042024_C002.html")).removeRecursively();
    StatementOptions o = april();
    o.unexported = true;
    EXPECT_EQ(run(o).clients, 2);
    EXPECT_EQ(listedClients(), (QStringList{"C001", "C002", "C003"}));
    EXPECT_EQ(files().size(), 6);
}

TEST_P(StatementRun, AScreenClosedMidRunKeepsTheClientsStartedBeforeIt)
{
    for (int i = 4; i <= 25; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        client(code, "CLIENT " + code, {{"BRANCHIND", "HO"}});
        posting(code, day(2024, 4, 5), 10, 0, "JV1");
    }
    QWidget screen;
    screen.show();
    ScreenRun running(&screen);
    // The screen's x while the first progress step shows (after 20 fund pages).
    ui().duringStep = [&](qint64) { screen.close(); };
    EXPECT_THROW(run(april()), RunStopped);
    ui().duringStep = nullptr;
    EXPECT_FALSE(ui().progressOpen);
    // The 20 clients started have both pages and their log rows; the others nothing.
    EXPECT_EQ(listedClients().size(), 20);
    EXPECT_EQ(listedClients().last(), "C020");
    EXPECT_EQ(files().size(), 40);
    EXPECT_TRUE(files().contains("ROS_30042024_C020.html"));
    EXPECT_FALSE(files().contains("Fin_30042024_C021.html"));
}

TEST_P(StatementRun, ABatchThatCannotBePlacedKeepsItsClientsUnlogged)
{
    // Enough clients for pages to wait in a batch while later ones are read.
    {
        Transaction tx(db());
        for (int i = 4; i <= 520; ++i) {
            const QString code = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            client(code, "CLIENT " + code);
            posting(code, day(2024, 4, 5), 10, 0, "JV1");
        }
        tx.commit();
    }
    // C005's page is in the batch when its temporary file goes: at the step after 520 fund
    // pages, or after 520 securities pages.
    struct Case {
        qint64 step;
        const char* lost;
        int funds;  // pages in place after the failure
    };
    for (const Case& c : {Case{520, "Fin_30042024_C005.html.*", 0}, Case{1040, "ROS_30042024_C005.html.*", 520}}) {
        SCOPED_TRACE(c.lost);
        QDir(capFolder()).removeRecursively();
        bool removed = false;
        ui().duringStep = [&](qint64 step) {
            if (step != c.step) return;
            // The page's round may still be on its way into the batch.
            QElapsedTimer waited;
            waited.start();
            QStringList temps;
            while ((temps = QDir(capFolder()).entryList({c.lost}, QDir::Files)).isEmpty() && waited.elapsed() < 10000)
                QThread::msleep(5);
            for (const QString& temp : temps) removed = QFile::remove(QDir(capFolder()).filePath(temp));
        };
        try {
            run(april());
            ADD_FAILURE() << "the run went through";
        } catch (const TextFileError& e) {
            EXPECT_TRUE(e.text().startsWith("The statements of client C001 were not written: ")) << e.text().toStdString();
        }
        ui().duringStep = nullptr;
        EXPECT_TRUE(removed);
        // No client of the batch is logged, no temporary file is left, and the pages of the
        // batch before stay.
        EXPECT_EQ(listedClients(), QStringList());
        EXPECT_EQ(files().filter(QRegularExpression("^Fin_30042024_C\\d{3}\\.html$")).size(), c.funds);
        EXPECT_EQ(files().size(), c.funds);
        // The run resumes with every client.
        StatementOptions o = april();
        o.unexported = true;
        EXPECT_EQ(run(o).clients, 520);
        EXPECT_EQ(files().size(), 1040);
    }
}

TEST_P(StatementRun, FirmListFileAndFdrBalance)
{
    s().gCompanyName = "XANTHE BROKING";
    s().settings().setValue("Firms/FdrAccounts", "FDR1,FDR2");
    posting("C001", day(2024, 4, 6), 1000, 0, "JV2", {{"ETAX_CLIENT", "FDR1"}});
    posting("C001", day(2024, 4, 7), 0, 250, "JV3", {{"ETAX_CLIENT", "FDR2"}});
    posting("C001", day(2024, 5, 7), 77, 0, "JV4", {{"ETAX_CLIENT", "FDR2"}});
    run(april());
    const QString list = QDir(capFolder()).filePath("Fin_Code.csv");
    const QStringList expected = {"C001,CLIENT C001,HO,x@y.in;z@y.in", "C002,CLIENT C002,HO,x@y.in;z@y.in",
                                  "C003,CLIENT C003,HO,x@y.in;z@y.in"};
    EXPECT_EQ(TextReader::readAll(list, Encoding::Windows1252), expected);
    // Every FDR posting up to the to date, summed; no line for a client without one.
    EXPECT_TRUE(page("Fin_30042024_C001.html").contains("FDR Balance Rs : 750<"));
    EXPECT_FALSE(page("Fin_30042024_C002.html").contains("FDR Balance"));
    // A new run writes the list afresh; a resumed one adds the clients it writes.
    run(april());
    EXPECT_EQ(TextReader::readAll(list, Encoding::Windows1252), expected);
    db().exec("DELETE FROM SYSADM.FIN_ROS_CODE WHERE CODE = 'C002'");
    StatementOptions o = april();
    o.unexported = true;
    run(o);
    EXPECT_EQ(TextReader::readAll(list, Encoding::Windows1252), (QStringList{expected[0], expected[2], expected[1]}));
}

TEST_P(StatementRun, LeftOutCodesKeepTheirPagesWithoutRows)
{
    StatementOptions o = april();
    o.ignoreCodes = "C002, C003";  // " C003" is another code
    run(o);
    EXPECT_FALSE(page("Fin_30042024_C002.html").contains("<td align=\"left\">C002</td>"));
    EXPECT_TRUE(page("Fin_30042024_C003.html").contains("<td align=\"left\">C003</td>"));
}

TEST_P(StatementRun, FirmVariantsOfTheHeader)
{
    s().settings().setValue("Firms/RegistrationBand", "SEBI INZ000123456 | NSE 12345");
    struct Case {
        const char* company;
        bool member, sebi, band;
    };
    for (const Case& c : {Case{"VANTAGE CAPITAL", false, false, true}, Case{"XANTHE BROKING", true, false, true},
                          Case{"KAVRA STOCKS", true, true, false}, Case{"MERIDIAN STOCK BROKING PVT LTD", false, true, false}}) {
        s().gCompanyName = c.company;
        StatementOptions o = april();
        o.codeFrom = o.codeTo = "C001";
        run(o);
        const QString p = page("ROS_30042024_C001.html");
        EXPECT_EQ(p.contains("Member : NSE,BSE,MCX,NCDEX,ICEX"), c.member) << c.company;
        EXPECT_EQ(p.contains("SEBI Reg. No. : </b>INZ000123456"), c.sebi) << c.company;
        EXPECT_EQ(p.contains("SEBI INZ000123456 | NSE 12345"), c.band) << c.company;
    }
    // A missing header row stops the run before any page.
    db().exec("DELETE FROM SYSADM.PARAMETERS");
    QDir(capFolder()).removeRecursively();
    EXPECT_THROW(run(april()), DbError);
    EXPECT_TRUE(files().isEmpty());
}

TEST_P(StatementRun, TablesOfOtherRunsWithoutRowsAreNamed)
{
    StatementOptions o = april();
    o.financialReporting = true;
    EXPECT_TRUE(run(o).refused);
    EXPECT_EQ(ui().messages.back(), (Shown{"No data in VEVEVED_FIN_CODE for the period. Run \"Financial and Bank Book Export\" first.",
                                           "Validate", Icon::Information}));
    o = april();
    o.uccOnly = true;
    EXPECT_TRUE(run(o).refused);
    EXPECT_EQ(ui().messages.back().text, "No data in UCC_CODE. Run \"MG01/MG05/VANDU Imp\" first.");
    EXPECT_FALSE(QDir(capFolder()).exists());
}

TEST_P(StatementRun, SecuritiesRowsOfAClient)
{
    add("SHAREMST", {{"SH_CODE", "S1"}, {"ISINCODE", "INE001A01011"}, {"SH_SYMBOL", "ALPHA"}});
    add("SHAREMST", {{"SH_CODE", "S2"}, {"ISINCODE", "INE002A01012"}, {"SH_SYMBOL", "BETA"}});
    // Two settlements traded in the period share one pay-in day after it.
    for (const char* no : {"NN2024020", "NN2024021"})
        add("SETTFILE", {{"SETTNO", no}, {"PERIODFROM", day(2024, 4, 29)}, {"PAYINDATE", day(2024, 5, 2)},
                         {"PAYOUTDATE", day(2024, 5, 2)}, {"NSESETTNO", QString(no).mid(2)}});
    auto demat = [&](const QString& scrip, const QDate& d, double debit, double credit, const Columns& more = {}) {
        add("DEMATLGR", merged({{"CLIENTCD", "C001"}, {"SCRIPCD", scrip}, {"DDATE", d}, {"DEBIT", debit}, {"CREDIT", credit},
                                {"TRXTYPE", "C"}, {"SETTNO", "NN2024001"}, {"SCROLLNO", "1"}, {"SCROLLDATE", d}},
                               more));
    };
    demat("S1", day(2024, 3, 1), 0, 5);   // opening 5
    demat("S1", day(2024, 4, 4), 5, 0);   // delivered: closing 0
    demat("S2", day(2024, 5, 2), 3, 0, {{"SETTNO", "NN2024020"}, {"SCROLLNO", QVariant()}, {"SCROLLDATE", QVariant()}});
    StatementOptions o = april();
    run(o);
    const QString p = page("ROS_30042024_C001.html");
    EXPECT_TRUE(p.contains("<td align=\"right\">0</td><td align=\"right\">0</td><td align=\"right\">0</td>"
                           "<td align=\"right\"></td><td align=\"right\"></td><td align=\"right\">Closing-Balance</td>"));
    EXPECT_EQ(p.count("PAYIN</td>"), 1);  // the pending row once
    EXPECT_EQ(page("ROS_30042024_C002.html").count("<tr><td"), 0);
}

TEST(StatementFolders, LettersEveryFiveThousandClients)
{
    const std::pair<int, const char*> cases[] = {{1, ""},       {5000, ""},      {5001, "A"},     {10000, "A"},
                                                 {10001, "B"},  {50000, "I"},    {50001, "J"},    {55000, "J"},
                                                 {55001, "K"},  {200000, "K"}};
    for (const auto& [n, letter] : cases) EXPECT_EQ(statements::folderLetter(n), letter) << n;
}

TEST(StatementHtml, EscapesMarkupAndCharactersOutsideTheCodePage)
{
    EXPECT_EQ(html("A & B <Pvt> \"x\" 'y'"), "A &amp; B &lt;Pvt&gt; &quot;x&quot; &#39;y&#39;");
    EXPECT_EQ(html(QString::fromUtf8("Café € ₹ 😀")), QString::fromUtf8("Café € &#8377; &#128512;"));
    EXPECT_EQ(ansiText(QString::fromUtf8("Café ₹")), QString::fromUtf8("Café ?"));
}

TAMVEX_ON_ENGINES(StatementRun);

}  // namespace
}  // namespace tamvex::test
