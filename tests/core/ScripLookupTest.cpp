// The scrip lookup: the opening list, the searches by name, ISIN and symbol, keys and picks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "LookupTestHelpers.h"
#include "SessionFixture.h"
#include "core/lookups/ScripLookup.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class ScripLookup : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        scrip({{"SH_CODE", "500325"}, {"SH_NAME", "RELIANCE INDUSTRIES"}, {"SH_SYMBOL", "RELIANCE"},
               {"SH_SERIES", "EQ"}, {"ISINCODE", "INE002A01018"}, {"SH_NODFROM", QDate(2024, 6, 1)},
               {"SH_NODTO", QDate(2024, 6, 7)}, {"SH_SETTNO", "2024101"}});
        scrip({{"SH_CODE", "532540"}, {"SH_NAME", "TATA CONSULTANCY"}, {"SH_SYMBOL", "TCS"}, {"SH_SERIES", "EQ"},
               {"ISINCODE", "INE467B01029"}});
        scrip({{"SH_CODE", "500570"}, {"SH_NAME", "TATA MOTORS"}, {"SH_SYMBOL", "TATAMOTORS"}, {"SH_SERIES", "EQ"}});  // no ISIN
        scrip({{"SH_NAME", "TATA WITHOUT CODE"}, {"SH_SYMBOL", "TWC"}, {"ISINCODE", "INE999Z01010"}});
        scrip({{"SH_CODE", "500111"}, {"SH_NAME", "RELAXO"}, {"SH_SYMBOL", "RELAXO"}, {"ISINCODE", "INE131B01039"}});
    }
    void scrip(const std::map<QString, QVariant>& values) { insertRow(db(), "SYSADM.SHAREMST", values); }
    QStringList names(const LookupQuery& q)
    {
        QStringList n;
        for (const QStringList& r : readLookupRows(s().db(), q, 0, 100)) n.append(r[0]);
        return n;
    }
};

TEST_P(ScripLookup, OpeningListAndSearches)
{
    EXPECT_EQ(names(scripOpeningQuery(s())),
              QStringList({"RELAXO", "RELIANCE INDUSTRIES", "TATA CONSULTANCY", "TATA MOTORS", "TATA WITHOUT CODE"}));
    const LookupRows rows = readLookupRows(s().db(), scripOpeningQuery(s()), 1, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(0, 6), QStringList({"RELIANCE INDUSTRIES", "500325", "RELIANCE", "EQ", "INE002A01018", "2024-06-01"}));
    EXPECT_EQ(rows[0][7], "2024101");

    struct Case {
        const char* text;
        ScripSearchOn on;
        QStringList names;
    };
    const Case cases[] = {
        {"TATA", ScripSearchOn::Name, {"TATA CONSULTANCY", "TATA MOTORS"}},  // a scrip needs a code
        {"tata", ScripSearchOn::Name, {}},
        {"", ScripSearchOn::Name, {"RELAXO", "RELIANCE INDUSTRIES", "TATA CONSULTANCY", "TATA MOTORS"}},
        {"", ScripSearchOn::Isin, {"RELAXO", "RELIANCE INDUSTRIES", "TATA CONSULTANCY"}},  // no ISIN: not listed
        {"INE4", ScripSearchOn::Isin, {"TATA CONSULTANCY"}},
        {"REL", ScripSearchOn::Symbol, {"RELAXO", "RELIANCE INDUSTRIES"}},
        {"T_S", ScripSearchOn::Symbol, {"TATA CONSULTANCY"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(scripSearchQuery(s(), c.text, c.on)), c.names) << c.text;
}

TEST_P(ScripLookup, TypingOptionsAndPicks)
{
    frmscriphelp dlg(s());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Scrip Help");
    EXPECT_TRUE(dlg.Option1->isChecked());
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 5);
    EXPECT_EQ(titles(dlg.DataGrid1), QStringList({"Scrip Name", "Scrip Code", "Symbol", "Series", "ISINCODE", "NODFROM",
                                                  "NODTO", "SETTNO"}));
    typeText(dlg.Text1, "rel");
    EXPECT_EQ(dlg.Text1->text(), "REL");
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 1), QStringList({"RELAXO", "RELIANCE INDUSTRIES"}));
    dlg.Option3->click();  // the same text against the symbols, at once
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 3), QStringList({"RELAXO", "RELIANCE"}));
    dlg.Text1->clear();
    dlg.Option2->click();
    EXPECT_EQ(columnTexts(dlg.DataGrid1, 1), QStringList({"RELAXO", "RELIANCE INDUSTRIES", "TATA CONSULTANCY"}));

    // Enter in the search box moves to the list; Enter in the list picks.
    typeText(dlg.Text1, "INE4");
    dlg.Text1->setFocus();
    pressEnter(dlg.Text1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), dlg.DataGrid1);
    pressEnter(dlg.DataGrid1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.s_code, "532540");
    EXPECT_EQ(dlg.V_ShName, "TATA CONSULTANCY");
    EXPECT_EQ(dlg.V_symbol, "TCS");
    EXPECT_EQ(dlg.Scrip, "TCS");
    EXPECT_EQ(dlg.V_Series, "EQ");
    EXPECT_EQ(dlg.v_ISIN, "INE467B01029");

    // Every opening afresh; Escape leaves all six empty.
    dlg.show();
    EXPECT_EQ(dlg.Text1->text(), "");
    EXPECT_TRUE(dlg.Option1->isChecked());
    EXPECT_EQ(dlg.DataGrid1->dataRows(), 5);
    EXPECT_EQ(dlg.s_code, "");
    pressEscape(dlg.Text1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    for (const QString* m : {&dlg.s_code, &dlg.V_ShName, &dlg.V_symbol, &dlg.Scrip, &dlg.V_Series, &dlg.v_ISIN})
        EXPECT_EQ(*m, "");

    // A click picks; nothing found: the click closes with nothing picked.
    dlg.show();
    clickCell(dlg.DataGrid1, 1, 5);
    EXPECT_EQ(dlg.s_code, "500325");
    dlg.show();
    typeText(dlg.Text1, "ZZ");
    clickBelowRows(dlg.DataGrid1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.s_code, "");
    dlg.show();
    dlg.Command1->click();
    EXPECT_FALSE(dlg.isVisible());
}

TAMVEX_ON_ENGINES(ScripLookup);

}  // namespace
