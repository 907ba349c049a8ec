// "Excel Format" (Exl_Frmt): a day's trades or positions of a segment as a CSV file, and
// "Trade File" (TRADE_VANDU): a day's counted F&O trades of a client as a CSV file.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "statements/trades/TradeLists.h"

namespace tamvex::statements::trades {

class Exl_Frmt : public QWidget {
    Q_OBJECT
public:
    explicit Exl_Frmt(Session& session, QWidget* parent = nullptr);

    TradeList selected() const;

public slots:
    void Text1_LostFocus();
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text4 = nullptr, *Text2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QRadioButton* Option[6] = {};
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

class TRADE_VANDU : public QWidget {
    Q_OBJECT
public:
    explicit TRADE_VANDU(Session& session, QWidget* parent = nullptr);

public slots:
    void Text2_LostFocus();
    void Command1_Click();  // client lookup
    void SHOWDATA();        // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openExlFrmt(Session& session, QWidget* parent);
QWidget* openTradeVandu(Session& session, QWidget* parent);

}  // namespace tamvex::statements::trades
