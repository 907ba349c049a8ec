// "Brokerage Calculation" (BrokCal_PHY, menu br_phy): reprices the unposted institutional
// delivery trades of a settlement, or of each settlement of a station starting on a date,
// from the slab masters and rebuilds the settlement's trade summary. The work is in
// BrokerageRun.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "turnover/brokerage/BrokerageRun.h"
#include "turnover/brokerage/BrokerageSetup.h"

namespace tamvex::brokerage {

inline constexpr const char* kBrokerageMenu = "br_phy";

class BrokCal_PHY : public QWidget {
    Q_OBJECT
public:
    explicit BrokCal_PHY(Session& session, QWidget* parent = nullptr);

    // The boxes as a run.
    BrokerageRunOptions options() const;
    QString tradeTable() const { return tradeTable_; }

public slots:
    void Combo4_Click();
    void Combo1_Click();
    void Combo1_LostFocus();
    void Combo2_Click();
    void Text8_LostFocus();
    void Command3_Click();  // Proceed(F9)
    void Command4_Click();  // Client Help
    void Command5_Click();  // Scrip Help
    void Command2_Click();  // Exit(Esc)
    void Command1_Click();  // the hidden "Same Day" client list

private:
    void Form_Load();
    void showDuplicates(const QStringList& codes);
    void showSettlement(const SettlementOptions& s);

    Session& session_;
    QComboBox *Combo4 = nullptr, *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QLineEdit *Text7 = nullptr, *Text8 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text5 = nullptr, *Text6 = nullptr, *Text9 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QDateEdit *DTP1 = nullptr, *DTP2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QToolButton *Command4 = nullptr, *Command5 = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command2 = nullptr;
    QLabel* Label20 = nullptr;
    QTableWidget* fp = nullptr;
    QString tradeTable_ = QLatin1String(kTradeBook);
    BrokerageParameters parameters_;
};

QWidget* openBrokerageCalculation(Session& session, QWidget* parent);

}  // namespace tamvex::brokerage
