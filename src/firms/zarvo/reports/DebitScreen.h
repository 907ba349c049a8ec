// "Debit Balance" (Debit_Zrv): the clients in debit beyond a threshold and their notices; the
// frame "SEC BAN" imports the securities-in-ban file and mails its notices.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

extern const char* const kDebitMenu;  // "debit_mail"

class Debit_Zrv : public QWidget {
    Q_OBJECT
public:
    explicit Debit_Zrv(Session& session, QWidget* parent = nullptr);

public slots:
    void Text1_LostFocus();
    void Text10_LostFocus();
    void Command1_Click();   // Show
    void Command3_Click();   // Email (debit notices)
    void Command5_Click();   // Exit(Esc)
    void Command9_Click();   // SEC BAN: file picker
    void Command10_Click();  // SEC BAN: Import
    void Command2_Click();   // SEC BAN: Email

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
              *Text10 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr, *Command9 = nullptr,
                *Command10 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openDebitZrv(Session& session, QWidget* parent);

}  // namespace tamvex
