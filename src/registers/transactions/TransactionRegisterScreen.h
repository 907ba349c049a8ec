// "Register of Transactions": the trade register of a date range as a report (View), its
// text file (Export) and the text file printed (Dos Print).
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "registers/transactions/TransactionRegister.h"

namespace tamvex {

extern const char* const kTrxnRegMenu;  // "REG_TR"

class TrxnRegFrm : public QDialog {
    Q_OBJECT
public:
    explicit TrxnRegFrm(Session& session, QWidget* parent = nullptr);

    QComboBox* Combo1;
    QLineEdit *Text5, *Text2, *Text3, *Text4, *Text1;
    QPushButton *Command6, *Command5, *Command1, *Command2, *Command3, *Command4;

    registers::TransactionRegisterOptions options() const;

public slots:
    void Form_Load();
    void Combo1_Click();
    void Command6_Click();
    void Command5_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    Session& session_;
};

QWidget* openTrxnRegFrm(Session& session, QWidget* parent);

}  // namespace tamvex
