// "Trial Fund" (Margin_Fund, menu mrg_find): the branch trial net in a grid, its CSV export, the
// bank debit file and the bank's response import; "Trial Report" (Trial_QZC, menu tr_rep): the
// branches in net credit, exported as Trial.xlsx. The work is in TrialNet.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "firms/qze/trial/TrialNet.h"

namespace tamvex {
class Result;
}

namespace tamvex::qze::trial {

class Margin_Fund : public QWidget {
    Q_OBJECT
public:
    explicit Margin_Fund(Session& session, QWidget* parent = nullptr);

    // The query of the boxes as they are.
    TrialQuery Trial_New() const;
    // Fills the grid from the recordset (FillGridFromRecordset's steps).
    static void ShowMyGrid(Result& rs, ReportGrid& grid);

public slots:
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command3_Click();  // Export(F7)
    void Command4_Click();  // Exit(Esc)
    void Command2_Click();  // file picker
    void Command1_Click();  // Import(F9)

private:
    void Form_Load();
    TrialOptions options() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QCheckBox *Check2 = nullptr, *Check1 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command1 = nullptr;
    QToolButton* Command2 = nullptr;
    ReportGrid* Grid2 = nullptr;
    kit::ShownChoices<TrialOptions> shown_;
};

class Trial_QZC : public QWidget {
    Q_OBJECT
public:
    explicit Trial_QZC(Session& session, QWidget* parent = nullptr);
    void SHOWDATA();

public slots:
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    Session& session_;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<QString> shown_;
};

QWidget* openTrialFund(Session& session, QWidget* parent);
QWidget* openTrialReport(Session& session, QWidget* parent);

}  // namespace tamvex::qze::trial
