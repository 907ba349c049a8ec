// The screen "Turnover Brokerage Report Combined" (comb_rep): turnover and brokerage of the
// cash, F&O and currency segments over a range of trade dates, in one of three reports,
// shown in the grid and exported as the grid shows it.
#pragma once

#include <map>
#include <optional>

#include "core/screen/ReportScreen.h"
#include "core/screen/ScreenTypes.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex {

inline constexpr const char* kCombineReportMenu = "comb_rep";

class FrmTurnoverBrokCombined : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit FrmTurnoverBrokCombined(Session& session, QWidget* parent = nullptr);

    turnover::TurnoverOptions options() const;
    // The two dates as a run reads them (unreadable or reversed: refused).
    void readPeriod();

    QLineEdit *txtFromDate, *txtToDate;
    QComboBox *CmdReportType, *CmbTurnoverType, *CmbSegmentType, *CmbFormat;
    QCheckBox *ChkAllExchange, *Check2, *Check16, *Check1;
    QGroupBox* Frame1;
    QRadioButton *Option1, *Option2;
    QLineEdit *Text2, *Text3, *Text6, *Text1;
    QPushButton *Command5, *Command8, *Command4, *Command1, *Command2, *Command3;
    ReportGrid* Grid1;

public slots:
    void Form_Load();
    void INIT_DB();
    void setHeader();
    void Check2_Click();
    void Command1_Click();  // View
    void Command2_Click();  // Export
    void Command3_Click();  // Exit
    void Command4_Click() override;  // RM lookup
    void Command5_Click();  // client lookup
    void Command8_Click();  // branch lookup
    void Text3_LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Esc: Exit

private:
    std::map<QString, turnover::SeparateDatabase> databases_;
    std::optional<turnover::TurnoverOptions> shown_;  // what the grid shows
    int shownLabels_ = 1;                             // its leading label columns
};

QWidget* openTurnoverBrokCombined(Session& session, QWidget* parent);

}  // namespace tamvex
