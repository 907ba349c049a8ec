// "Deposit File" (Deposit_zrv): the deposit and position files of a date, their CSV export,
// mail run and deposit workbook, and the securities and exchange position imports; its menu
// "Mail Master" opens "DEP MASTER" (TM_ZRV), the recipients of the mail run.
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "firms/zarvo/deposit/DepositFiles.h"

namespace tamvex {

class Deposit_zrv : public QWidget {
    Q_OBJECT
public:
    explicit Deposit_zrv(Session& session, QWidget* parent = nullptr);

public slots:
    void Text1_LostFocus();
    void Command1_Click();  // Show
    void Command4_Click();  // Export
    void Command3_Click();  // Email
    void Command5_Click();  // Exit(Esc)
    void Command6_Click();  // securities file Import
    void Command8_Click();  // exchange position Import
    void Exportxlxs();      // the deposit workbook
    void mail_mst_Click();  // menu "Mail Master"

private:
    struct Boxes {
        QString date, next, exch, branch, codes, branchCodes;
        bool position = false, stock50 = false;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;
    // The boxes as the services take them; false (said why) when a date cannot be read.
    bool options(const Boxes& b, zarvo::deposit::DepositOptions& o);
    void showDeposit(const std::vector<zarvo::deposit::DepositRow>& rows);
    void showPositions(const std::vector<QStringList>& rows);
    bool exportRefused(bool needDeposit);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text6 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text5 = nullptr, *Text7 = nullptr,
              *Text8 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Picture1 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<Boxes> shown_;
    std::vector<zarvo::deposit::DepositRow> depositShown_;
    std::vector<QStringList> positionsShown_;
};

class TM_ZRV : public QWidget {
    Q_OBJECT
public:
    explicit TM_ZRV(Session& session, QWidget* parent = nullptr);

    void showdata_1();

public slots:
    void Command1_Click();  // client lookup
    void Command2_Click();  // Save
    void Command4_Click();  // Exit(Esc)

private:
    void fillList();

    Session& session_;
    QComboBox* Combo1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openDepositZrv(Session& session, QWidget* parent);
QWidget* openTmZrv(Session& session, QWidget* parent);

}  // namespace tamvex
