// "CL Report" (Cl_Report) and its currency twin "CL REPORT CURR" (CL_REP_CURR): Calc, the four
// reports and their CSV files, the clearing file imports and the option-value margin posting.
// The work is in ClearingReport.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "exchange_files/clearing/ClearingReport.h"

namespace tamvex::clearing {

class ClearingScreen : public QWidget {
    Q_OBJECT
public:
    ClearingScreen(Session& session, Segment segment, QWidget* parent = nullptr);
    void showdata_bal();
    void OPTVAL_MgnPost();

public slots:
    void Command1_Click();  // Calc
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command5_Click();  // Import
    void Command7_Click();  // Posting
    void Command4_Click();  // Exit

private:
    void Form_Load();
    void Text1_LostFocus();
    void Text4_LostFocus();
    ReportOptions reportOptions() const;
    QString menu() const;
    Session& session_;
    Segment segment_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text4 = nullptr, *Text6 = nullptr, *Text7 = nullptr;
    QComboBox *Combo5 = nullptr, *Combo4 = nullptr, *Combo1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option4 = nullptr, *Option3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr, *Command3 = nullptr,
                *Command5 = nullptr, *Command7 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<ReportOptions> shown_;  // what the grid shows
};

QWidget* openClReport(Session& session, QWidget* parent);
QWidget* openClRepCurr(Session& session, QWidget* parent);

}  // namespace tamvex::clearing
