// The screen "Bank-FDR Grouping": the supervision group and per-exchange descriptions of the
// accounts of one chart-of-accounts group, and the list of grouped accounts.
#pragma once

#include <QWidget>

#include "core/screen/ReportScreen.h"
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "supervision/report/masters/BankGrouping.h"

namespace tamvex {

inline constexpr const char* kGroupingMenu = "ached";

class AcHead_Detail : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit AcHead_Detail(Session& session, QWidget* parent = nullptr);

    void SHOWDATA();   // left grid, Cap view
    void showdata1();  // right grid, Cap view
    void showdata2();  // left grid, Curr view
    void showdata3();  // right grid, Curr view

    // The left grid's rows as they stand.
    std::vector<supv::GroupingRow> leftRows() const;

public slots:
    void Option1_Click();
    void Option2_Click();
    void Combo3_Click();
    void Combo1_Click();
    void Command1_Click();  // Save

private:
    void Form_Load();
    void fillLists();
    void refreshLeft();
    void refreshRight();
    void fill(EditGrid* grid, const std::vector<supv::GroupingRow>& rows, bool descriptions);

    supv::GroupingView view_ = supv::GroupingView::Cap;
    std::vector<supv::GroupingRow> loaded_;
    QString loadedLevel1_;  // the Combo3 text the left grid was filled for

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo1 = nullptr;
    EditGrid* fp = nullptr;
    EditGrid* fp1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
};

QWidget* openAcHeadDetail(Session& session, QWidget* parent);

}  // namespace tamvex
