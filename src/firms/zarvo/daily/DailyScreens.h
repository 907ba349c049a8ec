// "Daily Activity" (Daily_Activity): the commodity clients' daily activity statements of a
// range, written ("Export") or written and mailed ("E-Mail"). "Nav Export" (Nav_exp): the NAV
// files of a range, and the trading members' deposit import in its "TM Deposit" frame.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "firms/zarvo/daily/DailyActivity.h"

namespace tamvex {

class Daily_Activity : public QWidget {
    Q_OBJECT
public:
    explicit Daily_Activity(Session& session, QWidget* parent = nullptr);
    const zarvo::daily::StatementState& state() const { return state_; }

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Command6_Click();  // F3: client list
    void Command1_Click();  // Export
    void Command3_Click();  // E-Mail
    void Command2_Click();  // Exit

private:
    zarvo::daily::StatementRange range() const;
    zarvo::daily::StatementState runState() const;

    Session& session_;
    zarvo::daily::StatementState state_;
    QComboBox *Combo1 = nullptr, *Combo5 = nullptr, *Combo4 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QPushButton *Command6 = nullptr, *Command1 = nullptr, *Command3 = nullptr, *Command2 = nullptr;
};

class Nav_exp : public QWidget {
    Q_OBJECT
public:
    explicit Nav_exp(Session& session, QWidget* parent = nullptr);

public slots:
    void Command3_Click();  // Export
    void Command4_Click();  // Exit
    void Command1_Click();  // the deposit file dialog
    void Command2_Click();  // Import
    void Text4_LostFocus();
    void SHOWDATA();

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr;
    QLineEdit *Text4 = nullptr, *Text6 = nullptr, *Text5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openDailyActivity(Session& session, QWidget* parent);
QWidget* openNavExport(Session& session, QWidget* parent);

}  // namespace tamvex
