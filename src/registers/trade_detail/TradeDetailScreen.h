// "Trade Details" (Trade_Detail): trades of a settlement or a date range, shown in a grid and
// exported as TradeDetailReport.xlsx or TradeDetailReport.csv (from the grid or from the
// database). Opened modally from the transaction details screen; the work is in
// TradeDetailQuery and TradeDetailCsv.
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "registers/trade_detail/TradeDetailQuery.h"

namespace tamvex::registers {

class Trade_Detail : public QDialog {
    Q_OBJECT
public:
    explicit Trade_Detail(Session& session, QWidget* parent = nullptr);

    TradeDetailOptions options() const;

public slots:
    void Command1_Click();  // Show(F8)
    void Command2_Click();  // Exit(Esc)
    void Command3_Click();  // Export Excel
    void Command4_Click();  // Export CSV
    void Combo1_LostFocus();
    void Option1_Click();
    void Option2_Click();
    void Check1_Click();

private:
    void Form_Load();
    void ExportToCSV_New();
    void ExportQueryToCSV();
    // A Refusal unless the grid shows the boxes' choices.
    void requireShown() const;
    void fillGrid(const std::vector<TradeDetailLine>& lines);
    void emptyGrid(int dataRows);

    Session& session_;
    QComboBox *Combo2 = nullptr, *Combo1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    std::optional<TradeDetailOptions> shown_;
    bool checking_ = false;  // a lost-focus check is running
};

// Shows the screen modally over `parent`.
void showTradeDetail(Session& session, QWidget* parent);

}  // namespace tamvex::registers
