// "Penalty Master" (Penalty_Master): the yearly penalty rate per client code, opened from the
// menu "Penalty Master" of the penalty screen; rights go by "peak_pen".
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::peak {

class Penalty_Master : public QWidget {
    Q_OBJECT
public:
    explicit Penalty_Master(Session& session, QWidget* parent = nullptr);
    void SHOWDATA();
    void showdata_1();

public slots:
    void Command5_Click();  // Save
    void Command6_Click();  // client lookup
    void Command1_Click();  // Exit

private:
    void Form_Load();
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command1 = nullptr;
    QTableWidget* Grid1 = nullptr;
};

QWidget* openPenaltyMaster(Session& session, QWidget* parent);

}  // namespace tamvex::peak
