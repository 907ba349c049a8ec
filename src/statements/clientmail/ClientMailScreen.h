// The client mail screen "Email": imports a balance file for a send date, keeps the body and
// SMS URL templates, and mails or texts every listed client.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "statements/clientmail/ClientMail.h"

namespace tamvex::statements::clientmail {

class FrmEmail_brenik : public QWidget {
    Q_OBJECT
public:
    explicit FrmEmail_brenik(Session& session, QWidget* parent = nullptr);

    void INIT();
    void ShowSettofFile();

public slots:
    void Command1_Click();   // Import
    void Command2_Click();   // EXIT
    void Command3_Click();   // file picker of File Name
    void Command6_Click();   // Mail
    void Command7_Click();   // file picker of Attach
    void Command8_Click();   // Send SMS
    void Command9_Click();   // Select All
    void Command10_Click();  // Save API
    void Command11_Click();  // Save Body
    void Check1_Click();

private:
    std::vector<MailRow> gridRows() const;
    QDate boxDate(QLineEdit* box) const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text4 = nullptr, *TXTDATE = nullptr, *txtdocdate = nullptr, *txttid = nullptr,
              *txtfinalapi = nullptr;
    QPlainTextEdit *txtbody = nullptr, *txtapi = nullptr;
    QLabel* lbltid = nullptr;
    QCheckBox *Check1 = nullptr, *chksmtp = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command6 = nullptr, *Command7 = nullptr,
                *Command8 = nullptr, *Command9 = nullptr, *Command10 = nullptr, *Command11 = nullptr;
    EditGrid* Grid1 = nullptr;
};

extern const char* const kEmailMenu;  // "email_bre"
QWidget* openFrmEmailBrenik(Session& session, QWidget* parent);

}  // namespace tamvex::statements::clientmail
