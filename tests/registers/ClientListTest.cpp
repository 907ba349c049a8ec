// The client list by account opening and activity: who is listed, the turnover, the report
// and "report.txt".
#include <QDir>

#include "ClientListsFixture.h"
#include "platform/ui/Report.h"
#include "registers/clients/ClientListByActivity.h"
#include "registers/clients/ClientListScreen.h"
#include "support/Controls.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tamvex::test::regtest {
namespace client_list {

using registers::ClientListOptions;

class ClientList : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        client("A1", {{"INTRODATE", QDate(2024, 4, 10)}, {"PAR_ADD1", "12 HILL RD"}, {"PAR_ADD3", "PUNE"}});
        client("A2", {{"INTRODATE", QDate(2024, 6, 1)}, {"ACSTATUS", QVariant()}, {"BRANCHIND", "SURAT"}});
        client("A3", {{"INTRODATE", QDate(2023, 1, 5)}, {"ACSTATUS", "Disabled"}});
        client("SM1", {{"PAR_NAME", "SM-SUSPENSE"}});
        client("DM1", {{"PAR_NAME", "DM-DEMAT"}});
        client("MT1", {{"PAR_NAME", "MTM-ACCOUNT"}});
        client("BANK", {{"GROUPCODE", "Bank Accounts"}});
        cashTrade("A1", QDate(2024, 6, 3), 10, 100);
        cashTrade("A1", QDate(2024, 6, 4), -5, 120, "B2024050");  // a BSE sale adds its value too
        cashTrade("A3", QDate(2024, 5, 2), 1, 50);                // before the period
    }
    // Codes listed, with the turnover when asked ("A1=1600").
    QStringList listed(const ClientListOptions& o)
    {
        const auto q = registers::clientListQuery(s(), o);
        QStringList out;
        for (const Row& r : db().rows(q.sql, q.binds))
            out << (o.includeTurnover ? r.text("PAR_CODE") + "=" + (r.isNull("TURN") ? "-" : QString::number(r.num("TURN")))
                                      : r.text("PAR_CODE"));
        return out;
    }
    static ClientListOptions period()
    {
        ClientListOptions o;
        o.activeFrom = QDate(2024, 6, 1);
        o.activeTo = QDate(2024, 6, 30);
        return o;
    }
};

TEST_P(ClientList, SelectsClientsByOpeningActivityAndStatus)
{
    struct Case {
        const char* what;
        ClientListOptions o;
        QStringList want;
    };
    ClientListOptions opened;
    opened.openDateBasis = true;
    opened.openFrom = QDate(2024, 4, 1);
    opened.openTo = QDate(2024, 6, 1);
    ClientListOptions openedNoDates;
    openedNoDates.openDateBasis = true;
    ClientListOptions active = period(), inactive = period(), enabled, disabled, both, activeNoDates, inactiveNoDates;
    active.activeOnly = true;
    inactive.inactiveOnly = true;
    enabled.filter = "Enabled";
    disabled.filter = "Disabled";
    both.filter = "Both";
    activeNoDates.activeOnly = true;
    inactiveNoDates.inactiveOnly = true;
    const Case cases[] = {
        {"nothing ticked", {}, {"A1", "A2", "A3"}},
        {"opened in the range, both ends in", opened, {"A1", "A2"}},
        {"opening basis without dates", openedNoDates, {}},
        {"active in the period", active, {"A1"}},
        {"inactive in the period", inactive, {"A2", "A3"}},
        {"active without dates", activeNoDates, {}},
        {"inactive without dates", inactiveNoDates, {"A1", "A2", "A3"}},
        {"enabled counts an empty status", enabled, {"A1", "A2"}},
        {"disabled", disabled, {"A3"}},
        {"both", both, {"A1", "A2", "A3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(c.o), c.want) << c.what;
}

TEST_P(ClientList, TurnoverCountsEveryCashTradeOfThePeriod)
{
    ClientListOptions o = period();
    o.includeTurnover = true;
    EXPECT_EQ(listed(o), (QStringList{"A1=1600", "A2=-", "A3=-"}));
    // Inactive clients keep their rows with an empty turnover.
    o.inactiveOnly = true;
    EXPECT_EQ(listed(o), (QStringList{"A2=-", "A3=-"}));
    // The activity boxes set the turnover's period whatever is ticked.
    o = ClientListOptions{};
    o.includeTurnover = true;
    o.activeFrom = QDate(2024, 5, 1);
    o.activeTo = QDate(2024, 6, 3);
    EXPECT_EQ(listed(o), (QStringList{"A1=1000", "A2=-", "A3=50"}));
}

TEST_P(ClientList, RowsCarryTheSelectionAndTheClientsDetails)
{
    client("Q'1", {{"PAR_NAME", QString("O'BRIEN ") + QString(60, 'X')}, {"INTRODATE", QDate(2024, 4, 2)}});
    ClientListOptions o = period();
    o.openDateBasis = true;
    o.openFrom = QDate(2024, 4, 1);
    o.openTo = QDate(2024, 4, 30);
    const auto q = registers::clientListQuery(s(), o);
    const auto rows = db().rows(q.sql, q.binds);
    ASSERT_EQ(rows.size(), 2u);
    const Row& a1 = rows[0];
    EXPECT_EQ(a1.text("PAR_CODE"), "A1");
    EXPECT_EQ(a1.date("OPENDATE1"), QDate(2024, 4, 1));
    EXPECT_EQ(a1.date("ACTDATE2"), QDate(2024, 6, 30));
    EXPECT_EQ(a1.text("OPENDATEFLAG"), "Y");
    EXPECT_EQ(a1.text("ACTIVEFLAG"), "N");
    EXPECT_EQ(a1.text("ADDRESS"), "12 HILL RD  PUNE ");
    EXPECT_EQ(a1.text("BRANCH"), "HO");
    EXPECT_EQ(a1.date("INTRODATE"), QDate(2024, 4, 10));
    EXPECT_EQ(rows[1].text("PAR_CODE"), "Q'1");
    EXPECT_EQ(rows[1].text("NAME"), QString("O'BRIEN ") + QString(42, 'X'));  // cut to 50
}

TEST_P(ClientList, ReportShowsTheClientsAndTheTurnover)
{
    ClientListOptions o = period();
    o.includeTurnover = true;
    o.activeOnly = true;
    const auto q = registers::clientListQuery(s(), o);
    Result rows = db().query(q.sql, q.binds);
    const Report r = registers::clientListReport(s(), o, rows);
    EXPECT_EQ(r.title, "MERIDIAN STOCK BROKING");
    EXPECT_EQ(r.headerLines, (QStringList{"Client Detail", "Active For the Period 01-06-2024 To 30-06-2024"}));
    ASSERT_EQ(r.rows().size(), 1u);
    EXPECT_GE(r.fieldIndex("TURN"), 0);
    bool turnover = false;
    for (const ReportColumn& c : r.columns) turnover |= c.field == "TURN";
    EXPECT_TRUE(turnover);
}

TEST_P(ClientList, ScreenExportsAndPrintsReportText)
{
    client("Q'2", {{"PAR_NAME", "D'SOUZA & SONS"}});
    auto* screen = new ClientList_Ins_Frm(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    const QString report = QDir(s().programFolder()).filePath("report.txt");
    // A bad date is refused; nothing is written.
    control<QLineEdit>(*screen, "Text4")->setText("31-02-2024");
    screen->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "Invalid Date");
    EXPECT_FALSE(QFile::exists(report));
    // Nobody traded in the period: nothing to report, no file.
    control<QLineEdit>(*screen, "Text4")->setText("01-01-2024");
    control<QLineEdit>(*screen, "Text3")->setText("31-01-2024");
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    screen->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for the client list");
    EXPECT_FALSE(QFile::exists(report));
    // Ticking "InActive Clients Only" clears "Active Clients Only".
    control<QCheckBox>(*screen, "Check3")->setChecked(true);
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check1")->isChecked());
    ui().clearShown();
    screen->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "Report Exported Successfully : " + report);
    EXPECT_EQ(ui().messages.back().title, "Message");
    const QString text = QString::fromLatin1(readBytes(report));
    EXPECT_TRUE(text.contains("D'SOUZA & SONS"));
    EXPECT_TRUE(text.contains("Q'2"));
    EXPECT_TRUE(text.contains("\r\n"));
    // Dos Print without a command: the installation's printer, named when it is not installed;
    // with a command the command gets the text file.
    QFile::remove(report);
    s().settings().setValue("Programs/Printer", "No Such Printer 4711");
    ui().answer(Answer::No);
    screen->Command2_Click();
    ASSERT_FALSE(ui().questions.empty());
    EXPECT_TRUE(ui().questions.back().text.startsWith("The printer \"No Such Printer 4711\" is not installed."));
    s().settings().setValue("Programs/PrintCommand", "/bin/true");
    ui().clearShown();
    screen->Command2_Click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(QFile::exists(report));
    screen->close();
}

TAMVEX_ON_ENGINES(ClientList);

}  // namespace client_list
}  // namespace tamvex::test::regtest
