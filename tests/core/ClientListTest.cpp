// The client list: its search with group and branch filters, the bank-account search, and
// the dialog's events and picks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/lookups/ClientList.h"
#include "platform/ui/Twips.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class ClientList : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        party({{"PAR_CODE", "C001"}, {"PAR_NAME", "ASHA TRADERS"}, {"GROUPCODE", "Sundry Debtors"},
               {"BRANCHIND", "MUM"}, {"BRANCHIND_SUB", "MUM1"}, {"GROUPCLIENT", "G1"}, {"BANKACNO1", "5001"},
               {"BANKNAME1", "HDFC"}, {"ITAXNO", "AAAPA1111A"}, {"EMAILNO", "asha@x.in"}, {"MOBILENOS", "98200"},
               {"IFSC", "HDFC0001"}, {"SHORTNM", "ASHA"}});
        // The account status plays no part here.
        party({{"PAR_CODE", "C002"}, {"PAR_NAME", "asha mehta"}, {"GROUPCODE", "Sundry Debtors"},
               {"BRANCHIND", "DEL"}, {"ACSTATUS", "Suspended"}});
        party({{"PAR_CODE", "B001"}, {"PAR_NAME", "HDFC BANK"}, {"GROUPCODE", "Bank Accounts"}, {"BRANCHIND", "MUM"}});
        party({{"PAR_CODE", "X001"}, {"PAR_NAME", "NO GROUP"}});
        bank("C001", "5001", "HDFC");
        bank("C001", "5002", "ICICI");
        bank("C002", "6001", "SBI");
        bank("C002", {}, "NO NUMBER");
        for (const char* code : {"MUM", "DEL"}) db().exec("INSERT INTO SYSADM.BRANCHMST (CODE) VALUES (:C)", {{"C", code}});
    }

    void party(const std::map<QString, QVariant>& values) { insertRow(db(), "SYSADM.PARTYMST", values); }
    void bank(const QString& client, const QString& acno, const QString& name)
    {
        db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANKNAME) VALUES (:C, :A, :N)",
                  {{"C", client}, {"A", acno}, {"N", name}});
    }
    LookupRows rows(const ClientListFilter& f) { return readLookupRows(s().db(), clientListQuery(s(), f), 0, 1000); }
    QStringList codes(const ClientListFilter& f)
    {
        QStringList c;
        for (const QStringList& r : rows(f)) c.append(r[2]);
        return c;
    }
    static ClientListFilter filter(const QString& searchOn, const QString& text,
                                   ClientListCategory category = ClientListCategory::Clients)
    {
        ClientListFilter f;
        f.searchOn = searchOn;
        f.text = text;
        f.category = category;
        return f;
    }
};

TEST_P(ClientList, AttributesMatchTheirColumns)
{
    EXPECT_EQ(clientListAttributes(), QStringList({"Code", "Name", "GroupClient", "BankAcno", "PANNO", "Email Id",
                                                   "Mobile No", "Ifsccode", "ShortCode"}));
    struct Case {
        const char* searchOn;
        const char* text;
        QStringList codes;
    };
    const Case cases[] = {
        {"Code", "C00", {"C001", "C002"}},
        {"Code", "c00", {}},  // lower case is matched as typed
        {"Name", "ASHA", {"C001", "C002"}},
        {"Name", "  ", {"C001", "C002"}},  // a blank text sets no condition
        {"GroupClient", "G1", {"C001"}},
        {"PANNO", "AAAP", {"C001"}},
        {"Email Id", "ASHA@", {"C001"}},
        {"Mobile No", "98", {"C001"}},
        {"Ifsccode", "HDFC", {"C001"}},
        {"ShortCode", "AS", {"C001"}},
        {"BankAcno", "500", {"C001", "C001"}},    // once per matching bank account
        {"BankAcno", "", {"C001", "C001", "C002"}},  // every bank account with a number
    };
    for (const Case& c : cases) EXPECT_EQ(codes(filter(c.searchOn, c.text)), c.codes) << c.searchOn << " " << c.text;

    const LookupRows plain = rows(filter("Code", "C001"));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], QStringList({"", "ASHA TRADERS", "C001", "G1", "Sundry Debtors", "MUM", "MUM1", "5001", "HDFC",
                                     "AAAPA1111A"}));
    const LookupRows banked = rows(filter("BankAcno", "5002"));
    ASSERT_EQ(banked.size(), 1u);
    EXPECT_EQ(banked[0], QStringList({"", "ASHA TRADERS", "C001", "G1", "Sundry Debtors", "MUM", "MUM1", "5002", "ICICI",
                                      "AAAPA1111A"}));
}

TEST_P(ClientList, GroupBranchAndCategory)
{
    EXPECT_EQ(codes(filter("Name", "", ClientListCategory::Clients)), QStringList({"C001", "C002"}));
    EXPECT_EQ(codes(filter("Name", "", ClientListCategory::ControlAc)), QStringList({"B001"}));
    EXPECT_EQ(codes(filter("Name", "", ClientListCategory::All)), QStringList({"B001", "C001", "C002", "X001"}));

    ClientListFilter f = filter("Name", "", ClientListCategory::All);
    f.group = " Bank Accounts ";
    EXPECT_EQ(codes(f), QStringList({"B001"}));
    f.group = "  ";
    f.branch = "MUM";
    EXPECT_EQ(codes(f), QStringList({"B001", "C001"}));
    f.branch = "MU";
    EXPECT_EQ(codes(f), QStringList());
    f = filter("BankAcno", "6", ClientListCategory::Clients);
    f.branch = "DEL";
    EXPECT_EQ(codes(f), QStringList({"C002"}));

    QStringList groups = clientListGroups(s());
    groups.sort();
    EXPECT_EQ(groups, QStringList({"Bank Accounts", "Sundry Debtors"}));
}

TEST_P(ClientList, OpensFresh)
{
    clienthelp_C dlg(s());
    dlg.v_client = dlg.v_clname = dlg.V_BR = "OLD";
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Client List");
    EXPECT_EQ(dlg.v_client, "");
    EXPECT_EQ(dlg.v_clname, "");
    EXPECT_EQ(dlg.V_BR, "");
    EXPECT_EQ(dlg.Combo2->currentText(), "Name");
    EXPECT_EQ(dlg.Combo1->currentText(), "");
    EXPECT_EQ(dlg.Combo1->count(), 2);
    EXPECT_EQ(dlg.Combo3->currentText(), "");
    EXPECT_EQ(dlg.Combo3->count(), 2);
    EXPECT_TRUE(dlg.Option1->isChecked());
    EXPECT_EQ(dlg.Option3->text(), "All Clietns");
    EXPECT_EQ(dlg.Command1->toolTip(), "Close");
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 3), QStringList({"C001", "C002"}));
    EXPECT_EQ(titles(dlg.DataGrid1), QStringList({" ", "Account Description", "A/c Code", "GROUPCLIENT", "Account Group",
                                                  "BRANCH", "SUB BRANCH", "BANKACNO", "BANKNAME", "PANNO"}));
    EXPECT_TRUE(dlg.DataGrid1->isColumnHidden(0));
    EXPECT_EQ(dlg.DataGrid1->columnWidth(2), twipsToPixels(3200, screenDpiX(dlg.DataGrid1)));
    EXPECT_EQ(dlg.DataGrid1->currentCol(), 1);
    dlg.reject();

    for (const char* firm : {"XANTHE CAPITAL", "POMEQ LTD"}) {
        s().gCompanyName = firm;
        dlg.show();
        EXPECT_TRUE(dlg.Option3->isChecked()) << firm;
        EXPECT_EQ(dlg.DataGrid1->dataRows(), 4) << firm;
        dlg.reject();
    }
}

TEST_P(ClientList, SearchEvents)
{
    clienthelp_C dlg(s());
    dlg.show();
    typeText(dlg.Text1, "as");
    EXPECT_EQ(dlg.Text1->text(), "AS");
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 3), QStringList({"C001", "C002"}));
    dlg.Text1->setText("c00");  // pasted: not converted
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 0);
    pickFromList(dlg.Combo2, "Code");
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 0);
    dlg.Text1->setText("C00");
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 2);

    // Typing into the group box runs nothing; a pick from its list runs the search.
    typeText(dlg.Combo1->lineEdit(), "Bank");
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 2);
    dlg.Text1->clear();
    pickFromList(dlg.Combo1, "Bank Accounts");
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 0);  // not a client group
    dlg.Option3->click();
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 3), QStringList({"B001"}));
    // Cleared by typing: the old condition holds until the next search event.
    dlg.Combo1->lineEdit()->clear();
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 1);
    dlg.Option3->click();
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 4);

    pickFromList(dlg.Combo3, "DEL");
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 3), QStringList({"C002"}));
    pickFromList(dlg.Combo2, "BankAcno");
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 8), QStringList({"6001"}));
    dlg.Combo3->lineEdit()->clear();
    dlg.Option2->click();
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 0);
    dlg.Option1->click();
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 8), QStringList({"5001", "5002", "6001"}));
}

TEST_P(ClientList, PicksFromTheFirstColumnsOnly)
{
    clienthelp_C dlg(s());
    dlg.show();
    clickCell(dlg.DataGrid1, 1, 7);  // only moves the current cell
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.DataGrid1->currentCol(), 7);
    pressEnter(dlg.DataGrid1);  // Enter picks only in column 1
    EXPECT_TRUE(dlg.isVisible());
    dlg.DataGrid1->setCurrentCell(1, 2);
    pressEnter(dlg.DataGrid1);
    EXPECT_TRUE(dlg.isVisible());
    dlg.DataGrid1->setCurrentCell(1, 1);
    pressEnter(dlg.DataGrid1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.v_client, "C002");
    EXPECT_EQ(dlg.v_clname, "asha mehta");
    EXPECT_EQ(dlg.V_BR, "DEL");

    for (int col = 1; col <= 5; ++col) {
        dlg.show();
        EXPECT_EQ(dlg.v_client, "");
        clickCell(dlg.DataGrid1, 0, col);
        EXPECT_FALSE(dlg.isVisible()) << col;
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.v_client, "C001") << col;
        EXPECT_EQ(dlg.V_BR, "MUM") << col;
    }

    // Nothing to pick: closes with the members empty.
    dlg.show();
    typeText(dlg.Text1, "ZZ");
    clickBelowRows(dlg.DataGrid1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.v_client, "");
}

TEST_P(ClientList, ClosingWithoutAPick)
{
    const std::vector<std::pair<const char*, std::function<void(clienthelp_C&)>>> ways = {
        {"close button", [](clienthelp_C& d) { d.Command1->click(); }},
        {"Escape", [](clienthelp_C& d) { pressEscape(d.DataGrid1); }},
        {"close box", [](clienthelp_C& d) { d.close(); }},
    };
    clienthelp_C dlg(s());
    for (const auto& [how, act] : ways) {
        dlg.show();
        clickCell(dlg.DataGrid1, 0, 2);
        ASSERT_EQ(dlg.v_client, "C001");
        dlg.show();
        act(dlg);
        EXPECT_FALSE(dlg.isVisible()) << how;
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << how;
        EXPECT_EQ(dlg.v_client, "") << how;
        EXPECT_EQ(dlg.v_clname, "") << how;
        EXPECT_EQ(dlg.V_BR, "") << how;
    }
}

TAMVEX_ON_ENGINES(ClientList);

}  // namespace
