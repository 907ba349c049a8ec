// The supervision report screen "Vevevedd SuperVision Report": the As On Date and margin
// dates, the options, the trial grid (Grid1) and the statement grid (Grid3); it calculates,
// saves and shows a date's trial lines, builds the statement, drills into its rows and
// writes the exchanges' upload files.
#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>

#include "core/screen/ReportScreen.h"
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "supervision/report/statement/SupervisionSettings.h"
#include "supervision/report/statement/TrialLines.h"
#include "supervision/report/statement/UploadFiles.h"

namespace tamvex {

class Group_detail;

using supv::kSupervisionReportMenu;

class FRmTrialNet : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit FRmTrialNet(Session& session, QWidget* parent = nullptr);
    ~FRmTrialNet() override;

    // What the calculation reads of the boxes now.
    supv::CalcRequest request() const;
    // The screen option state loaded when the screen opened.
    const supv::SupervisionSettings& settings() const { return settings_; }
    bool beforeJune2020() const { return beforeJune2020_; }
    // The date whose lines the trial grid holds (invalid before a calculation or show).
    QDate linesDate() const { return linesDate_; }
    // The lines of the trial grid, in grid order.
    std::vector<supv::TrialRow> gridLines() const;
    const supv::ShownStatement& shownStatement() const { return shown_; }
    Group_detail* groupDetail() const;

    // Asks the range run to stop after the day in progress ("Stop").
    void stopRange();

public slots:
    void Text1_LostFocus();
    void Command5_Click();  // Calc Data
    void Command1_Click();  // Save Calc Data
    void Command2_Click();  // Show Save Data
    void Command3_Click();  // Calc && Save Data
    void Command6_Click();  // Export For Upload
    void Command8_Click();  // E&xport (the trial grid)
    void enhso_Click();
    void bnkgrp_Click();
    // The user's pick of a statement row.
    void Grid3_Pick(int row);

private:
    void Form_Load();
    void layOutTrialGrid(const QString& title, int amountWidth);
    void fillTrialGrid(const std::vector<supv::TrialRow>& lines);
    void showdata_Grid3(const QDate& date);
    void fillStatementGrid(const QDate& date, const supv::StatementItems& items);
    void applyMarginDates(const QDate& asOn);
    bool calcDay(const supv::CalcRequest& request);  // false when every line is 0

    supv::SupervisionSettings settings_;
    bool beforeJune2020_ = false;
    QDate linesDate_;
    supv::ShownStatement shown_;
    QPointer<Group_detail> detail_;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check19 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* lblProgress = nullptr;
    ReportGrid* Grid1 = nullptr;
    ReportGrid* Grid3 = nullptr;
    QAction* enhso = nullptr;
    QAction* bnkgrp = nullptr;
};

// The screen for the menu entry; nullptr (after telling the user) without the right to view.
QWidget* openSupervisionReport(Session& session, QWidget* parent);

}  // namespace tamvex
