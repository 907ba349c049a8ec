// "Vou Reverse Entry" (Vou_Reverse): the ledger rows of one posted voucher, picked by its date
// and number (Enter in the number loads it), corrected and saved when they still balance.
#pragma once

#include <QWidget>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "postings/voucher_correction/VoucherCorrection.h"

namespace tamvex {

class Vou_Reverse : public QWidget {
    Q_OBJECT
public:
    explicit Vou_Reverse(Session& session, QWidget* parent = nullptr);

public slots:
    void SHOWDATA();        // loads the voucher the two fields name
    void totaldrcr();       // the debit and credit totals of the grid
    void Command4_Click();  // Save(F9)
    void Command2_Click();  // Exit(Esc)
    void Text1_LostFocus();

private:
    std::vector<voucher::VoucherEdit> lines() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text2 = nullptr, *Text4 = nullptr;
    QPushButton *Command4 = nullptr, *Command2 = nullptr;
    EditGrid* Grid1 = nullptr;
    std::vector<voucher::VoucherRow> loaded_;  // grid row r shows loaded_[r - 1]
};

extern const char* const kVouReverseMenu;  // "vou_reverse"
QWidget* openVouReverse(Session& session, QWidget* parent);

}  // namespace tamvex
