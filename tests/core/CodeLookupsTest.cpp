// The code lookups of the branch, relationship-manager and depository-participant masters:
// their lists and searches, their picks, and a screen that opens them modally.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/lookups/BranchLookup.h"
#include "core/lookups/DpLookup.h"
#include "core/lookups/RmLookup.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class CodeLookups : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const auto& [code, name] : std::vector<std::pair<QVariant, QVariant>>{
                 {"B02", "PUNE CAMP"}, {"B01", "MUMBAI MAIN"}, {"HO", "HEAD OFFICE"}, {"B03", {}}, {{}, "NO CODE"}})
            insertRow(db(), "SYSADM.BRANCHMST", {{"CODE", code}, {"NAME", name}});
        for (const auto& [code, name] : std::vector<std::pair<QVariant, QVariant>>{{"RM2", "Ravi Kumar"}, {"RM1", "asha mehta"}})
            insertRow(db(), "SYSADM.RMMASTER", {{"RMCODE", code}, {"RMDESC", name}});
        for (const auto& [code, name] : std::vector<std::pair<QVariant, QVariant>>{
                 {"IN300126", "NSDL ONE"}, {"12033200", "ICICI CDSL"}, {"IN301549", "KOTAK"}})
            insertRow(db(), "SYSADM.DPMASTER", {{"DPCODE", code}, {"DPNAME", name}});
    }
    QStringList codes(const CodeList& list, const QString& text)
    {
        QStringList c;
        for (const QStringList& r : readLookupRows(s().db(), codeListQuery(s(), list, text), 0, 100)) c.append(r[0]);
        return c;
    }
};

TEST_P(CodeLookups, ListsAndSearches)
{
    struct Case {
        const CodeList* list;
        const char* text;
        QStringList codes;
    };
    const Case cases[] = {
        {&kBranchList, "", {"B01", "B02", "B03", "HO"}},  // by code; a row without a code is not listed
        {&kBranchList, "B0", {"B01", "B02", "B03"}},
        {&kBranchList, "PUNE", {"B02"}},                  // by the start of the name
        {&kBranchList, "b0", {}},                         // codes as typed
        {&kBranchList, "B_1", {"B01"}},
        {&kBranchList, "' OR 1=1 --", {}},                // a value, never SQL
        {&kRmList, "", {"RM1", "RM2"}},
        {&kRmList, "ASHA", {"RM1"}},                      // names compared in capitals
        {&kRmList, "RAVI K", {"RM2"}},
        {&kDpList, "", {"12033200", "IN300126", "IN301549"}},
        {&kDpList, "IN30", {"IN300126", "IN301549"}},
        {&kDpList, "I", {"12033200", "IN300126", "IN301549"}},  // code or name
        {&kDpList, "KOT", {"IN301549"}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(*c.list, c.text), c.codes) << c.list->table << " " << c.text;

    // Each row is the code and its name, an empty name as empty text.
    const LookupRows rows = readLookupRows(s().db(), codeListQuery(s(), kBranchList, "B0"), 1, 5);
    EXPECT_EQ(rows, LookupRows({{"B02", "PUNE CAMP"}, {"B03", ""}}));
}

// What a test needs of one of the three dialogs.
struct DialogCase {
    const char* what;
    std::function<std::unique_ptr<CodeLookup>(Session&)> make;
    const char* caption;
    QStringList titles;
    std::function<QStringList(CodeLookup&)> results;  // code, name
};

const DialogCase kDialogs[] = {
    {"branch", [](Session& s) { return std::make_unique<branchhelp>(s); }, "Branch Help", {"Branch Code", "Branch Name"},
     [](CodeLookup& d) {
         auto& b = static_cast<branchhelp&>(d);
         return QStringList{b.BRANCH, b.v_name};
     }},
    {"rm", [](Session& s) { return std::make_unique<rmhelp>(s); }, "RM Help", {"RM Code", "RM Name"},
     [](CodeLookup& d) {
         auto& r = static_cast<rmhelp&>(d);
         return QStringList{r.RMCODE, r.v_name};
     }},
    {"dp", [](Session& s) { return std::make_unique<dphelp>(s); }, "DP Help", {"DP ID", "DP Name"},
     [](CodeLookup& d) {
         auto& p = static_cast<dphelp&>(d);
         return QStringList{p.V_Code, p.v_name};
     }},
};

TEST_P(CodeLookups, TypingPicksAndLeaving)
{
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CodeLookup> dlg = c.make(s());
        dlg->show();
        EXPECT_EQ(dlg->windowTitle(), c.caption);
        EXPECT_EQ(dlg->Command1->text(), "Exit(Esc)");
        EXPECT_EQ(titles(dlg->grid), c.titles);
        const QStringList all = columnTexts(dlg->grid, 1);
        ASSERT_GE(all.size(), 2);

        // Typing narrows the list at once; a click picks the row.
        typeText(dlg->Text1, all[1].left(3).toLower());
        EXPECT_EQ(dlg->Text1->text(), all[1].left(3));
        ASSERT_GE(dlg->grid->dataRows(), 1);
        const QStringList picked{dlg->grid->text(0, 1), dlg->grid->text(0, 2)};
        clickCell(dlg->grid, 0, 2);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(c.results(*dlg), picked);

        // The next opening starts afresh: empty results, no search text, the whole list;
        // Enter on a row picks it too.
        dlg->show();
        EXPECT_EQ(c.results(*dlg), QStringList({"", ""}));
        EXPECT_EQ(dlg->Text1->text(), "");
        EXPECT_EQ(columnTexts(dlg->grid, 1), all);
        dlg->grid->setCurrentCell(1, 1);
        pressEnter(dlg->grid);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(c.results(*dlg)[0], all[1]);

        // A search that finds nothing: a click picks nothing and the window stays.
        dlg->show();
        typeText(dlg->Text1, "ZZZ");
        EXPECT_EQ(dlg->grid->dataRows(), 0);
        clickBelowRows(dlg->grid);
        EXPECT_TRUE(dlg->isVisible());

        // Esc and "Exit(Esc)" leave with nothing picked.
        pressEscape(dlg->grid);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(c.results(*dlg), QStringList({"", ""}));
        dlg->show();
        dlg->Command1->click();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
}

// A screen with the three lookup buttons as the turnover and annexure screens use them: the
// branch code goes into its box also when empty, the RM code only when one was picked, the
// DP id and its name into the DP box and the label beside it.
class LookupScreen : public QWidget {
public:
    explicit LookupScreen(Session& s) : session(s)
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{Text6, Command8, Text1, Command4, Text4, CommandDp, Label7})
            layout->addWidget(w);
        connect(Command8, &QPushButton::clicked, this, [this] {
            branchhelp dlg(session, this);
            dlg.exec();
            Text6->setText(dlg.BRANCH);
        });
        connect(Command4, &QPushButton::clicked, this, [this] {
            rmhelp dlg(session, this);
            dlg.exec();
            if (!dlg.RMCODE.isEmpty()) Text1->setText(dlg.RMCODE);
        });
        connect(CommandDp, &QPushButton::clicked, this, [this] {
            dphelp dlg(session, this);
            dlg.exec();
            Text4->setText(dlg.V_Code);
            Label7->setText(dlg.v_name);
        });
    }
    Session& session;
    QLineEdit* Text6 = new QLineEdit;
    QPushButton* Command8 = new QPushButton;
    QLineEdit* Text1 = new QLineEdit;
    QPushButton* Command4 = new QPushButton;
    QLineEdit* Text4 = new QLineEdit;
    QPushButton* CommandDp = new QPushButton;
    QLabel* Label7 = new QLabel;
};

// While the modal lookup runs: `act` on it (the lookup open and filled).
template <class Dialog>
void whileOpen(QWidget& screen, std::function<void(Dialog&)> act)
{
    QTimer::singleShot(0, &screen, [&screen, act] {
        auto* dlg = screen.findChild<Dialog*>();
        if (!dlg || !dlg->isVisible()) {
            ADD_FAILURE() << "the lookup is not open";
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->done(99);
            return;
        }
        act(*dlg);
        if (dlg->isVisible()) dlg->done(99);  // never left hanging
    });
}

TEST_P(CodeLookups, OpenedModallyFromAScreen)
{
    LookupScreen screen(s());
    screen.show();

    whileOpen<dphelp>(screen, [](dphelp& d) {
        typeText(d.Text1, "kot");
        pressEnter(d.grid);
    });
    screen.CommandDp->click();
    EXPECT_EQ(screen.Text4->text(), "IN301549");
    EXPECT_EQ(screen.Label7->text(), "KOTAK");

    screen.Text1->setText("RM9");
    whileOpen<rmhelp>(screen, [](rmhelp& d) { pressEscape(d.grid); });
    screen.Command4->click();
    EXPECT_EQ(screen.Text1->text(), "RM9");  // nothing picked: the box keeps its code
    whileOpen<rmhelp>(screen, [](rmhelp& d) { clickCell(d.grid, 1, 1); });
    screen.Command4->click();
    EXPECT_EQ(screen.Text1->text(), "RM2");

    whileOpen<branchhelp>(screen, [](branchhelp& d) { clickCell(d.grid, 3, 1); });
    screen.Command8->click();
    EXPECT_EQ(screen.Text6->text(), "HO");
    whileOpen<branchhelp>(screen, [](branchhelp& d) { d.Command1->click(); });
    screen.Command8->click();
    EXPECT_EQ(screen.Text6->text(), "");  // the branch box takes the empty code too

    // A master that cannot be read: the lookup does not open and the caller hears of it.
    db().exec("DROP TABLE SYSADM.DPMASTER");
    dphelp dlg(s());
    EXPECT_THROW(dlg.exec(), DbError);
    EXPECT_FALSE(dlg.isVisible());
}

TAMVEX_ON_ENGINES(CodeLookups);

}  // namespace
