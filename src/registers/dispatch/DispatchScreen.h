// "Dispatch Register" (form `dispatch`): the accounts to get ledger statements, as a report
// (View), as the register file and its print copy (Export), and printed (Dos Print). The
// print copy is deleted when the screen closes.
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "registers/dispatch/DispatchRegister.h"

namespace tamvex {

extern const char* const kDispatchMenu;  // "DISREG"

class dispatch : public QDialog {
    Q_OBJECT
public:
    explicit dispatch(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text3, *Text4;
    QRadioButton *Option9, *Option8, *Option7, *Option6, *Option4, *Option5, *Option1, *Option2, *Option3;
    QCheckBox *Check1, *Check5;
    QPushButton *OKButton, *Command1, *Command2, *CancelButton;

    // The boxes read; a missing, unreadable or reversed date is refused.
    registers::DispatchOptions options() const;

public slots:
    void Form_Load();
    void OKButton_Click();      // View
    void Command1_Click();      // Export
    void Command2_Click();      // Dos Print
    void CancelButton_Click();  // Exit

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Session& session_;
};

QWidget* openDispatch(Session& session, QWidget* parent);

}  // namespace tamvex
