// "vou" (BalRep_Mst, menu "BAL Master" of the balance reporting screen): the charge master
// EN_BALMST, the segment percentages EN_BAL_RATIO and the clients' own percentages
// EN_BAL_RATIO_CL. The saves are in BalanceMasters.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::balance {

class BalanceMasterScreen : public QWidget {
    Q_OBJECT
public:
    BalanceMasterScreen(Session& session, const QString& menuKey, QWidget* parent = nullptr);

public slots:
    void SHOWDATA();
    void showdata_1();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Command1_Click();
    void Command6_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool mayChange();
    Session& session_;
    QString menuKey_;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command2 = nullptr;
    EditGrid* Grid1 = nullptr;
    EditGrid* F1 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command6 = nullptr;
    EditGrid* G1 = nullptr;
    QPushButton* Command5 = nullptr;
    EditGrid* G2 = nullptr;
    QPushButton* Command4 = nullptr;
};

// Opens the masters (modeless); nullptr without the right to view.
QWidget* openBalanceMasters(Session& session, const QString& menuKey, QWidget* parent);

}  // namespace tamvex::balance
