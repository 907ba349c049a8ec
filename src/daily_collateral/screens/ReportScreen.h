// The daily collateral report screens: "Report" of the 51-field layout (Report_daily, menu
// "Daily Reporting"), "Report" of the 65-field layout (Report_daily_N, menu "Daily
// Reporting(65)") and "Report New" (Report_daily_2024, from the 65-field screen's "CC01").
// One class; the layout decides which boxes the screen has.
#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenTypes.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/screens/ReportDisplay.h"

namespace tamvex::daily {

inline constexpr const char* kDailyReportMenu = "daily_rep";  // Report_daily
inline constexpr const char* kDailyReport65Menu = "dal_rep";  // Report_daily_N and Report New

class DailyReportScreen : public QWidget {
    Q_OBJECT
public:
    DailyReportScreen(Session& session, ReportScreen screen, QWidget* parent = nullptr);
    ~DailyReportScreen() override;

    ReportScreen screen() const { return screen_; }
    QString menuKey() const;

    // Form-level values.
    QString mTmPan;
    QString mProClient;
    BalanceTable mBalanceTable = BalanceTable::DrcrcodeReal;
    ValuePct mValuePctExpr = ValuePct::Ordinary;
    QDate mSettDate;
    QDate mRateDate;
    // The steps Calc runs; empty: the program's own (tests give stand-ins).
    std::function<ChainSteps()> chainSteps;

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Combo1_LostFocus();
    void Command2_Click();  // Calc
    void Command4_Click();  // Exit(Esc)
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command1_Click();  // browse: approved securities
    void Command3_Click();  // Import: approved securities
    void Command9_Click();  // Update Blank Scrip
    void Command8_Click();  // browse: option MTM
    void Command7_Click();  // Import: option MTM
    void Check4_Click();
    void CC01_SEG_Click();
    void GridHeader();
    void SHORTAGE_REP();
    void VARIABLE_REP();
    void VARIABLE_REP_DT();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the grid shows, with the boxes it was shown for; Export writes only that.
    struct Shown {
        QString text1, text2, text4;
        bool check2 = false, check3 = false, check4 = false, check5 = false;
        bool operator==(const Shown&) const = default;
    };
    void buildControls();
    void Form_Load();
    Shown boxesNow() const;
    ShowRequest showRequest() const;
    CalcInputs calcInputs(const QDate& from, const QDate& to) const;
    // Runs Calc for the inputs; false after Calc said why it cannot run. The form-level
    // values take the run's choices when it ran for the Date of the boxes.
    bool calc(const CalcInputs& in, bool ofTheBoxes = true);
    // The Date and the To date as a run reads them: both dates, the To not before the Date.
    kit::DateRange reportPeriod() const;
    // The final rows of every day from the Date to the To date, or a refusal naming the days
    // missing; with the right to calculate, Calc builds them first when the user agrees.
    void requireReportDays();
    void showView(int view);
    void fitColumns();
    QDate boxDate(const QLineEdit* box) const;
    bool ticked(const QCheckBox* box) const;

    Session& session_;
    const ReportScreen screen_;
    std::optional<Shown> shown_;
    QPointer<QWidget> reportNew_;

    QMenuBar* menu_ = nullptr;
    QAction* det_cal = nullptr;
    QAction* mst = nullptr;
    QAction* CC01_SEG = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo5 = nullptr;
    QComboBox* Combo4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command9 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command7 = nullptr;
    QLineEdit* Text6 = nullptr;
};

// The screens for their menu entries; nullptr (after telling the user) without the right
// to view. Report New is opened by the 65-field screen's "CC01".
QWidget* openReportDaily(Session& session, QWidget* parent);
QWidget* openReportDailyN(Session& session, QWidget* parent);
QWidget* openReportNew(Session& session, QWidget* parent);

}  // namespace tamvex::daily
