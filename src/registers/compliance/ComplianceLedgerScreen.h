// "Compliance Ledger": the PCR figures per client and day in the grid (Show, short days
// coloured), as a report (View), as "report.txt" or "report.pdf" (Export) and printed
// (Dos Print).
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "registers/compliance/ComplianceLedger.h"

namespace tamvex {

extern const char* const kComplianceLedgerMenu;  // "M_COM"

class Compliance_Ledger : public QDialog {
    Q_OBJECT
public:
    explicit Compliance_Ledger(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text2, *Text3;
    QCheckBox *Check2, *Check1;
    ReportGrid* Grid1;
    QPushButton *Command1, *Command3, *Command4, *Command5, *Command2;

    registers::ComplianceOptions options() const;

public slots:
    void Form_Load();
    void Command1_Click();  // Show
    void Command3_Click();  // View
    void Command4_Click();  // Dos Print
    void Command5_Click();  // Export
    void Command2_Click();  // Exit

private:
    void gridLayout(int dataRows);
    Session& session_;
};

QWidget* openComplianceLedger(Session& session, QWidget* parent);

}  // namespace tamvex
