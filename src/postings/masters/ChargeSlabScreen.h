// "Pledge/TXN Master" (Pledge_TxnMst, menu pledge_txnmst): the charge slabs of a branch code,
// one date-ranged set at a time. The work is in ChargeSlabs.
#pragma once

#include <QWidget>
#include <map>

#include "core/screen/ScreenTypes.h"
#include "platform/db/RowLocator.h"

namespace tamvex {

namespace masters {

class Pledge_TxnMst : public QWidget {
    Q_OBJECT
public:
    explicit Pledge_TxnMst(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text3, *Text9, *Text8;
    QComboBox* Combo5;
    EditGrid* FP;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command7;

    // The delete mark in the row header ("X" or empty).
    QString rowMark(int row) const;

public slots:
    void REF();
    void SHOWSLABDATA(const QString& code);
    void SaveData(const QString& code);
    void Text1_LostFocus();
    void Combo5_GotFocus();
    void Combo5_LostFocus();
    void Command1_Click();  // Branch Help
    void Command2_Click();  // Save/Update
    void Command3_Click();  // Delete
    void Command4_Click();  // Refresh
    void Command5_Click();  // Exit
    void Command7_Click();  // New Slab

private:
    void Form_Load();
    void rangeList();
    void setRowMark(int row, const QString& mark);
    void blankRows(int from);
    QString code() const;

    Session& session_;
    std::map<QString, LocatedRow> stored_;  // the rows of the set shown, by locator
};

QWidget* openPledgeTxnMst(Session& session, QWidget* parent);

}  // namespace masters
}  // namespace tamvex
