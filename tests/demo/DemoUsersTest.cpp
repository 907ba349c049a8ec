// The demo users log in with the mode and owner they are made for, with the passwords
// printed once.
#include <gtest/gtest.h>

#include "core/LoginTestHelpers.h"
#include "core/shell/Connect.h"
#include "core/shell/login/Login.h"
#include "core/shell/MenuRegistry.h"
#include "demo/DemoUsers.h"
#include "platform/io/PasswordHash.h"

using namespace tamvex;
using tamvex::test::LoginDbTest;

namespace {

class DemoUsers : public LoginDbTest {};

TEST_P(DemoUsers, EachUserLogsInWithItsOwnModeOnly)
{
    para();
    db().exec("INSERT INTO COMM.PARA (COMPANY, FINYRFROM, FINYRTO) SELECT COMPANY, FINYRFROM, FINYRTO FROM SYSADM.PARA");
    const std::vector<DemoUser> users = createDemoUsers(db(), "SYSADM");
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[2].userId, "COMADMIN");
    EXPECT_TRUE(users[2].commodity);
    EXPECT_TRUE(users[2].administrator);
    EXPECT_EQ(users[0].owner, "SYSADM");
    EXPECT_EQ(users[2].owner, "COMM");

    for (const DemoUser& u : users)
        for (const DbMode mode : {DbMode::Cap, DbMode::Com}) {
            ui().clearShown();
            s().USER = u.owner;
            addSettingsObjects(s());
            const bool expected = u.commodity == (mode == DbMode::Com);
            const LoginResult r = loginStep(s(), {u.userId, u.password, mode}, MenuRegistry::standard());
            EXPECT_EQ(r.loggedIn, expected) << u.userId.toStdString() << " " << int(mode);
            if (r.loggedIn) {
                EXPECT_EQ(s().gUserId, u.userId);
                EXPECT_EQ(s().gIsAdmin, u.administrator);
            }
        }

    // The commodity user's row: a hash in its own column, neither back-office form.
    const auto com = db().first("SELECT PASSWRD, PASSWRD1, RECORDID, PASSWRD_HASH FROM COMM.USERFILE WHERE USERID = 'COMADMIN'");
    ASSERT_TRUE(com);
    EXPECT_TRUE(com->isNull(0));
    EXPECT_TRUE(com->isNull(1));
    EXPECT_EQ(com->text(2), "00");
    EXPECT_TRUE(password_hash::verify(users[2].password, com->text(3)));

    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.USERFILE WHERE USERID = 'COMADMIN'").toLongLong(), 0);

    // Any one of the three ids taken, in either back office: nothing is added.
    db().exec("DELETE FROM SYSADM.USERFILE WHERE USERID <> 'CLERK'");
    db().exec("DELETE FROM COMM.USERFILE");
    EXPECT_THROW(createDemoUsers(db(), "SYSADM"), DbError);
    db().exec("DELETE FROM SYSADM.USERFILE");
    db().exec("INSERT INTO COMM.USERFILE (USERID) VALUES ('ComAdmin')");
    EXPECT_THROW(createDemoUsers(db(), "SYSADM"), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.USERFILE").toLongLong(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COMM.USERFILE").toLongLong(), 1);
}

TAMVEX_ON_ENGINES(DemoUsers);

}  // namespace
