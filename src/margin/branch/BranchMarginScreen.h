// The branch margin report "margin_rep" (menu QZE, "MG02 Report"): per client and branch the
// margin of the margin date against the collateral, in a grid; Export writes the grid to
// MG02_REPORT.xlsx in the program folder.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Margin_Rep : public QWidget {
    Q_OBJECT
public:
    explicit Margin_Rep(Session& session, QWidget* parent = nullptr);
    ~Margin_Rep() override;

    void SHOWDATA();

public slots:
    void Text1_LostFocus();  // the two settlements follow the margin date
    void Command5_Click();   // Show
    void Command6_Click();   // Export
    void Command2_Click();   // Exit

private:
    void Form_Load();

    Session& session_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

extern const char* const kMarginRepMenu;  // "mgrep"
QWidget* openMarginRep(Session& session, QWidget* parent);

}  // namespace tamvex
