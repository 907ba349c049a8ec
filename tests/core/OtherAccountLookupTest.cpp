// The other-account lookup: which accounts it lists, its name and group searches, and a
// window that only its close box or a pick closes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/lookups/OtherAccountLookup.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class OtherAccountLookup : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        account({{"PAR_CODE", "E002"}, {"PAR_NAME", "RENT"}, {"GROUPLEVEL1", "EXPENSES"}, {"ACCOUNT_TYPE", "GL"}});
        account({{"PAR_CODE", "E001"}, {"PAR_NAME", "SALARY"}, {"GROUPLEVEL1", "EXPENSES"}, {"ACCOUNT_TYPE", "GL"}});
        account({{"PAR_CODE", "I001"}, {"PAR_NAME", "REBATE"}, {"GROUPLEVEL1", "INCOME"}, {"ACCOUNT_TYPE", "GL"}});
        // Not other accounts: a category, no account type, a depository code.
        account({{"PAR_CODE", "C001"}, {"PAR_NAME", "RAJ CLIENT"}, {"GROUPLEVEL1", "EXPENSES"}, {"ACCOUNT_TYPE", "GL"},
                 {"CATG", "CLIENT"}});
        account({{"PAR_CODE", "E003"}, {"PAR_NAME", "ROAD TAX"}, {"GROUPLEVEL1", "EXPENSES"}});
        account({{"PAR_CODE", "D001"}, {"PAR_NAME", "RECEIPTS DP"}, {"GROUPLEVEL1", "INCOME"}, {"ACCOUNT_TYPE", "GL"},
                 {"DPCODE", "IN300"}});
        for (const char* g : {"EXPENSES", "INCOME", "EXPENSES"})
            db().exec("INSERT INTO SYSADM.GROUPMAST (GROUPDES) VALUES (:G)", {{"G", g}});
        db().exec("INSERT INTO SYSADM.GROUPMAST (GROUPDES) VALUES (NULL)");
    }
    void account(const std::map<QString, QVariant>& values) { insertRow(db(), "SYSADM.PARTYMST", values); }
    QStringList codes(const LookupQuery& q)
    {
        QStringList c;
        for (const QStringList& r : readLookupRows(s().db(), q, 0, 100)) c.append(r[0]);
        return c;
    }
};

TEST_P(OtherAccountLookup, ListsOnlyOtherAccounts)
{
    EXPECT_EQ(codes(otherAccountQuery(s())), QStringList({"I001", "E002", "E001"}));  // by name
    EXPECT_EQ(codes(otherAccountNameQuery(s(), "RE")), QStringList({"I001", "E002"}));
    EXPECT_EQ(codes(otherAccountNameQuery(s(), "re")), QStringList());
    EXPECT_EQ(codes(otherAccountNameQuery(s(), "")), QStringList({"I001", "E002", "E001"}));
    EXPECT_EQ(codes(otherAccountGroupQuery(s(), "EXPENSES")), QStringList({"E001", "E002"}));  // by code
    EXPECT_EQ(codes(otherAccountGroupQuery(s(), "")), QStringList());
    const LookupRows rows = readLookupRows(s().db(), otherAccountGroupQuery(s(), "INCOME"), 0, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], QStringList({"I001", "REBATE", "INCOME"}));
    QStringList groups = otherAccountGroups(s());
    groups.sort();
    EXPECT_EQ(groups, QStringList({"EXPENSES", "INCOME"}));
}

TEST_P(OtherAccountLookup, NameAndGroupSearchesDoNotCombine)
{
    Otherachelp dlg(s());
    dlg.ACCODE = "OLD";
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Other Account Help");
    EXPECT_EQ(dlg.ACCODE, "");
    EXPECT_EQ(dlg.Combo1->count(), 2);
    EXPECT_EQ(titles(dlg.GRID), QStringList({"A/c Code", "A/c Des.", "Group Head"}));
    EXPECT_EQ(columnTexts(dlg.GRID, 1), QStringList({"I001", "E002", "E001"}));

    pickFromList(dlg.Combo1, "EXPENSES");
    EXPECT_EQ(columnTexts(dlg.GRID, 1), QStringList({"E001", "E002"}));
    typeText(dlg.Text1, "re");  // by name over every group
    EXPECT_EQ(dlg.Text1->text(), "RE");
    EXPECT_EQ(columnTexts(dlg.GRID, 1), QStringList({"I001", "E002"}));
    pickFromList(dlg.Combo1, "INCOME");  // the whole group, whatever the text
    EXPECT_EQ(columnTexts(dlg.GRID, 1), QStringList({"I001"}));
    typeText(dlg.Combo1->lineEdit(), "X");  // typing into the group box runs nothing
    EXPECT_EQ(columnTexts(dlg.GRID, 1), QStringList({"I001"}));

    // Enter in the search box moves to the group box.
    dlg.Text1->setFocus();
    pressEnter(dlg.Text1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.focusWidget() == dlg.Combo1 || dlg.focusWidget() == dlg.Combo1->lineEdit());
}

TEST_P(OtherAccountLookup, OnlyAPickOrTheCloseBoxCloses)
{
    Otherachelp dlg(s());
    dlg.show();
    pressEscape(dlg.Text1);
    pressEscape(dlg.GRID);
    EXPECT_TRUE(dlg.isVisible());
    pressEnter(dlg.GRID);  // Enter does not pick
    EXPECT_TRUE(dlg.isVisible());

    typeText(dlg.Text1, "ZZ");
    clickBelowRows(dlg.GRID);  // no data row: nothing happens
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.ACCODE, "");

    dlg.Text1->clear();
    clickCell(dlg.GRID, 1, 2);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ACCODE, "E002");
    EXPECT_EQ(dlg.ACDES, "RENT");

    dlg.show();
    EXPECT_EQ(dlg.ACCODE, "");
    EXPECT_EQ(dlg.Text1->text(), "");
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.ACCODE, "");
    EXPECT_EQ(dlg.ACDES, "");
}

TAMVEX_ON_ENGINES(OtherAccountLookup);

}  // namespace
