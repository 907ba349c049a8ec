// "Turnover Report(Over 1 Lakh)": the clients whose sale or purchase turnover reaches one
// lakh, in the grid (Show), as a report (View), as "report.txt" (Export) and printed (Dos Print).
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "registers/turnover/TurnoverOneLakh.h"

namespace tamvex {

extern const char* const kTurnoverMenu;  // "itax"

class TurnOver_1LFrm : public QDialog {
    Q_OBJECT
public:
    explicit TurnOver_1LFrm(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text2, *Text3;
    QComboBox *Combo1, *Combo2;
    QCheckBox *Check1, *Check2;
    QPushButton *Command5, *Command1, *Command2, *Command3, *Command4;
    ReportGrid* Grid1;

    registers::TurnoverOptions options() const;

public slots:
    void Form_Load();
    void Combo1_Click();
    void Command5_Click();  // Show
    void Command1_Click();  // View
    void Command2_Click();  // Dos Print
    void Command3_Click();  // Export
    void Command4_Click();  // Exit

private:
    void gridHeadings();
    Session& session_;
};

QWidget* openTurnOver1LFrm(Session& session, QWidget* parent);

}  // namespace tamvex
