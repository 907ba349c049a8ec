#include "core/shell/rights/SecurityScreen.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/screen/HandlerGuard.h"
#include "core/session/Session.h"
#include "core/shell/login/NewPasswordDialog.h"
#include "core/shell/rights/SecuritySettings.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

enum Col { kMenuId = 1, kMenuName = 2, kFullLock = 3, kView = 4, kAdd = 5, kEdit = 6, kDelete = 7, kMenuType = 8, kCols = 9 };

const QString kSaved = QStringLiteral("Security Settings Successfully Saved");
const QString kMessage = QStringLiteral("Message");
const QString kConfirm = QStringLiteral("Confirm");

// Runs a handler: a refusal is a "Validate" message, an error goes to the error routine.
void guarded(Session& session, const std::function<void()>& f) { kit::guarded(session, f); }

}  // namespace

FrmSecurityNew::FrmSecurityNew(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmSecurityNew"));
    setWindowTitle(QStringLiteral("Security"));

    auto* top = new QVBoxLayout(this);
    auto* menuBar = named(new QMenuBar(this), "MenuBar");
    QMenu* options = menuBar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    QAction* save = options->addAction(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("mnuSave"));
    save->setShortcut(Qt::Key_F9);
    save->setShortcutContext(Qt::WindowShortcut);
    QAction* exit = options->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    top->setMenuBar(menuBar);
    // The shortcut works while the menu is closed.
    addAction(save);

    auto* head = new QGridLayout;
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo2 = named(new QComboBox, "Combo2");
    head->addWidget(new QLabel(QStringLiteral("User ID")), 0, 0);
    head->addWidget(Combo1, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Main Menu")), 0, 2);
    head->addWidget(Combo2, 0, 3);
    // A new password for the chosen user (one forgotten, or a user the back office added).
    setPasswordButton_ = screenButton(QStringLiteral("Set Password"), "setPasswordButton");
    head->addWidget(setPasswordButton_, 0, 4);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    top->addLayout(head);

    Grid1 = named(new EditGrid, "Grid1");
    top->addWidget(Grid1, 1);

    auto* buttons = new QHBoxLayout;
    Command2 = named(new QPushButton(QStringLiteral("SAVE(F9)")), "Command2");
    Command1 = named(new QPushButton(QStringLiteral("EXIT(ESC)")), "Command1");
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    top->addLayout(buttons);

    auto* frame = named(new QGroupBox(QStringLiteral("Copy Security")), "Frame1");
    auto* copy = new QGridLayout(frame);
    Combo3 = named(new QComboBox, "Combo3");
    Combo4 = named(new QComboBox, "Combo4");
    Command3 = named(new QPushButton(QStringLiteral("Proceed")), "Command3");
    Command3->setAutoDefault(false);
    copy->addWidget(new QLabel(QStringLiteral("From User")), 0, 0);
    copy->addWidget(Combo3, 0, 1);
    copy->addWidget(new QLabel(QStringLiteral("To User")), 0, 2);
    copy->addWidget(Combo4, 0, 3);
    copy->addWidget(Command3, 0, 4);
    top->addWidget(frame);

    PopupMenu = named(new QMenu(this), "PopupMenu");
    QAction* lockAll = PopupMenu->addAction(QStringLiteral("Lock this option for All Users"));
    lockAll->setObjectName(QStringLiteral("mnuLockAll"));
    QAction* saveAll = PopupMenu->addAction(QStringLiteral("Save this row for All Users"));
    saveAll->setObjectName(QStringLiteral("mnuSaveAll"));

    upperCaseInput(Combo1->lineEdit());
    enterAsTab(Combo1->lineEdit());

    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Command2, &QPushButton::clicked, this, &FrmSecurityNew::Command2_Click);
    connect(save, &QAction::triggered, this, &FrmSecurityNew::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmSecurityNew::Command1_Click);
    connect(exit, &QAction::triggered, this, &FrmSecurityNew::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmSecurityNew::Command3_Click);
    connect(setPasswordButton_, &QPushButton::clicked, this, &FrmSecurityNew::setPassword);
    connect(lockAll, &QAction::triggered, this, &FrmSecurityNew::LockOptionForAllUsers);
    connect(saveAll, &QAction::triggered, this, &FrmSecurityNew::SaveRowForAllUsers);
    connect(Grid1, &EditGrid::checkBoxClicked, this, &FrmSecurityNew::Grid1_CheckBoxClicked);
    connect(Grid1, &EditGrid::mouseUp, this, &FrmSecurityNew::Grid1_MouseUp);
    connect(Grid1, &EditGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers) { Grid1_KeyDown(key); });

    resize(720, 560);
    guarded(session_, [this] { Form_Load(); });
}

FrmSecurityNew::~FrmSecurityNew() = default;

void FrmSecurityNew::Form_Load()
{
    Combo1->clear();
    const QStringList users = security::userIds(session_);
    Combo1->addItems(users);
    Combo3->addItems(users);
    Combo4->addItems(users);
    Combo1->setCurrentIndex(-1);
    Combo3->setCurrentIndex(-1);
    Combo4->setCurrentIndex(-1);
    Combo2->addItems(security::topMenus(session_));
    Combo2->setCurrentIndex(-1);
    setUpGrid();
}

void FrmSecurityNew::setUpGrid()
{
    Grid1->setCols(kCols);
    Grid1->setRows(2);
    const char* headers[] = {"", "Menu ID", "Menu Name", "Full Lock", "View", "ADD", "Edit", "Delete", ""};
    for (int c = 1; c < kCols; ++c) Grid1->setCellText(0, c, QString::fromLatin1(headers[c]));
    for (int c = kFullLock; c <= kDelete; ++c) Grid1->setColumnCheckBox(c, true);
    Grid1->setColumnLocked(kMenuId, true);
    Grid1->setColumnLocked(kMenuName, true);
    Grid1->setColumnHidden(kMenuType, true);
    Grid1->setColumnWidthChars(kMenuName, 33);
    for (int c = kFullLock; c <= kEdit; ++c) Grid1->setColumnWidthChars(c, 5);
    Grid1->setColumnWidthChars(kDelete, 6);
    // A check column is at least as wide as its heading ("Full Lock" is wider than its boxes).
    const QHeaderView* header = Grid1->view()->horizontalHeader();
    for (int c = kFullLock; c <= kDelete; ++c) Grid1->setColumnWidth(c, std::max(Grid1->columnWidth(c), header->sectionSizeHint(c - 1)));
    Grid1->setHeaderHeight(25);
    Grid1->setToolTip(QStringLiteral("Right Click for More Options"));
}

void FrmSecurityNew::clearGrid()
{
    Grid1->setRows(1);
    Grid1->setRows(2);
}

void FrmSecurityNew::Combo2_Click()
{
    guarded(session_, [this] {
        const QString user = Combo1->currentText();
        clearGrid();
        loadedUser_.clear();
        if (user.isEmpty()) {
            session_.ui().message(QStringLiteral("User ID is Mandatory !"), QStringLiteral("Validate"));
            Combo1->setFocus();
            return;
        }
        const QString text = Combo2->currentText();
        const QString letter = text.left(text.indexOf(QLatin1Char('-')));
        const std::vector<SecurityRow> rows = security::rights(session_, user, letter);
        loadedUser_ = user;
        Grid1->setRows(std::max<int>(int(rows.size()), 1) + 1);
        const QColor topColour(187, 210, 221);
        for (int i = 0; i < int(rows.size()); ++i) {
            const SecurityRow& r = rows[size_t(i)];
            const int row = i + 1;
            Grid1->setCellText(row, kMenuId, r.mnuid);
            Grid1->setCellText(row, kMenuName, QString(r.mnuname).remove(QLatin1Char('&')));
            for (int c = kFullLock; c <= kDelete; ++c) Grid1->setChecked(row, c, r.sectype.mid(c - kFullLock, 1) == QLatin1String("1"));
            Grid1->setCellText(row, kMenuType, r.mnutype);
            if (r.mnutype == QLatin1String("1")) Grid1->setRowBackground(row, topColour);
        }
    });
}

QString FrmSecurityNew::rowFlags(int row) const
{
    QString flags;
    for (int c = kFullLock; c <= kDelete; ++c) flags += Grid1->isChecked(row, c) ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

void FrmSecurityNew::Grid1_CheckBoxClicked(int row, int col, bool checked)
{
    if (col < kFullLock || col > kDelete) return;
    std::vector<int> changed{row};
    if (row == 1) {
        for (int r = 2; r < Grid1->rows(); ++r) {
            Grid1->setChecked(r, col, checked);
            changed.push_back(r);
        }
    }
    if (col == kFullLock && checked)
        for (int r : changed)
            for (int c = kView; c <= kDelete; ++c) Grid1->setChecked(r, c, false);
}

void FrmSecurityNew::Grid1_MouseUp(Qt::MouseButton button, int row, int col)
{
    if (button == Qt::RightButton && col == kMenuName && row >= 1) {
        Grid1->setActiveCell(row, col);
        ShowPopupMenu();
    }
}

void FrmSecurityNew::Grid1_KeyDown(int key)
{
    if (key == Qt::Key_F10) ShowPopupMenu();
}

void FrmSecurityNew::ShowPopupMenu()
{
    // Not modal: the commands run when one is chosen.
    PopupMenu->popup(QCursor::pos());
}

void FrmSecurityNew::Command2_Click()
{
    guarded(session_, [this] {
        std::vector<SecurityRow> rows;
        for (int r = 1; r < Grid1->rows(); ++r) {
            const QString id = Grid1->cellText(r, kMenuId);
            if (id.isEmpty()) continue;
            rows.push_back({id, {}, rowFlags(r), Grid1->cellText(r, kMenuType)});
        }
        if (!security::save(session_, loadedUser_, rows)) return;
        Grid1->markSaved();
        session_.ui().message(kSaved, kMessage);
    });
}

void FrmSecurityNew::Command1_Click() { close(); }

void FrmSecurityNew::Command3_Click()
{
    guarded(session_, [this] {
        if (session_.ui().question(QStringLiteral("Are you sure to copy security?"), {}, Buttons::YesNo, Icon::Question) !=
            Answer::Yes)
            return;
        const QString from = Combo3->currentText(), to = Combo4->currentText();
        if (from.isEmpty() || to.isEmpty()) {
            session_.ui().message(QStringLiteral("Both userid's are Mandatory!"), QStringLiteral("Validate"));
            return;
        }
        if (!security::copy(session_, from, to)) return;
        session_.ui().message(QStringLiteral("Security copied successfully."));
    });
}

void FrmSecurityNew::setPassword()
{
    guarded(session_, [this] {
        const QString user = Combo1->currentText().trimmed();
        if (user.isEmpty()) {
            session_.ui().message(QStringLiteral("User ID is Mandatory !"), QStringLiteral("Validate"));
            Combo1->setFocus();
            return;
        }
        if (!security::requireAdministrator(session_)) return;
        security::requireUser(session_, user, QStringLiteral("nothing was changed"));
        NewPasswordDialog ask(session_, user, QStringLiteral("Set Password"), this);
        if (ask.exec() != QDialog::Accepted) return;
        if (!security::setPassword(session_, user, ask.password())) return;
        session_.ui().message(QStringLiteral("The password of %1 is set.").arg(user.toUpper()), kMessage);
    });
}

void FrmSecurityNew::LockOptionForAllUsers()
{
    guarded(session_, [this] {
        if (session_.ui().question(QStringLiteral("Are You Sure to Lock this option for All Users"), kConfirm) != Answer::Yes)
            return;
        const int row = Grid1->activeRow();
        if (!security::lockForAllUsers(session_, Grid1->cellText(row, kMenuId), Grid1->cellText(row, kMenuType))) return;
        session_.ui().message(kSaved, kMessage);
    });
}

void FrmSecurityNew::SaveRowForAllUsers()
{
    guarded(session_, [this] {
        if (session_.ui().question(QStringLiteral("Are You Sure to save current setting for All Users"), kConfirm) !=
            Answer::Yes)
            return;
        const int row = Grid1->activeRow();
        if (!security::saveRowForAllUsers(session_, Grid1->cellText(row, kMenuId), Grid1->cellText(row, kMenuType),
                                          rowFlags(row)))
            return;
        session_.ui().message(kSaved, kMessage);
    });
}

QWidget* openSecurityScreen(Session& session, QWidget* parent)
{
    if (!security::requireAdministrator(session)) return nullptr;
    return new FrmSecurityNew(session, parent);
}

}  // namespace tamvex
