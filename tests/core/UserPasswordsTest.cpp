// The users' passwords: hashes in place of the back office's forms at the first good login,
// a back-office reset, the firm's setting that keeps the old forms, the data source before
// its upgrade, the slow-down after failed logins with its run log rows, and a user's own
// password change on the login frame. Both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "LoginTestHelpers.h"
#include "core/rules/PostingStamp.h"
#include "core/schema/ProgramSettings.h"
#include "core/schema/SchemaStamp.h"
#include "core/screen/Refusal.h"
#include "core/shell/login/Login.h"
#include "core/shell/login/LoginAttempts.h"
#include "core/shell/MainWindow.h"
#include "core/shell/login/NewPasswordDialog.h"
#include "core/shell/login/UserPasswords.h"
#include "platform/db/Catalog.h"
#include "platform/io/PasswordHash.h"
#include "support/Controls.h"

using namespace tamvex;
using tamvex::test::answerNewPassword;
using tamvex::test::control;
using tamvex::test::LoginDbTest;

namespace {

const Shown kInvalid{"Invalid User Id or Password!", "Validate", Icon::Information};

class Passwords : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
    }
    bool login(const QString& user, const QString& password, DbMode mode = DbMode::Cap)
    {
        ui().clearShown();
        return loginStep(s(), {user, password, mode}, registry_).loggedIn;
    }
    // USERFILE's password columns of the user: PASSWRD1, PASSWRD1_HASH, PASSWRD, PASSWRD_HASH.
    Row stored(const QString& user)
    {
        const auto row = db().first(
            "SELECT PASSWRD1, PASSWRD1_HASH, PASSWRD, PASSWRD_HASH FROM SYSADM.USERFILE WHERE USERID = :U", {{"U", user}});
        if (!row) throw std::logic_error("no such user");
        return *row;
    }
    std::vector<Row> runLog()
    {
        if (!Catalog(db()).tableExists("SYSADM", "RUN_LOG")) return {};
        return db().rows("SELECT USERID, WORKSTATION, SCREEN, RUN, RUN_KEY, ROWS_WRITTEN, OUTCOME FROM SYSADM.RUN_LOG ORDER BY RUN_ID");
    }
    void keepLegacyForm() { ASSERT_TRUE(saveProgramSetting(s(), user_passwords::kLegacyFormSetting, QStringLiteral("Y"))); }
    // Moves every run log row back by that many seconds, as if it had been written then.
    void ageRunLog(int seconds)
    {
        const QDateTime at = serverNow(db()).addSecs(-seconds);
        db().exec("UPDATE SYSADM.RUN_LOG SET STARTED = :D, STARTED_TIME = :T, ENDED = :D, ENDED_TIME = :T",
                  {{"D", at.date()}, {"T", at.time().toString("HH:mm:ss")}});
    }

    MenuRegistry registry_ = test::fullRegistry();
};

TEST_P(Passwords, TheFirstGoodLoginReplacesTheEncodedFormWithAHashOfWhatWasTyped)
{
    useLegacyTables();
    legacyCapUser("ADMIN", "AB12345678", "00");
    // The encoded form holds only the last eight characters: another start passes too.
    EXPECT_TRUE(login("ADMIN", "ZZ12345678"));
    db().exec("UPDATE SYSADM.USERFILE SET PASSWRD1 = :P, PASSWRD1_HASH = NULL WHERE USERID = 'ADMIN'",
              {{"P", EncodePassword(tables_, "AB12345678")}});
    db().exec("DELETE FROM SYSADM.RUN_LOG");

    ASSERT_TRUE(login("ADMIN", "AB12345678")) << ui().messageTexts().join(" | ").toStdString();
    const Row row = stored("ADMIN");
    EXPECT_TRUE(row.isNull(0)) << "the encoded form is removed";
    const QString hash = row.text(1);
    EXPECT_TRUE(password_hash::verify("AB12345678", hash));
    const std::vector<Row> logged = runLog();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text(0), "ADMIN");
    EXPECT_EQ(logged[0].text(1), workstationName());
    EXPECT_EQ(logged[0].text(2), "BackOffice User Login");
    EXPECT_EQ(logged[0].text(3), "LOGIN");
    EXPECT_EQ(logged[0].text(4), "SYSADM.USERFILE USERID=ADMIN");
    EXPECT_EQ(logged[0].text(5), "1");
    EXPECT_EQ(logged[0].text(6), "done");

    // The whole password counts now, tables or not; a login with it writes nothing more.
    EXPECT_FALSE(login("ADMIN", "ZZ12345678"));
    s().settings().setPasswordTables("", {});
    EXPECT_TRUE(login("ADMIN", "AB12345678"));
    EXPECT_EQ(stored("ADMIN").text(1), hash);
    const std::vector<Row> after = runLog();
    ASSERT_EQ(after.size(), 3u);  // the refusal, and the login after it
    EXPECT_EQ(after[2].text(5), "0");
    EXPECT_EQ(after[2].text(6), "done after 1 failed attempt");
}

TEST_P(Passwords, APasswordTheBackOfficeSetsAgainIsTheOneInForce)
{
    useLegacyTables();
    capUser("CLERK", "OLDPASS1", "01");
    db().exec("UPDATE SYSADM.USERFILE SET PASSWRD1 = :P WHERE USERID = 'CLERK'", {{"P", EncodePassword(tables_, "NEWPASS1")}});
    EXPECT_FALSE(login("CLERK", "OLDPASS1"));
    EXPECT_TRUE(login("CLERK", "NEWPASS1"));
    const Row row = stored("CLERK");
    EXPECT_TRUE(row.isNull(0));
    EXPECT_TRUE(password_hash::verify("NEWPASS1", row.text(1)));
    EXPECT_FALSE(login("CLERK", "OLDPASS1"));
}

TEST_P(Passwords, TheFirmsLegacySettingKeepsWritingTheOldForms)
{
    useLegacyTables();
    keepLegacyForm();
    legacyCapUser("ADMIN", "S3CRET12", "00");
    capUser("CLERK", "CLERK123", "01");
    legacyComUser("TRADER", "PLAIN999", "00");
    const QString encoded = EncodePassword(tables_, "S3CRET12");

    // The old form stays beside the new hash, and a user without one gets it.
    ASSERT_TRUE(login("ADMIN", "S3CRET12"));
    EXPECT_EQ(stored("ADMIN").text(0), encoded);
    EXPECT_TRUE(password_hash::verify("S3CRET12", stored("ADMIN").text(1)));
    ASSERT_TRUE(login("CLERK", "CLERK123"));
    EXPECT_EQ(stored("CLERK").text(0), EncodePassword(tables_, "CLERK123"));
    ASSERT_TRUE(login("TRADER", "PLAIN999", DbMode::Com));
    EXPECT_EQ(stored("TRADER").text(2), "PLAIN999");
    EXPECT_TRUE(password_hash::verify("PLAIN999", stored("TRADER").text(3)));

    // A new password is written in both forms.
    user_passwords::store(s(), DbMode::Cap, "clerk", "FRESH123");
    EXPECT_EQ(stored("CLERK").text(0), EncodePassword(tables_, "FRESH123"));
    EXPECT_TRUE(password_hash::verify("FRESH123", stored("CLERK").text(1)));

    // Without the tables no encoded form can be made: refused, nothing changed; a login
    // that cannot add the old form still works on the hash.
    s().settings().setPasswordTables("", {});
    try {
        user_passwords::store(s(), DbMode::Cap, "CLERK", "OTHER123");
        ADD_FAILURE() << "stored without tables";
    } catch (const kit::Refusal& r) {
        EXPECT_TRUE(r.text().contains("PASSWORD_LEGACY_FORM")) << r.text().toStdString();
    }
    EXPECT_TRUE(password_hash::verify("FRESH123", stored("CLERK").text(1)));
    db().exec("UPDATE SYSADM.USERFILE SET PASSWRD1 = NULL WHERE USERID = 'CLERK'");
    EXPECT_TRUE(login("CLERK", "FRESH123"));
    EXPECT_TRUE(stored("CLERK").isNull(0));

    // Switched off, the next good login removes the old form.
    ASSERT_TRUE(saveProgramSetting(s(), user_passwords::kLegacyFormSetting, QStringLiteral("N")));
    useLegacyTables();
    ASSERT_TRUE(login("ADMIN", "S3CRET12"));
    EXPECT_TRUE(stored("ADMIN").isNull(0));
}

TEST_P(Passwords, AHashOfAWeakerCountIsRedoneAtTheNextGoodLogin)
{
    capUser("ADMIN", "S3CRET12", "00");
    const QString before = stored("ADMIN").text(1);
    password_hash::setIterations(2000);
    const bool loggedIn = login("ADMIN", "S3CRET12");
    password_hash::setIterations(1000);
    ASSERT_TRUE(loggedIn);
    const QString after = stored("ADMIN").text(1);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.startsWith("$pbkdf2-sha256$i=2000$")) << after.toStdString();
    EXPECT_TRUE(password_hash::verify("S3CRET12", after));
}

TEST_P(Passwords, BeforeTheUpgradeAddsTheHashColumnsLoginsKeepTheBackOfficesForm)
{
    // A data source upgraded by a release without the hash columns.
    ensureTable(db(), "SYSADM", kTamvexSetting);
    writeSchemaStamp(db(), "SYSADM", "test");
    db().exec("DELETE FROM SYSADM.TAMVEX_SCHEMA WHERE NAME = :N", {{"N", stampKey(user_passwords::kHashColumns)}});
    useLegacyTables();
    legacyCapUser("ADMIN", "S3CRET12", "00");
    const QString encoded = EncodePassword(tables_, "S3CRET12");

    EXPECT_TRUE(login("ADMIN", "S3CRET12")) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(Catalog(db()).columnExists("SYSADM", "USERFILE", "PASSWRD1_HASH"));
    EXPECT_EQ(db().scalar("SELECT PASSWRD1 FROM SYSADM.USERFILE WHERE USERID = 'ADMIN'").toString(), encoded);
    EXPECT_FALSE(login("ADMIN", "S3CRET13"));
    // A new password waits for the upgrade.
    try {
        user_passwords::store(s(), DbMode::Cap, "ADMIN", "FRESH123");
        ADD_FAILURE() << "stored before the upgrade";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), upgradeNeededText());
    }
    EXPECT_EQ(db().scalar("SELECT PASSWRD1 FROM SYSADM.USERFILE WHERE USERID = 'ADMIN'").toString(), encoded);
}

TEST(LoginAttempts, WaitsGrowFromTheThirdFailureInARow)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 5}, {4, 10}, {5, 20}, {8, 160}, {9, 300}, {30, 300}};
    for (const auto& [failures, wait] : cases) EXPECT_EQ(login_attempts::waitAfter(failures), wait) << failures;
}

TEST_P(Passwords, RepeatedFailuresSlowTheUserDownAndAreLogged)
{
    capUser("CLERK", "CLERK123", "01");
    capUser("ADMIN", "S3CRET12", "00");
    const QStringList wrong{"WRONGPW1", "WRONGPW2", "WRONGPW3"};
    for (const QString& w : wrong) {
        EXPECT_FALSE(login("CLERK", w));
        EXPECT_EQ(ui().messages, std::vector<Shown>{kInvalid});
    }
    // The right password now, too soon: refused unchecked, not logged.
    ageRunLog(0);
    EXPECT_FALSE(login("CLERK", "CLERK123"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.startsWith("Too many failed logins for this user: wait ")) << ui().messages[0].text.toStdString();
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(s().gUserId, "");
    std::vector<Row> logged = runLog();
    ASSERT_EQ(logged.size(), 3u);
    for (const Row& row : logged) {
        EXPECT_EQ(row.text(0), "CLERK");
        EXPECT_EQ(row.text(1), workstationName());
        EXPECT_EQ(row.text(2), "BackOffice User Login");
        EXPECT_EQ(row.text(3), "LOGIN");
        EXPECT_EQ(row.text(6), "refused: wrong password");
        for (int c = 0; c < row.size(); ++c)
            for (const QString& w : wrong) EXPECT_FALSE(row.text(c).contains(w)) << "a typed password in the run log";
    }
    // Another user is not held up.
    EXPECT_TRUE(login("ADMIN", "S3CRET12"));

    // Once the wait is over the right password passes, and the row says after what.
    ageRunLog(6);
    ASSERT_TRUE(login("CLERK", "CLERK123")) << ui().messageTexts().join(" | ").toStdString();
    logged = runLog();
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[3].text(6), "done after 3 failed attempts");
    // The count starts again.
    EXPECT_FALSE(login("CLERK", "WRONGPW4"));
    EXPECT_TRUE(login("CLERK", "CLERK123"));

    // A wrong password at a password change counts as much; an unknown user id is logged too.
    db().exec("DELETE FROM SYSADM.RUN_LOG");
    EXPECT_FALSE(login("CLERK", "WRONGPW5"));
    EXPECT_FALSE(login("CLERK", "WRONGPW6"));
    EXPECT_EQ(user_passwords::check(s(), DbMode::Cap, "CLERK", "WRONGPW7", login_attempts::kChangeRun).outcome,
              user_passwords::Outcome::Refused);
    ageRunLog(0);
    EXPECT_EQ(user_passwords::check(s(), DbMode::Cap, "CLERK", "CLERK123", login_attempts::kChangeRun).outcome,
              user_passwords::Outcome::Waiting);
    EXPECT_FALSE(login("NOBODY", "CLERK123"));
    logged = runLog();
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[2].text(3), "Change Password");
    EXPECT_EQ(logged[3].text(0), "NOBODY");
    EXPECT_EQ(logged[3].text(6), "refused: no such user");

    // Failures older than an hour no longer count.
    ageRunLog(3601);
    EXPECT_TRUE(login("CLERK", "CLERK123"));
    EXPECT_EQ(runLog().size(), 4u);
}

// ---- the login frame's Change Password ----

TEST_P(Passwords, TheNewPasswordIsTypedAsTheLoginBoxTypesItAndEnterMovesOn)
{
    NewPasswordDialog dialog(s(), "clerk", "Change Password");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    auto* first = control<QLineEdit>(dialog, "newPassword");
    auto* second = control<QLineEdit>(dialog, "repeatedPassword");
    const auto type = [](QWidget* box, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &key);
        }
    };
    const auto enter = [](QWidget* box) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &key);
        QApplication::processEvents();
    };
    first->setFocus();
    type(first, "newpass1");
    enter(first);
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the first box pressed OK";
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(ui().messages.empty());
    type(second, "newpass1");
    enter(second);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.password(), "NEWPASS1");
    EXPECT_EQ(first->echoMode(), QLineEdit::Password);
}

class ChangePassword : public Passwords {
protected:
    void SetUp() override
    {
        Passwords::SetUp();
        window_ = std::make_unique<Main>(s(), registry_);
        window_->show();
        control<QGroupBox>(*window_, "Frame3")->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window_.reset();
        Passwords::TearDown();
    }
    void press(const QString& user, const QString& password, const char* button)
    {
        control<QLineEdit>(*window_, "Text4")->setText(user);
        control<QLineEdit>(*window_, "Text5")->setText(password);
        ui().clearShown();
        control<QPushButton>(*window_, button)->click();
        QApplication::processEvents();
    }
    std::unique_ptr<Main> window_;
};

TEST_P(ChangePassword, TheUserChangesItsOwnPasswordAfterItsPresentOne)
{
    useLegacyTables();
    legacyCapUser("CLERK", "CLERK123", "01");

    // A wrong present password opens nothing.
    press("CLERK", "CLERK124", "changePasswordButton");
    EXPECT_EQ(ui().messages, std::vector<Shown>{kInvalid});
    press("", "", "changePasswordButton");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Type the User ID and its present password, then press Change Password."});

    // A short password, then two that differ, keep the dialog; Cancel changes nothing.
    answerNewPassword({{"SHORT", "SHORT"}, {"NEWPASS1", "NEWPASS2"}});
    press("CLERK", "CLERK123", "changePasswordButton");
    EXPECT_EQ(ui().messageTexts(), (QStringList{"The new password needs at least 8 characters.",
                                                "The new password and its repetition differ."}));
    EXPECT_FALSE(stored("CLERK").isNull(1)) << "the present password became a hash";
    EXPECT_TRUE(stored("CLERK").isNull(0));

    answerNewPassword({{"NEWPASS1", "NEWPASS1"}});
    press("CLERK", "CLERK123", "changePasswordButton");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"The password of CLERK is changed: log in with the new password.", "Message",
                                                  Icon::Information}}));
    EXPECT_EQ(s().gUserId, "") << "a change is no login";
    EXPECT_TRUE(password_hash::verify("NEWPASS1", stored("CLERK").text(1)));
    EXPECT_EQ(runLog().back().text(3), "Change Password");
    EXPECT_EQ(runLog().back().text(6), "done");

    // The old password no longer logs in, the new one does, without the tables.
    s().settings().setPasswordTables("", {});
    press("CLERK", "CLERK123", "Command3");
    EXPECT_EQ(ui().messages, std::vector<Shown>{kInvalid});
    press("CLERK", "NEWPASS1", "Command3");
    EXPECT_EQ(s().gUserId, "CLERK") << ui().messageTexts().join(" | ").toStdString();
}

TAMVEX_ON_ENGINES(Passwords);
TAMVEX_ON_ENGINES(ChangePassword);

}  // namespace
