// "Trade Check List" (Trade_Chck, menu tr_check): the F&O or NSE currency trades of a date
// range in a grid, exported as Trade_Checklist_<from>-<to>.xlsx. The work is in TradeCheckList.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "registers/trade_check/TradeCheckList.h"

namespace tamvex::registers {

inline constexpr const char* kTradeCheckMenu = "tr_check";

class Trade_Chck : public QWidget {
    Q_OBJECT
public:
    explicit Trade_Chck(Session& session, QWidget* parent = nullptr);

    TradeCheckOptions options() const;

public slots:
    void Command1_Click();  // Show
    void Command2_Click();  // Export
    void Command5_Click();  // Exit(Esc)

private:
    void dateLostFocus(QLineEdit* box);

    Session& session_;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command5 = nullptr;
    kit::ShownChoices<TradeCheckOptions> shown_;
    bool checking_ = false;  // a lost-focus check is running
};

QWidget* openTradeCheckList(Session& session, QWidget* parent);

}  // namespace tamvex::registers
