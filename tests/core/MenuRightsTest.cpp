// The menu tree, the rights rows seeded for a user and the menu states they give.
#include <gtest/gtest.h>

#include <QSet>

#include "LoginTestHelpers.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/rights/MenuRights.h"
#include "core/shell/MenuTree.h"

using namespace tamvex;
using tamvex::test::fullRegistry;
using tamvex::test::LoginDbTest;

namespace {

const MenuRightsSlot& slotOf(const char* name)
{
    for (const MenuRightsSlot& s : menuRightsLayout())
        if (s.entry->key() == QLatin1String(name)) return s;
    throw std::logic_error(name);
}

}  // namespace

TEST(MenuTree, FourteenTopMenusAnd132Controls)
{
    const auto tree = mainMenuTree();
    EXPECT_EQ(tree.size(), 132u);
    QStringList tops;
    int screens = 0, modal = 0;
    QSet<QString> names, screenNames;
    for (const MenuEntry& e : tree) {
        if (e.level == MenuLevel::Top) tops << e.text();
        if (e.opensScreen()) {
            ++screens;
            screenNames.insert(e.screenName());
        }
        if (e.modal) ++modal;
        names.insert(e.key());
    }
    EXPECT_EQ(tops, (QStringList{"Master", "Import Process", "Report", "Gst Update", "Inspection/Compliance",
                                 "PayIn PayOut/Holding Export", "QZE", "MTFReport", "Payin Edit/Export", "PMLA Reports",
                                 "&Zarvo", "Ilvar", "&Utilities", "E&xit"}));
    EXPECT_EQ(names.size(), 132);  // control names are unique
    EXPECT_EQ(screens, 121);
    EXPECT_EQ(screenNames.size(), 120);  // both "NRI Client Detail" entries open Cust_Cont
    EXPECT_EQ(modal, 3);
    EXPECT_EQ(findMenuEntry("coldet")->text(), "Collateral Detail ");
    EXPECT_EQ(findMenuEntry("MnuSecuriy")->screenName(), "FrmSecurityNew");
    EXPECT_TRUE(findMenuEntry("MnuSecuriy")->modal);
    EXPECT_EQ(findMenuEntry("st_rec")->level, MenuLevel::SubItem);
    EXPECT_EQ(findMenuEntry("nothing"), nullptr);
}

TEST(MenuRights, IdsFollowTheMenuOrder)
{
    struct Case {
        const char* name;
        const char* id;
        const char* type;
        bool owns;
    } cases[] = {
        {"master", "A", "1", true},       {"ached", "A01", "0", true},    {"prm", "A03", "0", true},
        {"im", "B", "1", true},           {"bg_files", "B07", "0", true}, {"ibt_imp", "B09", "0", true}, {"NRIcl", "C13", "0", true},
        {"gstup", "D", "1", true},        {"NRIDET", "E10", "0", false},  {"strep", "E13", "0", true},
        {"st_st", "E14", "0", true},      {"st_rec", "E16", "0", true},   {"stk_mt", "E18", "0", true},
        {"mnpayineditexp", "I", "1", true}, {"pmla_rep", "I01", "0", true}, {"pmla_report", "I02", "0", true},
        {"zrv", "I03", "0", true},        {"ilv", "I20", "0", true},      {"cl_curr", "I22", "0", true},
        {"menu_util", "J", "1", true},    {"MnuSecuriy", "J01", "0", true}, {"excel_frmt", "J18", "0", true},
        {"Exit", "K", "1", true},
    };
    for (const Case& c : cases) {
        const MenuRightsSlot& s = slotOf(c.name);
        EXPECT_EQ(s.mnuid, c.id) << c.name;
        EXPECT_EQ(s.mnutype, c.type) << c.name;
        EXPECT_EQ(s.ownsRow, c.owns) << c.name;
    }
}

TEST(MenuRights, FlagsAndWhatTheyAllow)
{
    const UserRights rights(QHash<QString, QString>{
        {"prm", "01100"}, {"ached", "11111"}, {"coldet", "00011"}, {"finsec", ""}, {"mg01im", "0"}});
    struct Case {
        const char* menu;
        bool locked, view, add, edit, del;
    } cases[] = {
        {"prm", false, true, true, false, false},
        {"ached", true, false, false, false, false},  // Full Lock allows nothing
        {"coldet", false, false, false, true, true},
        {"finsec", false, false, false, false, false},  // an empty SECTYPE leaves the entry open
        {"mg01im", false, false, false, false, false},
        {"rep", true, false, false, false, false},  // no row: nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rights.locked(c.menu), c.locked) << c.menu;
        EXPECT_EQ(rights.allows(Right::View, c.menu), c.view) << c.menu;
        EXPECT_EQ(rights.allows(Right::Add, c.menu), c.add) << c.menu;
        EXPECT_EQ(rights.allows(Right::Edit, c.menu), c.edit) << c.menu;
        EXPECT_EQ(rights.allows(Right::Delete, c.menu), c.del) << c.menu;
    }
    EXPECT_TRUE(UserRights::unrestricted().allows(Right::Delete, "dtmmaster"));
    EXPECT_EQ(RightsFlags::parse("10101").text(), "10101");
    EXPECT_EQ(RightsFlags::parse("1").text(), "10000");
}

class MenuRightsDb : public LoginDbTest {};

TEST_P(MenuRightsDb, AdministratorAndOrdinaryUserDefaults)
{
    EXPECT_EQ(SeedMenuRights(s(), "ADMIN", "00"), 131);  // the second "NRI Client Detail" shares a row
    EXPECT_EQ(SeedMenuRights(s(), "clerk", "01"), 131);
    EXPECT_EQ(rightsRows("ADMIN"), 131);
    EXPECT_EQ(rightsRows("CLERK"), 131);  // stored in upper case
    for (const char* caption : {"Master", "Collateral Detail ", "&Security", "PMLA", "&Zarvo", "Stock Reports"}) {
        EXPECT_EQ(sectype("ADMIN", caption), "01111") << caption;
        EXPECT_EQ(sectype("CLERK", caption), "10000") << caption;
    }
    EXPECT_EQ(sectype("CLERK", "E&xit"), "01111");
    const auto row = db().first("SELECT MNUID, MNUTYPE FROM SYSADM.ENHMNUFILE WHERE USERID = 'CLERK' AND MNUNAME = 'NRI Client Detail'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), "C13");
    EXPECT_EQ(row->text(1), "0");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ENHMNUFILE WHERE USERID = 'ADMIN' AND MNUTYPE = '1'").toLongLong(), 11);
}

TEST_P(MenuRightsDb, SeedingAgainAddsOnlyWhatIsMissingAndKeepsChanges)
{
    SeedMenuRights(s(), "CLERK", "01");
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '01000' WHERE USERID = 'CLERK' AND MNUNAME = 'Parameter'");
    db().exec("DELETE FROM SYSADM.ENHMNUFILE WHERE USERID = 'CLERK' AND MNUNAME = 'Margin Calc'");
    // Now an administrator with the same id, typed in lower case.
    EXPECT_EQ(SeedMenuRights(s(), "clerk", "00"), 1);
    EXPECT_EQ(SeedMenuRights(s(), "CLERK", "00"), 0);
    EXPECT_EQ(rightsRows("CLERK"), 131);
    EXPECT_EQ(sectype("CLERK", "Parameter"), "01000");
    EXPECT_EQ(sectype("CLERK", "Margin Calc"), "01111");  // the new row takes the defaults of now
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT MNUNAME FROM SYSADM.ENHMNUFILE GROUP BY MNUNAME, USERID "
                          "HAVING COUNT(*) > 1) D").toLongLong(), 0);

    // A row another workstation seeded with the user id in lower case serves as well.
    db().exec("INSERT INTO SYSADM.ENHMNUFILE (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) VALUES ('A', 'Master', 'meena', '01111', '1')");
    EXPECT_EQ(SeedMenuRights(s(), "MEENA", "01"), 130);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ENHMNUFILE WHERE UPPER(USERID) = 'MEENA' AND MNUNAME = 'Master'").toLongLong(), 1);
}

TEST_P(MenuRightsDb, MenuStatesFollowTheFirstFlagAndTheBuild)
{
    SeedMenuRights(s(), "CLERK", "01");
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '00000' WHERE USERID = 'CLERK' AND MNUNAME IN ('Master', 'Parameter', 'Report')");
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = NULL WHERE USERID = 'CLERK' AND MNUNAME = 'Bank(FDR/BG) Grouping'");
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '01111' WHERE USERID = 'CLERK' AND MNUNAME = 'NRI Client Detail'");
    // A second row of a caption (another workstation): the first one read decides nothing new here.
    const auto sectypes = ReadMenuRights(s(), "clerk");
    EXPECT_EQ(sectypes.value("NRIcl"), "01111");
    EXPECT_EQ(sectypes.value("NRIDET"), "01111");

    const auto states = ApplyMenuRights(sectypes, fullRegistry());
    EXPECT_EQ(states.size(), 132);
    const QStringList on = {"master", "prm", "ached", "rep", "NRIcl", "NRIDET", "Exit"};
    for (const MenuEntry& e : mainMenuTree()) EXPECT_EQ(states.value(e.key()), on.contains(e.key())) << e.name;

    // Entries whose screens are not in the build stay disabled whatever the rights say.
    MenuRegistry partial;
    partial.add("prm", [](Session&, QWidget*) -> QWidget* { return nullptr; });
    const auto built = ApplyMenuRights(sectypes, partial);
    EXPECT_TRUE(built.value("master"));
    EXPECT_TRUE(built.value("prm"));
    EXPECT_FALSE(built.value("ached"));
    EXPECT_FALSE(built.value("NRIcl"));
    EXPECT_TRUE(built.value("Exit"));
}

TAMVEX_ON_ENGINES(MenuRightsDb);
