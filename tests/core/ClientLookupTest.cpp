// The client lookup: its search over the account master, the dialog's events and keys, the
// lookup protocol, and a large master.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/lookups/ClientLookup.h"
#include "platform/ui/Twips.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class ClientLookup : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        party({{"PAR_CODE", "C001"}, {"PAR_NAME", "ASHA TRADERS"}, {"GROUPCODE", "Sundry Debtors"},
               {"GROUPLEVEL1", "Sundry Debtors"}, {"ACSTATUS", "Active"}, {"BRANCHIND", "MUM"},
               {"SUBBRANCHIND", "MUM1"}, {"GROUPCLIENT", "G1"}, {"SHORTNM", "ASHA"}, {"DPCODE", "IN300"},
               {"DPACCOUNTNO", "10001"}, {"ITAXNO", "AAAPA1111A"}, {"RECORD_FILENO", "F01"},
               {"EMAILNO", "asha@x.in"}, {"MOBILENOS", "98200"}, {"IFSCCODE", "HDFC0001"}});
        // No status: still an ordinary client. Stored in lower case where the search does not fold.
        party({{"PAR_CODE", "C002"}, {"PAR_NAME", "asha mehta"}, {"GROUPCODE", "Sundry Debtors"},
               {"GROUPLEVEL1", "Sundry Debtors"}, {"BRANCHIND", "MUMBAI"}, {"SHORTNM", "asham"},
               {"EMAILNO", "ASHA.M@Y.IN"}});
        party({{"PAR_CODE", "C003"}, {"PAR_NAME", "BHARAT STEEL"}, {"GROUPCODE", "Sundry Creditors"},
               {"ACSTATUS", "Suspended"}, {"BRANCHIND", "DEL"}});
        party({{"PAR_CODE", "B001"}, {"PAR_NAME", "HDFC BANK"}, {"GROUPCODE", "Bank Accounts"},
               {"ACSTATUS", "Active"}, {"BRANCHIND", "MUM"}});
        party({{"PAR_CODE", "X001"}, {"PAR_NAME", "ASHOK SUSPENSE"}});  // no group: only among all accounts
        party({{"PAR_NAME", "NO CODE"}, {"GROUPCODE", "Sundry Debtors"}});
        bank("C001", "5001");
        bank("C001", "5002");
        bank("C002", "6001");
        bank("C003", "5003");
        for (const char* code : {"MUM", "DEL"}) db().exec("INSERT INTO SYSADM.BRANCHMST (CODE) VALUES (:C)", {{"C", code}});
    }

    void party(const std::map<QString, QVariant>& values) { insertRow(db(), "SYSADM.PARTYMST", values); }
    void bank(const QString& client, const QString& acno)
    {
        db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO) VALUES (:C, :A)", {{"C", client}, {"A", acno}});
    }

    QStringList codes(const ClientLookupFilter& f)
    {
        QStringList c;
        for (const QStringList& r : readLookupRows(s().db(), clientLookupQuery(s(), f), 0, 1000)) c.append(r[0]);
        return c;
    }
    static ClientLookupFilter all(const QString& searchOn, const QString& text)
    {
        ClientLookupFilter f;
        f.searchOn = searchOn;
        f.text = text;
        f.category = ClientCategory::All;
        return f;
    }
};

TEST_P(ClientLookup, EachAttributeIsAPrefixMatchOnItsColumn)
{
    EXPECT_EQ(clientLookupAttributes(),
              QStringList({"Code", "Name", "GroupClient", "Group", "ShortName", "DPID", "PanNo", "Bank Account No.",
                           "File Number", "Branch", "Sub Branch", "Email ID", "Mobile No", "Ifsccode"}));
    struct Case {
        const char* searchOn;
        const char* text;
        QStringList codes;
    };
    const Case cases[] = {
        {"Code", "C00", {"C001", "C002", "C003"}},
        {"Code", "c00", {}},                       // codes are not folded
        {"Name", "ASHA", {"C001", "C002"}},        // the name is compared in upper case
        {"Name", "A_HA", {"C001", "C002"}},        // typed wildcards keep their meaning
        {"Name", "%STEEL", {"C003"}},
        {"Name", "O'B", {}},                       // a quote is only text
        {"GroupClient", "G1", {"C001"}},
        {"Group", "Sundry", {"C001", "C002"}},
        {"ShortName", "ASHA", {"C001"}},           // "asham" is not folded
        {"DPID", "100", {"C001"}},
        {"DPID", "IN3", {}},                       // the DP id is not searched
        {"PanNo", "AAAP", {"C001"}},
        {"Bank Account No.", "500", {"C001", "C001", "C003"}},  // once per matching bank account
        {"Bank Account No.", "6", {"C002"}},
        {"File Number", "F0", {"C001"}},
        {"Branch", "MUM", {"B001", "C001", "C002"}},
        {"Sub Branch", "MUM1", {"C001"}},
        {"Email ID", "ASHA", {"C001", "C002"}},   // e-mail compared in upper case
        {"Mobile No", "982", {"C001"}},
        {"Ifsccode", "HDFC", {"C001"}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(all(c.searchOn, c.text)), c.codes) << c.searchOn << " " << c.text;
}

TEST_P(ClientLookup, CategoriesBranchAndEmptyText)
{
    ClientLookupFilter f;  // no text, "Name", clients
    EXPECT_EQ(codes(f), QStringList({"C001", "C002"}));
    f.category = ClientCategory::ControlAc;
    EXPECT_EQ(codes(f), QStringList({"B001"}));
    f.category = ClientCategory::Suspended;
    EXPECT_EQ(codes(f), QStringList({"C003"}));
    f.category = ClientCategory::All;
    EXPECT_EQ(codes(f), QStringList({"B001", "C001", "C002", "C003", "X001"}));  // by code, never without one

    // Branch: the whole code, exactly.
    f.branch = "MUM";
    EXPECT_EQ(codes(f), QStringList({"B001", "C001"}));
    f.branch = "MU";
    EXPECT_EQ(codes(f), QStringList());
    f.branch = "MUMBAI";
    EXPECT_EQ(codes(f), QStringList({"C002"}));

    // Bank account search without text lists accounts as if there were no text condition.
    EXPECT_EQ(codes(all("Bank Account No.", "")).size(), 5);
}

TEST_P(ClientLookup, ListColumnsAndPages)
{
    const LookupQuery q = clientLookupQuery(s(), all("Name", "ASHA"));
    const LookupRows rows = readLookupRows(s().db(), q, 0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], QStringList({"C001", "ASHA TRADERS", "G1", "MUM", "Sundry Debtors", "IN300-10001", "ASHA"}));
    EXPECT_EQ(rows[1][5], "-");  // no depository details

    const LookupQuery every = clientLookupQuery(s(), all("Name", ""));
    EXPECT_EQ(countLookupRows(s().db(), every), 5);
    QStringList paged;
    for (qint64 offset = 0; offset < 5; offset += 2)
        for (const QStringList& r : readLookupRows(s().db(), every, offset, 2)) paged.append(r[0]);
    EXPECT_EQ(paged, QStringList({"B001", "C001", "C002", "C003", "X001"}));
}

TEST_P(ClientLookup, OpensFreshWithClientsListed)
{
    clienthelp dlg(s());
    dlg.CLIENT = "OLD";
    dlg.v_name = "OLD";
    dlg.show();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.windowTitle(), "Client Help");
    EXPECT_EQ(dlg.CLIENT, "");
    EXPECT_EQ(dlg.v_name, "");
    EXPECT_EQ(dlg.Combo1->currentText(), "Name");
    EXPECT_EQ(dlg.Combo2->currentText(), "");
    EXPECT_EQ(dlg.Combo2->count(), 2);
    EXPECT_TRUE(dlg.Option1->isChecked());
    EXPECT_EQ(dlg.Option3->text(), "Suspended A/c");
    EXPECT_EQ(dlg.Command1->text(), "&Exit");
    EXPECT_EQ(dlg.Label4->text(), "2");
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C001", "C002"}));
    EXPECT_EQ(titles(dlg.grid), QStringList({"Client A/c Code", "Client A/c Description ", "Group", "Branch",
                                             "Under Group", "DP ID", "Short Name"}));
    const double dpi = screenDpiX(dlg.grid);
    EXPECT_EQ(dlg.grid->columnWidth(0), twipsToPixels(300, dpi));
    EXPECT_EQ(dlg.grid->columnWidth(2), twipsToPixels(2800, dpi));
    EXPECT_EQ(dlg.grid->currentCol(), 1);

    s().gCompanyName = "HESKO STOCK";
    dlg.reject();
    dlg.show();
    EXPECT_EQ(dlg.Option3->text(), "Suspended");
}

TEST_P(ClientLookup, TypingSearchesAtOnceInUpperCase)
{
    clienthelp dlg(s());
    dlg.show();
    typeText(dlg.Text1, "as");
    EXPECT_EQ(dlg.Text1->text(), "AS");
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C001", "C002"}));
    typeText(dlg.Text1, "ha t");
    EXPECT_EQ(dlg.Text1->text(), "ASHA T");
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C001"}));
    EXPECT_EQ(dlg.Label4->text(), "1");

    // Pasted lower case is upper-cased by the search as well.
    dlg.Text1->setText("bharat");
    EXPECT_EQ(dlg.Text1->text(), "BHARAT");
    EXPECT_EQ(dlg.Label4->text(), "0");  // suspended: not among clients
    EXPECT_EQ(dlg.grid->dataRows(), 0);
    EXPECT_EQ(titles(dlg.grid).size(), 7);
}

TEST_P(ClientLookup, ChangingTheAttributeWaitsForTheNextSearchEvent)
{
    clienthelp dlg(s());
    dlg.show();
    typeText(dlg.Text1, "C00");
    EXPECT_EQ(dlg.Label4->text(), "0");
    dlg.Combo1->setCurrentText("Code");
    EXPECT_EQ(dlg.Label4->text(), "0");
    typeText(dlg.Text1, "2");
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C002"}));
}

TEST_P(ClientLookup, BranchBoxFiltersOnTheWholeCode)
{
    clienthelp dlg(s());
    dlg.show();
    typeText(dlg.Combo2->lineEdit(), "MU");
    EXPECT_EQ(dlg.grid->dataRows(), 0);
    typeText(dlg.Combo2->lineEdit(), "M");
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C001"}));
    dlg.Combo2->setEditText("");
    EXPECT_EQ(dlg.grid->dataRows(), 2);
    dlg.Combo2->setCurrentIndex(dlg.Combo2->findText("DEL"));  // a pick from the list
    EXPECT_EQ(dlg.grid->dataRows(), 0);                        // C003 is suspended
    dlg.Option4->click();
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C003"}));
}

TEST_P(ClientLookup, CategoryKeysAndOptionsKeepTheColumns)
{
    clienthelp dlg(s());
    dlg.show();
    pressKey(dlg.Text1, Qt::Key_F2);
    EXPECT_TRUE(dlg.Option2->isChecked());
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"B001"}));
    EXPECT_EQ(titles(dlg.grid)[1], "Client A/c Description ");
    EXPECT_EQ(dlg.grid->columnWidth(5), twipsToPixels(2500, screenDpiX(dlg.grid)));
    pressKey(dlg.grid, Qt::Key_F1);
    EXPECT_TRUE(dlg.Option1->isChecked());
    EXPECT_EQ(dlg.grid->dataRows(), 2);
    pressKey(dlg.Combo2->lineEdit(), Qt::Key_F2);
    EXPECT_TRUE(dlg.Option2->isChecked());
    dlg.Option3->click();
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C003"}));
    dlg.Option4->click();
    EXPECT_EQ(dlg.Label4->text(), "5");
    EXPECT_TRUE(dlg.isVisible());
}

TEST_P(ClientLookup, EveryWayOfPicking)
{
    struct Case {
        const char* how;
        std::function<void(clienthelp&)> act;
        const char* client;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"click on a row", [](clienthelp& d) { clickCell(d.grid, 1, 3); }, "C002", "asha mehta"},
        {"Enter in the list", [](clienthelp& d) { d.grid->setCurrentCell(1, 4); pressEnter(d.grid); }, "C002", "asha mehta"},
        {"click on the title row", [](clienthelp& d) { d.grid->setCurrentCell(1, 1); clickTitle(d.grid, 2); }, "C001", "ASHA TRADERS"},
        {"click below the rows", [](clienthelp& d) { d.grid->setCurrentCell(1, 1); clickBelowRows(d.grid); }, "C002", "asha mehta"},
        {"empty list", [](clienthelp& d) { typeText(d.Text1, "ZZ"); clickBelowRows(d.grid); }, "", ""},
        {"Enter in an empty list", [](clienthelp& d) { typeText(d.Text1, "ZZ"); pressEnter(d.grid); }, "", ""},
    };
    clienthelp dlg(s());
    for (const Case& c : cases) {
        dlg.show();
        c.act(dlg);
        EXPECT_FALSE(dlg.isVisible()) << c.how;
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.how;
        EXPECT_EQ(dlg.CLIENT, c.client) << c.how;
        EXPECT_EQ(dlg.v_name, c.name) << c.how;
    }
}

TEST_P(ClientLookup, ClosingWithoutAPickLeavesTheMembersEmpty)
{
    const std::vector<std::pair<const char*, std::function<void(clienthelp&)>>> ways = {
        {"Escape", [](clienthelp& d) { pressEscape(d.Text1); }},
        {"Escape in the list", [](clienthelp& d) { pressEscape(d.grid); }},
        {"Exit", [](clienthelp& d) { d.Command1->click(); }},
        {"close box", [](clienthelp& d) { d.close(); }},
    };
    clienthelp dlg(s());
    for (const auto& [how, act] : ways) {
        dlg.show();
        clickCell(dlg.grid, 0, 1);
        ASSERT_EQ(dlg.CLIENT, "C001");
        dlg.show();
        typeText(dlg.Text1, "X");  // every opening starts afresh, then the user types
        act(dlg);
        EXPECT_FALSE(dlg.isVisible()) << how;
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << how;
        EXPECT_EQ(dlg.CLIENT, "") << how;
        EXPECT_EQ(dlg.v_name, "") << how;
    }
    dlg.show();
    EXPECT_EQ(dlg.Text1->text(), "");
    EXPECT_EQ(dlg.Label4->text(), "2");
}

TEST_P(ClientLookup, ModalOpeningReturnsOnThePick)
{
    clienthelp dlg(s());
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &dlg, [&] { dlg.done(99); });
    safety.start(10000);
    QTimer::singleShot(0, &dlg, [&] {
        typeText(dlg.Text1, "ashat");
        dlg.Combo1->setCurrentText("Name");
        pressEnter(dlg.grid);
    });
    dlg.Text1->setText("LEFT OVER");
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.CLIENT, "");  // "ASHAT" matches nothing
    QTimer::singleShot(0, &dlg, [&] {
        typeText(dlg.Text1, "asha ");
        pressEnter(dlg.grid);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.CLIENT, "C001");
    EXPECT_EQ(dlg.v_name, "ASHA TRADERS");
}

TEST_P(ClientLookup, FailuresReachTheCallerOrAreShown)
{
    clienthelp dlg(s());
    dlg.show();
    dlg.reject();
    // A search that fails while the dialog is open is shown; the list stays.
    db().exec("DROP TABLE SYSADM.BANKDETAILS");
    dlg.show();
    dlg.Combo1->setCurrentText("Bank Account No.");
    typeText(dlg.Text1, "5");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
    EXPECT_EQ(columnTexts(dlg.grid, 1), QStringList({"C001", "C002"}));
    EXPECT_EQ(dlg.Label4->text(), "2");
    dlg.reject();

    // A failing first query reaches the caller and the window stays closed.
    db().exec("DROP TABLE SYSADM.PARTYMST");
    EXPECT_THROW(dlg.show(), DbError);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_THROW(dlg.exec(), DbError);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_P(ClientLookup, ReadsFurtherRowsAsTheListScrolls)
{
    {
        auto bulk = db().bulkInsert("SYSADM.PARTYMST", {"PAR_CODE", "PAR_NAME", "GROUPCODE", "ACSTATUS"});
        for (int i = 0; i < 1200; ++i)
            bulk->add({QString("D%1").arg(i, 5, 10, QChar('0')), QString("DEMO %1").arg(i), "Sundry Debtors", "Active"});
        bulk->finish();
    }
    clienthelp dlg(s());
    dlg.show();
    EXPECT_EQ(dlg.Label4->text(), "1202");
    EXPECT_EQ(dlg.grid->dataRows(), kLookupPage);
    while (dlg.grid->model()->canFetchMore({})) dlg.grid->model()->fetchMore({});
    const QStringList codes = columnTexts(dlg.grid, 1);
    ASSERT_EQ(codes.size(), 1202);
    for (int i = 1; i < codes.size(); ++i) ASSERT_LT(codes[i - 1], codes[i]);  // no page overlaps another
    EXPECT_EQ(codes.back(), "D01199");

    // Scrolling to the end reads on.
    typeText(dlg.Text1, "DEMO");
    ASSERT_EQ(dlg.grid->dataRows(), kLookupPage);
    dlg.grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(dlg.grid->dataRows(), kLookupPage);
}

// A large master: a keystroke reads one page and a count, not the master.
TEST_P(ClientLookup, StaysResponsiveOnALargeMaster)
{
    constexpr int kClients = 200000;
    {
        Transaction t(db());
        auto bulk = db().bulkInsert("SYSADM.PARTYMST", {"PAR_CODE", "PAR_NAME", "GROUPCODE", "ACSTATUS", "BRANCHIND"});
        for (int i = 0; i < kClients; ++i) {
            const QString name = QString("%1%2%3 TRADERS %4")
                                     .arg(QChar('A' + i % 26))
                                     .arg(QChar('A' + (i / 26) % 26))
                                     .arg(QChar('A' + (i / 676) % 26))
                                     .arg(i);
            bulk->add({QString("L%1").arg(i, 6, 10, QChar('0')), name, "Sundry Debtors", "Active", i % 2 ? "MUM" : "DEL"});
        }
        bulk->finish();
        t.commit();
    }
    if (engine() == Engine::Postgres) db().exec("ANALYZE SYSADM.PARTYMST");

    clienthelp dlg(s());
    QElapsedTimer timer;
    timer.start();
    dlg.show();
    const qint64 opening = timer.elapsed();
    EXPECT_EQ(dlg.Label4->text(), QString::number(kClients + 2));
    EXPECT_EQ(dlg.grid->dataRows(), kLookupPage);

    qint64 slowest = 0;
    auto key = [&](QWidget* w, const QString& c) {
        timer.restart();
        typeText(w, c);
        slowest = std::max(slowest, timer.elapsed());
    };
    auto named = [&](int letters) {  // generated names beginning "A", "AB", "ABC"
        int n = 0;
        for (int i = 0; i < kClients; ++i)
            n += (i % 26 == 0) && (letters < 2 || (i / 26) % 26 == 1) && (letters < 3 || (i / 676) % 26 == 2);
        return n;
    };
    key(dlg.Text1, "a");
    EXPECT_EQ(dlg.Label4->text(), QString::number(named(1) + 2));  // and "ASHA TRADERS", "asha mehta"
    EXPECT_EQ(dlg.grid->dataRows(), kLookupPage);                  // the count is whole, the list one page
    key(dlg.Text1, "b");
    key(dlg.Text1, "c");
    EXPECT_EQ(dlg.Text1->text(), "ABC");
    EXPECT_EQ(dlg.Label4->text(), QString::number(named(3)));
    EXPECT_EQ(columnTexts(dlg.grid, 2).filter(QRegularExpression("^ABC")).size(), dlg.grid->dataRows());

    dlg.Combo1->setCurrentText("Code");
    dlg.Text1->clear();
    for (const char* c : {"L", "0", "1", "2"}) key(dlg.Text1, c);
    EXPECT_EQ(dlg.Label4->text(), "1000");
    EXPECT_EQ(dlg.grid->text(0, 1), "L012000");
    key(dlg.Combo2->lineEdit(), "M");

    // A keystroke counts the matches and reads one page of them, whatever the master's size.
    RecordProperty("opening_ms", int(opening));
    RecordProperty("slowest_keystroke_ms", int(slowest));
    std::printf("[ client lookup on %d clients: opening %lld ms, slowest keystroke %lld ms ]\n", kClients,
                (long long)opening, (long long)slowest);
    // On a loaded machine the bound grows with the time of one plain read of the whole master, which is what a
    // keystroke must never do.
    timer.restart();
    qint64 read = 0;
    for (auto q = db().query("SELECT PAR_CODE, PAR_NAME, GROUPCODE, ACSTATUS, BRANCHIND FROM SYSADM.PARTYMST"); q.next();)
        read += q.row().text(0).size();
    const qint64 wholeRead = timer.elapsed();
    EXPECT_GT(read, 0);
    const qint64 bound = std::max<qint64>(1500, wholeRead);
    EXPECT_LT(opening, bound);
    EXPECT_LT(slowest, bound);
}

TAMVEX_ON_ENGINES(ClientLookup);

}  // namespace
