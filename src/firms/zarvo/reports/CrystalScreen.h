// "Crystall Weekly" (Crystal_weekly): the bills of a range beside the clients' segment ledger
// balances, with its Excel export; its frame "FILE" loads the MCX detail file.
#pragma once

#include <QDate>
#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

extern const char* const kCrystalMenu;  // "week_cryst"

class Crystal_weekly : public QWidget {
    Q_OBJECT
public:
    explicit Crystal_weekly(Session& session, QWidget* parent = nullptr);

    void SHOWDATA();

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)
    void Command1_Click();  // FILE: browse
    void Command3_Click();  // FILE: Import

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
    // What the grid shows.
    bool shown_ = false;
    QString shownTo_;
};

QWidget* openCrystalWeekly(Session& session, QWidget* parent);

}  // namespace tamvex
