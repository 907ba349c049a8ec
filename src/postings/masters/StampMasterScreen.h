// "STAMP MASTER" (S_MASTER, menu s_master): the stamp-duty slabs, one date-ranged set at a
// time. The work is in StampMaster.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace masters {

class S_MASTER : public QWidget {
    Q_OBJECT
public:
    explicit S_MASTER(Session& session, QWidget* parent = nullptr);

    QComboBox* Combo5;
    QLineEdit *Text9, *Text8;
    EditGrid* Grid1;
    QPushButton *Command1, *Command2, *Command3, *Command7;

public slots:
    void SHOWDATA();
    bool Validate();
    void Combo5_GotFocus();
    void Combo5_LostFocus();
    void Command1_Click();  // Save(F9)
    void Command2_Click();  // Refresh(F2)
    void Command3_Click();  // Exit(Esc)
    void Command7_Click();  // New Slab

private:
    void Form_Load();
    void rangeList();

    Session& session_;
};

QWidget* openSMaster(Session& session, QWidget* parent);

}  // namespace masters
}  // namespace tamvex
