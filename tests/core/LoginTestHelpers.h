// A session over a back office with users and the menu-rights table, for the login,
// menu-rights and security tests; the back office's own password forms with password tables
// made for the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <utility>
#include <vector>

#include "SessionFixture.h"
#include "core/session/Settings.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/MenuTree.h"
#include "core/shell/login/PasswordEncoding.h"
#include "core/shell/login/UserPasswords.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/io/PasswordHash.h"
#include "support/Controls.h"

namespace tamvex::test {

// A registry where every entry that opens a screen has a plain one.
inline MenuRegistry fullRegistry()
{
    MenuRegistry r;
    for (const MenuEntry& e : mainMenuTree())
        if (e.opensScreen()) r.add(e.key(), [](Session&, QWidget*) -> QWidget* { return nullptr; });
    return r;
}

// Position p sends the alphabet's character i to character (i * 7 + p) mod 68: each table
// is an arrangement of the alphabet, different for every position.
inline QStringList loginTestTables()
{
    const QString& a = passwordAlphabet();
    QStringList tables;
    for (int p = 1; p <= 8; ++p) {
        QString t;
        for (int i = 0; i < a.size(); ++i) t += a[(i * 7 + p) % a.size()];
        tables << t;
    }
    return tables;
}

// Answers the next new-password dialog: each pair typed in turn and OK pressed, until one is
// taken; Cancel when none is.
inline void answerNewPassword(std::vector<std::pair<QString, QString>> tries, int waits = 50)
{
    QTimer::singleShot(0, [tries, waits] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("NewPassword")) {
            if (waits > 0) answerNewPassword(tries, waits - 1);
            else ADD_FAILURE() << "no new-password dialog";
            return;
        }
        for (const auto& [first, second] : tries) {
            control<QLineEdit>(*dialog, "newPassword")->setText(first);
            control<QLineEdit>(*dialog, "repeatedPassword")->setText(second);
            control<QPushButton>(*dialog, "okButton")->click();
            if (!dialog->isVisible()) return;
        }
        control<QPushButton>(*dialog, "cancelButton")->click();
    });
}

class LoginDbTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ddl::ensureTable(db(), "SYSADM", "ENHMNUFILE",
                         "MNUID VARCHAR2(10), MNUNAME VARCHAR2(50), USERID VARCHAR2(20), SECTYPE VARCHAR2(5), "
                         "MNUTYPE VARCHAR2(1)");
        tables_ = *PasswordTables::fromTexts(loginTestTables());
    }

    // The installation's password tables, for the back office's encoded form.
    void useLegacyTables() { s().settings().setPasswordTables("", loginTestTables()); }

    // A capital-market user whose password the program stored (a hash).
    void capUser(const QString& userId, const QString& password, const QVariant& recordId)
    {
        ensureColumns(db(), "SYSADM", user_passwords::kHashColumns);
        db().exec("INSERT INTO SYSADM.USERFILE (USERID, PASSWRD1_HASH, RECORDID1) VALUES (:U, :P, :R)",
                  {{"U", userId}, {"P", password_hash::hash(password)}, {"R", recordId}});
    }
    // A capital-market user as the back office stores one: the password encoded with the tables.
    void legacyCapUser(const QString& userId, const QString& password, const QVariant& recordId)
    {
        db().exec("INSERT INTO SYSADM.USERFILE (USERID, PASSWRD1, RECORDID1) VALUES (:U, :P, :R)",
                  {{"U", userId}, {"P", EncodePassword(tables_, password)}, {"R", recordId}});
    }
    // A commodity user whose password the program stored (a hash).
    void comUser(const QString& userId, const QString& password, const QVariant& recordId)
    {
        ensureColumns(db(), "SYSADM", user_passwords::kHashColumns);
        db().exec("INSERT INTO SYSADM.USERFILE (USERID, PASSWRD_HASH, RECORDID) VALUES (:U, :P, :R)",
                  {{"U", userId}, {"P", password_hash::hash(password)}, {"R", recordId}});
    }
    // A commodity user as its back office stores one: the password column holds the text as typed.
    void legacyComUser(const QString& userId, const QString& password, const QVariant& recordId)
    {
        db().exec("INSERT INTO SYSADM.USERFILE (USERID, PASSWRD, RECORDID) VALUES (:U, :P, :R)",
                  {{"U", userId}, {"P", password}, {"R", recordId}});
    }
    // The administrator ADMIN logs in on the shown main window, as a user does; `withPara`:
    // after adding the firm's parameter row.
    void logInAdministrator(Main& main, bool withPara = true)
    {
        if (withPara) para();
        capUser("ADMIN", "S3CRET", "00");
        main.show();
        control<QLineEdit>(main, "Text4")->setText("ADMIN");
        control<QLineEdit>(main, "Text5")->setText("S3CRET");
        control<QPushButton>(main, "Command3")->click();
    }
    void para(const QVariant& softType = QVariant(), const QDate& from = QDate(2024, 4, 1),
              const QDate& to = QDate(2025, 3, 31))
    {
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO, SOFT_TYPE) VALUES ('NAVKAR SHARES LTD', :F, :T, :S)",
                  {{"F", from}, {"T", to}, {"S", softType}});
    }
    // SECTYPE of a user's row of a caption; "<none>" when there is no row.
    QString sectype(const QString& user, const QString& caption)
    {
        const auto rows = db().rows("SELECT SECTYPE FROM SYSADM.ENHMNUFILE WHERE USERID = :U AND MNUNAME = :N",
                                    {{"U", user}, {"N", caption}});
        if (rows.empty()) return "<none>";
        EXPECT_EQ(rows.size(), 1u) << user.toStdString() << " " << caption.toStdString();
        return rows[0].text(0);
    }
    qint64 rightsRows(const QString& user)
    {
        return db().scalar("SELECT COUNT(*) FROM SYSADM.ENHMNUFILE WHERE USERID = :U", {{"U", user}}).toLongLong();
    }

    PasswordTables tables_ = PasswordTables::random();
};

}  // namespace tamvex::test
