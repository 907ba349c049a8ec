// "Stock Reconsile" (FRMSTOCKRECO, menu st_rec): the stock balances per scrip as on a date
// or per stock date and settlement; double-clicking a scrip code opens "Scrip-Stock Wise
// Value" (FRMSCRIPSTOCK), that scrip's balances per stock date and settlement.
#pragma once

#include <QDialog>
#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

inline constexpr const char* kStockReconciliationMenu = "st_rec";

class FRMSTOCKRECO : public QWidget {
    Q_OBJECT
public:
    explicit FRMSTOCKRECO(Session& session, QWidget* parent = nullptr);

    QRadioButton *Option1, *Option2;
    QCheckBox* Check1;
    QLineEdit* Text1;
    QPushButton *Command1, *Command2;
    ReportGrid *Grid1, *GRID2;

    QString Scrip;  // the scrip picked in Grid1
    QString sdate;  // Text1 when it was picked

    void showscrip();
    void showsettno();

public slots:
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();                // Show
    void Command2_Click();                // Exit
    void Grid1_Click(int row, int col);   // col 1: the scrip's detail

private:
    Session& session_;
};

class FRMSCRIPSTOCK : public QDialog {
    Q_OBJECT
public:
    FRMSCRIPSTOCK(Session& session, const QString& date, const QString& scrip, bool ignoreZero, QWidget* parent = nullptr);

    QLabel *sdate, *scripcd;
    QPushButton* Command1;
    ReportGrid* Grid1;

    QString sh_code, settno;  // set by a drill on a settlement

    void scripstock();

public slots:
    void Command1_Click();
    void Grid1_Click(int row, int col);  // col 4: records the settlement

private:
    Session& session_;
    bool ignoreZero_;
};

QWidget* openStockReconciliation(Session& session, QWidget* parent);

}  // namespace tamvex
