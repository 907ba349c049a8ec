#include "core/shell/login/NewPasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/session/Session.h"
#include "core/shell/login/UserPasswords.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

NewPasswordDialog::NewPasswordDialog(Session& session, const QString& userId, const QString& title, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("NewPassword"));
    setWindowTitle(title);
    setModal(true);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("User ID : %1").arg(userId.toUpper())));
    auto* form = new QFormLayout;
    newPassword_ = named(new QLineEdit, "newPassword");
    repeatedPassword_ = named(new QLineEdit, "repeatedPassword");
    for (QLineEdit* box : {newPassword_, repeatedPassword_}) {
        upperCaseInput(box);
        secretEcho(box);
    }
    // Enter in the first box moves on to the second; only there does it press OK.
    newPassword_->installEventFilter(this);
    form->addRow(QStringLiteral("New Password"), newPassword_);
    form->addRow(QStringLiteral("Repeat New Password"), repeatedPassword_);
    top->addLayout(form);
    top->addWidget(new QLabel(QStringLiteral("At least %1 characters.").arg(user_passwords::kMinLength)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewPasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewPasswordDialog::reject);
    newPassword_->setFocus();
}

NewPasswordDialog::~NewPasswordDialog() = default;

bool NewPasswordDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == newPassword_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            repeatedPassword_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString NewPasswordDialog::password() const { return newPassword_->text(); }

void NewPasswordDialog::accept()
{
    const QString problem = user_passwords::newPasswordProblem(newPassword_->text(), repeatedPassword_->text());
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    session_.ui().message(problem, QStringLiteral("Validate"), Icon::Information);
    repeatedPassword_->clear();
    newPassword_->selectAll();
    newPassword_->setFocus();
}

}  // namespace tamvex
