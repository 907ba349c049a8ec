// The PMLA screen: the F&O contract file import and the two anti-money-laundering lists.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::statements::pmla {

class PMLA : public QWidget {
    Q_OBJECT
public:
    explicit PMLA(Session& session, QWidget* parent = nullptr);

public slots:
    void Command1_Click();  // file picker
    void Command2_Click();  // Show
    void Command3_Click();  // Import
    void Command4_Click();  // Exit
    void Command6_Click();  // Export

private:
    void Form_Load();
    Session& session_;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QString shownFrom_;  // the from-date of the list in the grid
};

extern const char* const kPmlaMenu;  // "pmla_report"
QWidget* openPmla(Session& session, QWidget* parent);

}  // namespace tamvex::statements::pmla
