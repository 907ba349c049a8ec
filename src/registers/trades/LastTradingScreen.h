// The screen "Last Trading Date" (last_trdate): the last trade date of each client in a
// range for one segment, and its export to "LAST_TRADING_<segment>".
#pragma once

#include "core/screen/ReportScreen.h"
#include "core/screen/ShownChoices.h"
#include "registers/trades/LastTradingDate.h"

class QComboBox;

namespace tamvex {

inline constexpr const char* kLastTradingMenu = "ls_trdt";

class last_trdate : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit last_trdate(Session& session, QWidget* parent = nullptr);

    registers::LastTradingOptions options() const;

public slots:
    void Text1_LostFocus();
    void Command1_Click();  // Show
    void Command2_Click();  // Export

private:
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QComboBox* Combo1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command5;
    ReportGrid* Grid1;
    kit::ShownChoices<registers::LastTradingOptions> shown_;
};

QWidget* openLastTrading(Session& session, QWidget* parent);

}  // namespace tamvex
