// "Transaction Details" (TrxnReg1, menu TR_DET): trades above a value with the client's
// address and PAN, in a grid exported as <exchange>_<date>_<B|S|A>.xlsx; its menu
// "Transaction Detail (New)" opens the trade details screen. The work is in TransactionDetails.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "registers/transaction_details/TransactionDetails.h"

namespace tamvex::registers {

inline constexpr const char* kTransactionDetailsMenu = "TR_DET";

class TrxnReg1 : public QWidget {
    Q_OBJECT
public:
    explicit TrxnReg1(Session& session, QWidget* parent = nullptr);

    TransactionDetailOptions options() const;

public slots:
    void Command1_Click();  // Show(F8)
    void Command2_Click();  // Exit(Esc)
    void Command3_Click();  // Export(F7)
    void Combo1_Click();
    void m_tradedetail_Click();

private:
    void Form_Load();
    void dateLostFocus(QLineEdit* box);
    void Text4_LostFocus();
    void fillGrid(const std::vector<TransactionDetailLine>& lines);

    Session& session_;
    QComboBox* Combo1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text2 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command2 = nullptr;
    kit::ShownChoices<TransactionDetailOptions> shown_;
    bool checking_ = false;  // a lost-focus check is running
};

QWidget* openTransactionDetails(Session& session, QWidget* parent);

}  // namespace tamvex::registers
