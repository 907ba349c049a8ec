// "Branch Reco Report" (branch_reco1, menu br_reco), "Branch Reco2" (Branch_reco2, menu bra_Rec)
// and "Interest Report" (Interest_QZC, menu int_rep): the branch reconciliations and the
// interest base in a grid, each exported as a workbook. The work is in BranchReco.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "firms/qze/reco/BranchReco.h"

namespace tamvex::qze::reco {

class branch_reco1 : public QWidget {
    Q_OBJECT
public:
    explicit branch_reco1(Session& session, QWidget* parent = nullptr);
    void SHOWDATA();

public slots:
    void Command1_Click();  // F3
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    RecoOptions options() const;
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<RecoOptions> shown_;
};

class Branch_reco2 : public QWidget {
    Q_OBJECT
public:
    explicit Branch_reco2(Session& session, QWidget* parent = nullptr);
    void SHOWDATA();

public slots:
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    SegmentOptions options() const;
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<SegmentOptions> shown_;
};

class Interest_QZC : public QWidget {
    Q_OBJECT
public:
    explicit Interest_QZC(Session& session, QWidget* parent = nullptr);
    void showdata_p();

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)

private:
    InterestOptions options() const;
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<InterestOptions> shown_;
};

QWidget* openBranchReco(Session& session, QWidget* parent);
QWidget* openBranchReco2(Session& session, QWidget* parent);
QWidget* openInterestReport(Session& session, QWidget* parent);

}  // namespace tamvex::qze::reco
