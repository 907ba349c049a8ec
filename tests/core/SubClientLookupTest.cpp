// The sub-client lookup: a client's depository accounts, its defaults for missing flags,
// and its picks.
#include <gtest/gtest.h>

#include <QPushButton>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/lookups/SubClientLookup.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class SubClientLookup : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // Columns the depository back office keeps beside the ones the schema creates.
        ddl::ensureColumn(db(), "SYSADM", "SUBCLIENT", "SUBNAME", "VARCHAR2(100)");
        ddl::ensureColumn(db(), "SYSADM", "SUBCLIENT", "DPACSTATUS", "VARCHAR2(20)");
        ddl::ensureColumn(db(), "SYSADM", "SUBCLIENT", "CMARGINBENEFIT", "VARCHAR2(1)");
        account({{"CLIENTCD", "C001"}, {"DPCODE", "IN300"}, {"DPACNO", "1111"}, {"SUBNAME", "POOL"}, {"POAFLAG", "Y"},
                 {"DPACSTATUS", "Closed"}, {"CMARGINBENEFIT", "Y"}});
        account({{"CLIENTCD", "C001"}, {"DPCODE", "12033"}, {"DPACNO", "2222"}, {"SUBNAME", "MAIN"}});
        account({{"CLIENTCD", "C001"}, {"DPCODE", "IN301"}, {"DPACNO", "3333"}, {"SUBNAME", "MARGIN"}});
        account({{"CLIENTCD", "C002"}, {"DPCODE", "IN300"}, {"DPACNO", "4444"}, {"SUBNAME", "OTHER"}});
    }
    void account(const std::map<QString, QVariant>& values) { insertRow(db(), "SYSADM.SUBCLIENT", values); }
};

TEST_P(SubClientLookup, ListsTheClientsAccountsByName)
{
    const LookupRows rows = readLookupRows(s().db(), subClientQuery(s(), "C001"), 0, 100);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"12033", "2222", "MAIN", "N", "Running", "N"}));  // missing flags read as defaults
    EXPECT_EQ(rows[1], QStringList({"IN301", "3333", "MARGIN", "N", "Running", "N"}));
    EXPECT_EQ(rows[2], QStringList({"IN300", "1111", "POOL", "Y", "Closed", "Y"}));
    EXPECT_TRUE(readLookupRows(s().db(), subClientQuery(s(), "c001"), 0, 100).empty());  // matched exactly
    EXPECT_TRUE(readLookupRows(s().db(), subClientQuery(s(), ""), 0, 100).empty());
}

TEST_P(SubClientLookup, PicksAnAccountOfTheClient)
{
    subclienthelp dlg(s());
    dlg.CLIENT = "C001";
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Sub Client A/c Help of Main Client");
    EXPECT_EQ(dlg.Command1->text(), "Exit(Esc)");
    EXPECT_EQ(titles(dlg.grid), QStringList({"DP ID", "Client ID", "Name", "POA", "Ac Status", "C MARGIN"}));
    EXPECT_EQ(columnTexts(dlg.grid, 3), QStringList({"MAIN", "MARGIN", "POOL"}));
    pressEnter(dlg.grid);  // Enter does not pick
    EXPECT_TRUE(dlg.isVisible());
    clickCell(dlg.grid, 2, 3);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.v_ISIN, "IN300");
    EXPECT_EQ(dlg.V_Code, "1111");
    EXPECT_EQ(dlg.v_POA, "Y");
    EXPECT_EQ(dlg.v_Status, "Closed");
    EXPECT_EQ(dlg.CLIENT, "C001");  // the input stays as the caller set it

    // Another client at the next opening; Escape leaves the results empty.
    dlg.CLIENT = "C002";
    dlg.show();
    EXPECT_EQ(dlg.V_Code, "");
    EXPECT_EQ(columnTexts(dlg.grid, 2), QStringList({"4444"}));
    pressEscape(dlg.grid);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.v_ISIN, "");
    EXPECT_EQ(dlg.V_Code, "");

    // A client without accounts: a click closes with nothing picked.
    dlg.CLIENT = "";
    dlg.show();
    EXPECT_EQ(dlg.grid->dataRows(), 0);
    clickBelowRows(dlg.grid);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.V_Code, "");

    dlg.CLIENT = "C001";
    dlg.show();
    dlg.Command1->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TAMVEX_ON_ENGINES(SubClientLookup);

}  // namespace
