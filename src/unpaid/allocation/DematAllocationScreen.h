// "Demat Allocation" (Demat_Allocation, menu unpaid_sell): a settlement's unpaid securities
// allocated to the clients with "Calculation-1", shown as "Unpaid Selling Qty" and exported
// to the program folder. The work is in DematAllocation.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"

namespace tamvex {

class Result;

namespace unpaid {

inline constexpr const char* kUnpaidSellMenu = "unpaid_sell";

class Demat_Allocation : public QWidget {
    Q_OBJECT
public:
    explicit Demat_Allocation(Session& session, QWidget* parent = nullptr);

    QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12, *Text13, *Text14;
    QLabel *Label10, *Label13, *Label14;
    QGroupBox* Frame1;  // "Dematlgr"
    QCheckBox *Check2, *Check3, *Check4, *Check5, *Check6, *Check7;  // release boxes
    QPushButton *Command6, *Command1, *Command8, *Command5;
    QPushButton* Command4;  // "Update Dematlgr", in Frame1
    QAction* imp_dm;        // menu "Demat Import"
    QLineEdit *Text5, *Text6;          // "Debit Col", "Add. Per"
    QCheckBox* Check1;                 // "New Ageing"
    QRadioButton *Option1, *Option2;   // frame "RMS": "Now", "Odin"
    QPushButton *Command2, *Command3;  // Calc-Final, Export RMS
    ReportGrid* Grid1;

    bool QuietRun = false;

    // Fills the grid from the rows, one column per field.
    void ShowMyGrid(Result& rs, ReportGrid& grid);
    // The same with whole numbers.
    void ShowMyGrid_N(Result& rs, ReportGrid& grid);

    // The reports that "Show" runs; errors reach the caller.
    void Cm_coll_rel();
    void Cm_coll_rel_exch();
    void CUSA_SETTNO();
    void CUSPA_SETTNO();

public slots:
    void SHOWDATA();
    void Command6_Click();  // Calculation-1
    void Command1_Click();  // Show
    void Command8_Click();  // Export(xls)
    void Command5_Click();  // Exit(Esc)
    void Command4_Click();  // Update Dematlgr
    void Command2_Click();  // Calc-Final
    void Command3_Click();  // Export RMS
    void Combo1_LostFocus();
    void Combo3_Click();
    void Text10_Change();

private:
    void Form_Load();
    QString shownState() const;

    Session& session_;
    QString accessCode_;
    QString rrqMember_, rrqTm_;  // firm codes of the release request
    kit::ShownChoices<QString> shown_;  // shownState() of the last Show
};

QWidget* openDematAllocation(Session& session, QWidget* parent);

}  // namespace unpaid
}  // namespace tamvex
