// "VALLAN Report" (VALLAN): the settlement debit and credit views of an exchange and a date
// or settlement in a grid ending with a totals row, and their export to VALLAN.xls.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"

namespace tamvex {

class VALLAN : public QWidget {
    Q_OBJECT
public:
    explicit VALLAN(Session& session, QWidget* parent = nullptr);

    void VALLAN_total();      // totals of columns 3 and 4
    void VALLAN_total_dtl();  // totals of columns 4 and 5

public slots:
    void Combo2_Click();
    void Option_Click();
    void Text1_LostFocus();
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    struct Boxes {
        QString exchange, text;
        int view = 0;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;
    void appendTotals(int debitCol, int creditCol);

    Session& session_;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label5 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<Boxes> shown_;
};

namespace qze::vallan {
inline constexpr const char* kVallanMenu = "val_rep";
QWidget* openVallan(Session& session, QWidget* parent);
}  // namespace qze::vallan

}  // namespace tamvex
