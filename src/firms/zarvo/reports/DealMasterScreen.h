// "Deal Master" (dEAL): the trading-member names per exchange, listed, saved (F9) and deleted (F2).
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

extern const char* const kDealMenu;  // "dtmmaster"

class dEAL : public QWidget {
    Q_OBJECT
public:
    explicit dEAL(Session& session, QWidget* parent = nullptr);

    void GETDATA();   // the name of the code and exchange in the boxes
    void REF();       // empties the name box
    void GETDATA1();  // fills the list

public slots:
    void Text1_LostFocus();
    void fp1_Click(int row, int col);
    void Command1_Click();  // Save (F9)
    void Command3_Click();  // Delete (F2)
    void Command2_Click();  // Exit(Esc)

private:
    Session& session_;
    QComboBox* Combo1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QTableWidget* fp1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
};

QWidget* openDeal(Session& session, QWidget* parent);

}  // namespace tamvex
