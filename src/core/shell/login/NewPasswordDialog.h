// Asks for a user's new password twice, typed as the login box types it (letters in capitals,
// each character shown as "*"). OK keeps the dialog open, after a "Validate" message, while
// the password is too short or its repetition differs.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace tamvex {

class Session;

class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    NewPasswordDialog(Session& session, const QString& userId, const QString& title, QWidget* parent = nullptr);
    ~NewPasswordDialog() override;

    QString password() const;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* repeatedPassword_ = nullptr;
};

}  // namespace tamvex
