// The security screen offscreen: who may use it, the grid, save, copy and the all-users
// commands, on both engines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "LoginTestHelpers.h"
#include "core/session/Session.h"
#include "core/shell/rights/MenuRights.h"
#include "core/shell/rights/SecurityScreen.h"
#include "core/shell/rights/SecuritySettings.h"
#include "platform/io/PasswordHash.h"
#include "platform/ui/EditGrid.h"
#include "support/Printers.h"

using namespace tamvex;
using tamvex::test::LoginDbTest;

namespace {

const Shown kSaved{"Security Settings Successfully Saved", "Message", Icon::Information};

enum { kId = 1, kName = 2, kLock = 3, kView = 4, kAdd = 5, kEdit = 6, kDelete = 7, kType = 8 };

}  // namespace

class SecurityScreen : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        for (const char* u : {"ADMIN", "CLERK", "MEENA"}) capUser(u, "PW", QString(u) == "ADMIN" ? "00" : "01");
        SeedMenuRights(s(), "ADMIN", "00");
        SeedMenuRights(s(), "CLERK", "01");
        SeedMenuRights(s(), "MEENA", "01");
        s().gUserId = "ADMIN";
        s().gUserRecordId = "00";
        s().gIsAdmin = true;
    }
    void TearDown() override
    {
        screen_.reset();
        LoginDbTest::TearDown();
    }
    FrmSecurityNew& open()
    {
        QWidget* w = openSecurityScreen(s(), nullptr);
        if (!w) throw std::logic_error("not opened");
        screen_.reset(static_cast<FrmSecurityNew*>(w));
        screen_->show();
        QApplication::processEvents();
        return *screen_;
    }
    template <class W>
    W* c(const char* name)
    {
        W* w = screen_->findChild<W*>(QString::fromLatin1(name));
        if (!w) throw std::logic_error(name);
        return w;
    }
    EditGrid* grid() { return c<EditGrid>("Grid1"); }
    // Chooses a user (typed) and a top menu as a user would.
    void load(const QString& user, const QString& menu)
    {
        c<QComboBox>("Combo1")->setEditText(user);
        QComboBox* c2 = c<QComboBox>("Combo2");
        const int i = c2->findText(menu);
        ASSERT_GE(i, 0) << menu.toStdString();
        c2->setCurrentIndex(i);
        emit c2->activated(i);
        QApplication::processEvents();
    }
    // Ticks or clears a box the way a click does.
    void click(int row, int col, bool checked)
    {
        QAbstractItemModel* model = grid()->view()->model();
        model->setData(model->index(row - 1, col - 1), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    int rowOf(const QString& id)
    {
        for (int r = 1; r < grid()->rows(); ++r)
            if (grid()->cellText(r, kId) == id) return r;
        return -1;
    }
    QString flags(int row)
    {
        QString f;
        for (int col = kLock; col <= kDelete; ++col) f += grid()->cellText(row, col);
        return f;
    }

    std::unique_ptr<FrmSecurityNew> screen_;
};

TEST_P(SecurityScreen, OnlyAnAdministratorMayOpenOrChangeIt)
{
    s().gIsAdmin = false;
    EXPECT_EQ(openSecurityScreen(s(), nullptr), nullptr);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Only an administrator may change the security settings!");
    EXPECT_EQ(ui().messages[0].title, "Validate");

    EXPECT_FALSE(security::save(s(), "CLERK", {{"A", "Master", "01111", "1"}}));
    EXPECT_FALSE(security::copy(s(), "ADMIN", "CLERK"));
    EXPECT_FALSE(security::lockForAllUsers(s(), "A03", "0"));
    EXPECT_FALSE(security::saveRowForAllUsers(s(), "A03", "0", "01111"));
    const QString clerkHash = db().scalar("SELECT PASSWRD1_HASH FROM SYSADM.USERFILE WHERE USERID = 'CLERK'").toString();
    EXPECT_FALSE(security::setPassword(s(), "CLERK", "NEWPASS1"));
    EXPECT_EQ(db().scalar("SELECT PASSWRD1_HASH FROM SYSADM.USERFILE WHERE USERID = 'CLERK'").toString(), clerkHash);
    EXPECT_EQ(sectype("CLERK", "Master"), "10000");
    EXPECT_EQ(sectype("ADMIN", "Parameter"), "01111");
}

TEST_P(SecurityScreen, ListsAndGrid)
{
    open();
    QStringList users, menus;
    for (int i = 0; i < c<QComboBox>("Combo1")->count(); ++i) users << c<QComboBox>("Combo1")->itemText(i);
    for (int i = 0; i < c<QComboBox>("Combo2")->count(); ++i) menus << c<QComboBox>("Combo2")->itemText(i);
    users.sort();
    EXPECT_EQ(users, (QStringList{"ADMIN", "CLERK", "MEENA"}));
    EXPECT_EQ(c<QComboBox>("Combo3")->count(), 3);
    EXPECT_EQ(menus, (QStringList{"A-Master", "B-Import Process", "C-Report", "D-Gst Update", "E-Inspection/Compliance",
                                  "F-PayIn PayOut/Holding Export", "G-QZE", "H-MTFReport", "I-Payin Edit/Export",
                                  "J-Utilities", "K-Exit"}));
    EXPECT_EQ(grid()->toolTip(), "Right Click for More Options");
    EXPECT_TRUE(grid()->isColumnHidden(kType));
    const QStringList headers = {"Menu ID", "Menu Name", "Full Lock", "View", "ADD", "Edit", "Delete"};
    for (int col = kId; col <= kDelete; ++col) EXPECT_EQ(grid()->cellText(0, col), headers[col - 1]);
    // Every heading shows whole ("Full Lock" is wider than its check boxes).
    for (int col = kLock; col <= kDelete; ++col) {
        const int text = grid()->view()->horizontalHeader()->fontMetrics().horizontalAdvance(headers[col - 1]);
        EXPECT_GE(grid()->columnWidth(col), text + 8) << headers[col - 1].toStdString();
    }

    // Typed letters arrive in upper case as they are typed (the keys go to the combo box).
    QLineEdit* userBox = c<QComboBox>("Combo1")->lineEdit();
    userBox->clear();
    for (const QChar ch : QStringLiteral("clerk")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(c<QComboBox>("Combo1"), &press);
    }
    EXPECT_EQ(userBox->text(), "CLERK");
    load(userBox->text(), "E-Inspection/Compliance");
    EXPECT_EQ(screen_->loadedUser(), "CLERK");
    ASSERT_EQ(grid()->rows(), 1 + 1 + 32);  // the top menu and its entries but the shared "NRI Client Detail"
    EXPECT_EQ(grid()->cellText(1, kId), "E");
    EXPECT_EQ(grid()->cellText(1, kName), "Inspection/Compliance");
    EXPECT_EQ(grid()->cellText(1, kType), "1");
    EXPECT_EQ(grid()->cellBackground(1, kName), QColor(187, 210, 221));
    EXPECT_NE(grid()->cellBackground(2, kName), QColor(187, 210, 221));
    EXPECT_EQ(rowOf("E10"), -1);
    EXPECT_EQ(grid()->cellText(rowOf("E13"), kName), "Stock Reports");
    EXPECT_EQ(flags(rowOf("E13")), "10000");

    load("ADMIN", "J-Utilities");
    EXPECT_EQ(grid()->cellText(2, kId), "J01");
    EXPECT_EQ(grid()->cellText(2, kName), "Security");
    EXPECT_EQ(flags(2), "01111");

    // No user: the message, and an empty grid.
    ui().clearShown();
    load("", "A-Master");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"User ID is Mandatory !", "Validate", Icon::Information}}));
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_EQ(grid()->cellText(1, kId), "");
}

TEST_P(SecurityScreen, EditingTheGrid)
{
    open();
    load("ADMIN", "A-Master");
    ASSERT_EQ(grid()->rows(), 5);
    // Full Lock on a row clears its other boxes.
    click(3, kLock, true);
    EXPECT_EQ(flags(3), "10000");
    EXPECT_EQ(flags(2), "01111");
    // A box of row 1 sets its column on every row.
    click(1, kAdd, false);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid()->cellText(r, kAdd), "0") << r;
    click(1, kLock, true);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(flags(r), "10000") << r;
    click(1, kLock, false);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(flags(r), "00000") << r;
    EXPECT_TRUE(ui().messages.empty());
}

TEST_P(SecurityScreen, SaveWritesToTheUserTheGridWasLoadedFor)
{
    open();
    // Nothing loaded: Save stores no rights for a blank user, on any press.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM SYSADM.ENHMNUFILE");
    const qint64 before = db().scalar(count).toLongLong();
    for (int press = 0; press < 2; ++press) {
        ui().clearShown();
        c<QPushButton>("Command2")->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{"No User Id is chosen: nothing was saved."});
    }
    EXPECT_EQ(db().scalar(count).toLongLong(), before);
    load("CLERK", "A-Master");
    click(1, kLock, false);
    click(rowOf("A03"), kView, true);
    click(rowOf("A03"), kEdit, true);
    // Another user typed afterwards does not receive the grid.
    c<QComboBox>("Combo1")->setEditText("MEENA");
    ui().clearShown();
    c<QPushButton>("Command2")->click();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kSaved});
    EXPECT_EQ(sectype("CLERK", "Master"), "00000");
    EXPECT_EQ(sectype("CLERK", "Parameter"), "01010");
    EXPECT_EQ(sectype("CLERK", "Collateral Detail "), "00000");
    EXPECT_EQ(sectype("CLERK", "Import Process"), "10000");  // other menus untouched
    EXPECT_EQ(sectype("MEENA", "Master"), "10000");
    EXPECT_EQ(sectype("MEENA", "Parameter"), "10000");

    // The Options menu's Save does the same.
    click(rowOf("A01"), kDelete, true);
    ui().clearShown();
    screen_->findChild<QAction*>("mnuSave")->trigger();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kSaved});
    EXPECT_EQ(sectype("CLERK", "Bank(FDR/BG) Grouping"), "00001");
}

TEST_P(SecurityScreen, AUserWhoHasNeverLoggedInGetsTheRowsOfAFirstLogin)
{
    capUser("RAVI", "PW", "01");
    capUser("BOSS", "PW", "00");
    open();
    // The rows a first login would add, from the menu: locked for an ordinary user, open
    // for an administrator, "Exit" open for both.
    load("CLERK", "A-Master");
    QStringList clerkRows;
    for (int r = 1; r < grid()->rows(); ++r) clerkRows << grid()->cellText(r, kId) + grid()->cellText(r, kName) + flags(r);
    load("RAVI", "A-Master");
    EXPECT_EQ(screen_->loadedUser(), "RAVI");
    QStringList raviRows;
    for (int r = 1; r < grid()->rows(); ++r) raviRows << grid()->cellText(r, kId) + grid()->cellText(r, kName) + flags(r);
    EXPECT_EQ(raviRows, clerkRows);
    EXPECT_EQ(grid()->cellText(1, kType), "1");
    load("BOSS", "A-Master");
    EXPECT_EQ(flags(rowOf("A03")), "01111");
    load("RAVI", "K-Exit");
    EXPECT_EQ(flags(1), "01111");
    EXPECT_EQ(rightsRows("RAVI"), 0);  // looking adds nothing

    // Save adds the user's rows as that login would, then writes the grid.
    load("RAVI", "A-Master");
    click(1, kLock, false);
    click(rowOf("A03"), kView, true);
    ui().clearShown();
    c<QPushButton>("Command2")->click();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kSaved});
    EXPECT_EQ(rightsRows("RAVI"), rightsRows("CLERK"));
    EXPECT_EQ(sectype("RAVI", "Master"), "00000");
    EXPECT_EQ(sectype("RAVI", "Parameter"), "01000");
    EXPECT_EQ(sectype("RAVI", "Import Process"), "10000");
    // The user's first login keeps them.
    EXPECT_EQ(SeedMenuRights(s(), "ravi", "01"), 0);
    EXPECT_EQ(sectype("RAVI", "Parameter"), "01000");
}

TEST_P(SecurityScreen, CopyLeavesTheSecurityScreensRightsAlone)
{
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '01100' WHERE USERID = 'ADMIN' AND MNUNAME = 'Parameter'");
    open();
    c<QComboBox>("Combo3")->setCurrentText("ADMIN");
    c<QComboBox>("Combo4")->setCurrentText("CLERK");

    ui().answer(Answer::No);
    c<QPushButton>("Command3")->click();
    EXPECT_EQ(sectype("CLERK", "Parameter"), "10000");
    EXPECT_TRUE(ui().messages.empty());

    ui().answer(Answer::Yes);
    c<QPushButton>("Command3")->click();
    ASSERT_EQ(ui().questions.size(), 2u);
    EXPECT_EQ(ui().questions[1].text, "Are you sure to copy security?");
    EXPECT_EQ(ui().questions[1].icon, Icon::Question);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Security copied successfully."});
    EXPECT_EQ(sectype("CLERK", "Parameter"), "01100");
    EXPECT_EQ(sectype("CLERK", "Master"), "01111");
    EXPECT_EQ(sectype("CLERK", "&Utilities"), "01111");
    EXPECT_EQ(sectype("CLERK", "&Security"), "10000");
    EXPECT_EQ(sectype("MEENA", "Parameter"), "10000");

    // Both users are needed.
    c<QComboBox>("Combo4")->setCurrentIndex(-1);
    ui().clearShown();
    ui().answer(Answer::Yes);
    c<QPushButton>("Command3")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Both userid's are Mandatory!", "Validate", Icon::Information}}));
}

TEST_P(SecurityScreen, OneRowForAllUsers)
{
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '00110' WHERE USERID = 'MEENA' AND MNUNAME = 'Parameter'");
    open();
    load("ADMIN", "A-Master");
    const int row = rowOf("A03");
    ASSERT_TRUE(grid()->setActiveCell(row, kName));

    ui().answer(Answer::No);
    screen_->LockOptionForAllUsers();
    EXPECT_EQ(sectype("ADMIN", "Parameter"), "01111");

    ui().answer(Answer::Yes);
    screen_->LockOptionForAllUsers();
    EXPECT_EQ(ui().questions.back(), (Shown{"Are You Sure to Lock this option for All Users", "Confirm", Icon::Question}));
    EXPECT_EQ(ui().messages, std::vector<Shown>{kSaved});
    EXPECT_EQ(sectype("ADMIN", "Parameter"), "11111");  // the other flags stay
    EXPECT_EQ(sectype("CLERK", "Parameter"), "10000");
    EXPECT_EQ(sectype("MEENA", "Parameter"), "10110");
    EXPECT_EQ(sectype("MEENA", "Master"), "10000");
    EXPECT_EQ(flags(row), "01111");  // the grid is not reloaded

    click(row, kAdd, false);
    ui().clearShown();
    ui().answer(Answer::Yes);
    screen_->SaveRowForAllUsers();
    EXPECT_EQ(ui().questions.back().text, "Are You Sure to save current setting for All Users");
    EXPECT_EQ(ui().messages, std::vector<Shown>{kSaved});
    for (const char* u : {"ADMIN", "CLERK", "MEENA"}) EXPECT_EQ(sectype(u, "Parameter"), "01011") << u;
    EXPECT_EQ(sectype("CLERK", "Bank(FDR/BG) Grouping"), "10000");
}

TEST_P(SecurityScreen, RightButtonOnTheMenuNameAndF10OfferTheAllUsersCommands)
{
    open();
    load("ADMIN", "A-Master");
    QTableView* table = grid()->view();
    QMenu* popup = c<QMenu>("PopupMenu");
    const auto release = [&](int row, int col) {
        const QPoint at = table->visualRect(table->model()->index(row - 1, col - 1)).center();
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), table->viewport()->mapToGlobal(QPointF(at)),
                       Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &up);
        QApplication::processEvents();
    };
    release(2, kId);
    EXPECT_FALSE(popup->isVisible());
    release(3, kName);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(grid()->activeRow(), 3);
    QStringList commands;
    for (QAction* a : popup->actions()) commands << a->objectName();
    EXPECT_EQ(commands, (QStringList{"mnuLockAll", "mnuSaveAll"}));
    popup->hide();

    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(table, &f10);
    QApplication::processEvents();
    EXPECT_TRUE(popup->isVisible());
    popup->hide();

    ui().answer(Answer::Yes);
    popup->actions().front()->trigger();
    EXPECT_EQ(sectype("CLERK", "Collateral Detail "), "10000");
    EXPECT_EQ(sectype("ADMIN", "Collateral Detail "), "11111");
}

TEST_P(SecurityScreen, SetPasswordGivesTheChosenUserANewPassword)
{
    useLegacyTables();
    db().exec("UPDATE SYSADM.USERFILE SET PASSWRD1 = :P, PASSWRD1_HASH = NULL WHERE USERID = 'MEENA'",
              {{"P", EncodePassword(tables_, "FORGOT12")}});
    open();
    QPushButton* setPassword = c<QPushButton>("setPasswordButton");
    setPassword->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"User ID is Mandatory !", "Validate", Icon::Information}}));

    // Typed in any case; a cancelled dialog changes nothing.
    c<QComboBox>("Combo1")->setEditText("meena");
    ui().clearShown();
    test::answerNewPassword({});
    setPassword->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(db().scalar("SELECT PASSWRD1 FROM SYSADM.USERFILE WHERE USERID = 'MEENA'").toString(), EncodePassword(tables_, "FORGOT12"));

    test::answerNewPassword({{"MEENA123", "MEENA123"}});
    setPassword->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"The password of MEENA is set.", "Message", Icon::Information}}));
    const auto row = db().first("SELECT PASSWRD1, PASSWRD1_HASH FROM SYSADM.USERFILE WHERE USERID = 'MEENA'");
    EXPECT_TRUE(row->isNull(0)) << "the encoded form is removed";
    EXPECT_TRUE(password_hash::verify("MEENA123", row->text(1)));
    // The run log names the administrator, the button and the user.
    const auto logged = db().first("SELECT USERID, RUN, RUN_KEY, OUTCOME FROM SYSADM.RUN_LOG ORDER BY RUN_ID DESC LIMIT 1");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->text(0), "ADMIN");
    EXPECT_EQ(logged->text(2), "SYSADM.USERFILE USERID=MEENA");
    EXPECT_EQ(logged->text(3), "done");

    // A user USERFILE does not hold is refused.
    c<QComboBox>("Combo1")->setEditText("NOBODY");
    ui().clearShown();
    setPassword->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"User Id NOBODY is not a user: nothing was changed."});
}

TAMVEX_ON_ENGINES(SecurityScreen);
