#include "core/shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/screen/Refusal.h"
#include "core/screen/UnsavedEdits.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/shell/Connect.h"
#include "core/shell/login/Login.h"
#include "core/shell/login/LoginAttempts.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/MenuTree.h"
#include "core/shell/login/NewPasswordDialog.h"
#include "core/shell/login/UserPasswords.h"
#include "platform/db/Db.h"
#include "platform/ui/CaptionKeys.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

#ifndef TAMVEX_VERSION
#define TAMVEX_VERSION "0.0.0"
#endif

namespace tamvex {

namespace {

QLabel* titleLabel(const QString& text, const char* name)
{
    auto* label = named(new QLabel(text), name);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

QString mainCaption() { return QStringLiteral(" Tamvex ") + QStringLiteral(TAMVEX_VERSION); }

Main::Main(Session& session, QWidget* parent) : Main(session, MenuRegistry::standard(), parent) {}

Main::Main(Session& session, const MenuRegistry& registry, QWidget* parent)
    : QMainWindow(parent), session_(session), registry_(registry)
{
    setObjectName(QStringLiteral("Main"));
    buildControls();
    buildMenu();
    fitMenuWidth();

    // Load step.
    session_.USER = QStringLiteral("SYSADM");
    setWindowTitle(mainCaption());
    disableWorkingMenus();
    Command1->setFocus();
    new kit::UnsavedEditsGuard(session_, this);
    // A connection the server dropped and the program made again says so here.
    session_.connectionNotice = [this](const QString& text) { Panel2->setText(text); };
}

Main::~Main() { session_.connectionNotice = nullptr; }

void Main::buildControls()
{
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);

    Label1 = titleLabel(QStringLiteral("Vevevedd Supervision Report"), "Label1");
    Label2 = titleLabel(QString(), "Label2");
    top->addWidget(Label1);
    top->addWidget(Label2);

    auto* grid = new QGridLayout;
    Text1 = named(new QLineEdit(QStringLiteral("NSEDATA")), "Text1");
    Text2 = named(new QLineEdit(QStringLiteral("SYSADM")), "Text2");
    grid->addWidget(new QLabel(QStringLiteral("Data Source")), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Owner")), 1, 0);
    grid->addWidget(Text2, 1, 1);

    Frame1 = named(new QGroupBox(QStringLiteral("Exch")), "Frame1");
    Option1 = named(new QRadioButton(QStringLiteral("Cap")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Com")), "Option2");
    auto* f1 = new QHBoxLayout(Frame1);
    f1->addWidget(Option1);
    f1->addWidget(Option2);
    Option1->setChecked(true);

    Frame2 = named(new QGroupBox(QStringLiteral("Select")), "Frame2");
    Option3 = named(new QRadioButton(QStringLiteral("1")), "Option3");
    Option4 = named(new QRadioButton(QStringLiteral("2")), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral("3")), "Option5");
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addWidget(Option3);
    f2->addWidget(Option4);
    f2->addWidget(Option5);
    Option4->setChecked(true);
    showCredentialAccounts();

    grid->addWidget(Frame1, 0, 2);
    grid->addWidget(Frame2, 1, 2);
    top->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command1 = named(new QPushButton(QStringLiteral("CONNECT")), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Exit")), "Command2");
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    top->addLayout(buttons);

    Frame3 = named(new QGroupBox(QStringLiteral("BackOffice User Login")), "Frame3");
    auto* f3 = new QGridLayout(Frame3);
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    Command3 = named(new QPushButton(QStringLiteral("LOGIN")), "Command3");
    f3->addWidget(new QLabel(QStringLiteral("USER ID")), 0, 0);
    f3->addWidget(Text4, 1, 0);
    f3->addWidget(new QLabel(QStringLiteral("PASSWORD")), 0, 1);
    f3->addWidget(Text5, 1, 1);
    f3->addWidget(Command3, 1, 2);
    // The typed user's own password: checked as a login checks it, then replaced.
    changePasswordButton_ = named(new QPushButton(QStringLiteral("Change Password")), "changePasswordButton");
    f3->addWidget(changePasswordButton_, 1, 3);
    Frame3->hide();
    top->addWidget(Frame3);
    top->addStretch();
    setCentralWidget(central);

    StatusBar1 = named(new QStatusBar, "StatusBar1");
    Panel1 = named(new QLabel, "Panel1");
    Panel2 = named(new QLabel, "Panel2");
    Panel3 = named(new QLabel, "Panel3");
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addWidget(Panel2, 1);
    StatusBar1->addWidget(Panel3, 1);
    setStatusBar(StatusBar1);

    // Keyboard habits.
    for (QLineEdit* e : {Text1, Text2, Text4, Text5}) upperCaseInput(e);
    enterAsTab(Text1);
    enterAsTab(Text2);
    enterAsTab(Text4);
    secretEcho(Text4);
    secretEcho(Text5);
    // A focused button answers Enter, as it does in a dialog.
    for (QPushButton* b : {Command1, Command2, Command3, changePasswordButton_}) b->setAutoDefault(true);

    connect(Command1, &QPushButton::clicked, this, &Main::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Main::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Main::Command3_Click);
    connect(changePasswordButton_, &QPushButton::clicked, this, &Main::changePassword);
    // Enter in the password box logs in.
    connect(Text5, &QLineEdit::returnPressed, this, &Main::Command3_Click);
}

void Main::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    // Tells on hover why an entry of the bar itself cannot be chosen.
    menuBar()->installEventFilter(this);
    QMenu* top = nullptr;
    QMenu* sub = nullptr;
    for (const MenuEntry& e : mainMenuTree()) {
        const bool holdsEntries = !e.opensScreen() && !e.isExit();
        QAction* action = nullptr;
        if (e.level == MenuLevel::SubItem) {
            action = sub->addAction(e.shownText());
        } else {
            QWidget* owner = e.level == MenuLevel::Top ? static_cast<QWidget*>(menuBar()) : top;
            sub = nullptr;
            if (holdsEntries) {
                QMenu* menu = e.level == MenuLevel::Top ? menuBar()->addMenu(e.shownText()) : top->addMenu(e.shownText());
                menu->setObjectName(e.key());
                menu->setToolTipsVisible(true);  // only entries with a tip of their own show one
                action = menu->menuAction();
                (e.level == MenuLevel::Top ? top : sub) = menu;
            } else {
                action = new QAction(e.shownText(), owner);
                owner->addAction(action);
            }
        }
        action->setObjectName(e.key());
        menuControls_.emplace_back(e.key(), action);
        if (e.isExit()) {
            connect(action, &QAction::triggered, this, &Main::Exit_Click);
        } else if (e.opensScreen()) {
            // A disabled entry shows no status tip: the tooltip says it on hover.
            if (!menuAvailable(registry_, e)) {
                action->setStatusTip(notAvailableTip());
                action->setToolTip(notAvailableTip());
            }
            const QString key = e.key();
            connect(action, &QAction::triggered, this, [this, key] { openScreen(key); });
        }
    }
}

void Main::fitMenuWidth()
{
    // Wide enough for every top menu (else the bar folds them away), within the screen.
    int wanted = std::max(sizeHint().width(), menuBar()->sizeHint().width());
    if (const QScreen* s = screen()) wanted = std::min(wanted, s->availableGeometry().width());
    resize(std::max(wanted, width()), sizeHint().height());
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QAction* action = menuBar()->actionAt(help->pos());
        if (action && action->toolTip() == notAvailableTip()) {
            QToolTip::showText(help->globalPos(), action->toolTip(), menuBar());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* Main::menuControl(const QString& name) const
{
    for (const auto& [n, action] : menuControls_)
        if (n == name) return action;
    return nullptr;
}

QList<QAction*> Main::menuControls() const
{
    QList<QAction*> out;
    for (const auto& entry : menuControls_) out << entry.second;
    return out;
}

void Main::disableWorkingMenus()
{
    for (const auto& [name, action] : menuControls_) action->setEnabled(name == QLatin1String("Exit"));
}

void Main::openScreen(const QString& menuKey)
{
    const MenuEntry* entry = findMenuEntry(menuKey);
    const ScreenFactory* factory = entry && entry->opensScreen() ? registry_.factory(menuKey) : nullptr;
    if (!factory) return;
    QPointer<QWidget>& open = screens_[entry->screenName()];
    if (open) {
        showWindow(open);
        return;
    }
    try {
        const int errorsBefore = session_.errorsShown;
        QWidget* screen = (*factory)(session_, this);
        if (!screen) return;
        // A load step that failed has told the user why; its half-filled window stays shut.
        if (session_.errorsShown != errorsBefore) {
            screen->deleteLater();
            return;
        }
        // A screen stays above the main window.
        if (!screen->parentWidget()) screen->setParent(this, screen->windowFlags());
        ownedWindow(screen);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        bindCaptionKeys(screen);
        // Modal without a nested event loop: the menu waits while the screen is open.
        if (entry->modal) screen->setWindowModality(Qt::ApplicationModal);
        open = screen;
        showWindow(screen);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

// Each "Select" button connects with the credential of its number: its tip names the account.
void Main::showCredentialAccounts()
{
    QRadioButton* const buttons[] = {Option3, Option4, Option5};
    for (int n = 1; n <= 3; ++n)
        buttons[n - 1]->setToolTip(QStringLiteral("Credential %1: account %2").arg(n).arg(session_.settings().credential(n).account));
}

bool Main::closeUserScreens()
{
    bool allClosed = true;
    for (const QPointer<QWidget>& screen : std::as_const(screens_))
        if (screen && !screen->close()) allClosed = false;  // a run goes on: it stops, then the screen closes
    return allClosed;
}

void Main::Command1_Click()
{
    // Nothing of the previous user stays open to run on the new connection.
    if (!closeUserScreens()) return;
    showCredentialAccounts();
    ConnectOptions options;
    options.dataSource = Text1->text();
    options.owner = Text2->text();
    options.mode = Option1->isChecked() ? DbMode::Cap : DbMode::Com;
    options.credential = Option3->isChecked() ? 1 : Option4->isChecked() ? 2 : 3;

    ConnectView view;
    view.loggedOut = [this] {
        Frame3->hide();
        disableWorkingMenus();
        Panel2->clear();
        Panel3->clear();
    };
    view.showCompany = [this](const QString& company) { Label2->setText(company); };
    view.showLoginFrame = [this] {
        Frame3->show();
        Text4->setFocus();
    };
    view.autoLogin = [this](const QString& userId, const QString& password) {
        Text4->setText(userId);
        Text5->setText(password);
        runLogin();
    };
    connectStep(session_, options, view);
}

void Main::Command2_Click()
{
    // A screen's run going on is asked to stop first; the main window closes once it has.
    if (ScreenRun::anyRunning()) {
        close();
        return;
    }
    // Edits not saved on a screen are dropped only when the user says so.
    const QString unsaved = kit::UnsavedEditsGuard::question(this);
    if (!unsaved.isEmpty() &&
        session_.ui().question(unsaved, windowTitle().trimmed(), Buttons::YesNoDefaultNo, Icon::Question) != Answer::Yes)
        return;
    if (session_.endProgram) session_.endProgram();
}

void Main::Command3_Click()
{
    try {
        runLogin();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void Main::runLogin()
{
    // The login frame is shown only once connected; a connection the server dropped is made
    // again first, or the login says why it cannot be.
    if (!session_.con1) return;
    session_.db();
    LoginOptions options;
    options.userId = Text4->text();
    options.password = Text5->text();
    options.mode = Option1->isChecked() ? DbMode::Cap : DbMode::Com;
    const LoginResult result = loginStep(session_, options, registry_);
    if (!result.loggedIn) {
        Text4->setFocus();
        return;
    }
    // The next login is typed afresh.
    Text4->clear();
    Text5->clear();
    for (const auto& [name, action] : menuControls_) {
        const auto it = result.menuEnabled.constFind(name);
        if (it != result.menuEnabled.constEnd()) action->setEnabled(*it);
    }
    if (result.mainInstallation) Panel1->setText(result.finYearPanel);
    Panel3->setText(result.userPanel);
    Frame3->hide();
    focusMenuBar();
}

void Main::focusMenuBar()
{
    // No box of the connection keeps the focus to take the next keys; the bar takes them as
    // after a press of Alt (its first menu marked, arrows and access letters move on it).
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    if (!isVisible()) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(this, &press);
    QApplication::sendEvent(this, &release);
}

void Main::changePassword()
{
    if (!session_.con1) return;
    try {
        session_.db();
        const DbMode mode = Option1->isChecked() ? DbMode::Cap : DbMode::Com;
        const QString userId = Text4->text();
        if (userId.trimmed().isEmpty() || Text5->text().isEmpty()) {
            session_.ui().message(QStringLiteral("Type the User ID and its present password, then press Change Password."),
                                  QStringLiteral("Validate"), Icon::Information);
            (userId.trimmed().isEmpty() ? Text4 : Text5)->setFocus();
            return;
        }
        const user_passwords::Check user =
            user_passwords::check(session_, mode, userId, Text5->text(), login_attempts::kChangeRun);
        if (user.outcome != user_passwords::Outcome::Accepted) {
            user_passwords::tellRefusal(session_, user);
            Text5->setFocus();
            return;
        }
        NewPasswordDialog ask(session_, user.userId, QStringLiteral("Change Password"), this);
        if (ask.exec() != QDialog::Accepted) return;
        try {
            user_passwords::changeOwn(session_, mode, user.userId, ask.password());
        } catch (const kit::Refusal& refusal) {
            session_.ui().message(refusal.text(), QStringLiteral("Validate"), Icon::Information);
            return;
        }
        Text5->clear();
        Text5->setFocus();
        session_.ui().message(QStringLiteral("The password of %1 is changed: log in with the new password.").arg(user.userId.toUpper()),
                              QStringLiteral("Message"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void Main::Exit_Click()
{
    // Refused while a screen's run goes on: the run stops, and the window closes after it.
    if (!close()) return;
    session_.con1.reset();
}

}  // namespace tamvex
