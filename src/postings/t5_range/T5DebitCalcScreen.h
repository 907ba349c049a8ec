// "T5 Debit Calc" (T5_debitcalc): the ten latest NG pay-in dates up to a typed date, the T5
// debits of each date computed and stored, and the ageing grid of the stored debits with its
// Excel export.
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class T5_debitcalc : public QWidget {
    Q_OBJECT
public:
    explicit T5_debitcalc(Session& session, QWidget* parent = nullptr);

    void SETTNO_FP();  // fills the date list from the date box
    // The date box as a run reads it, the list made anew when the box changed since.
    void readPayinDate();
    void show_new();   // fills the ageing grid

public slots:
    void Text1_LostFocus();
    void Command2_Click();  // Calculation
    void Command1_Click();  // Export
    void Command5_Click();  // Exit(Esc)

private:
    struct Boxes {
        QStringList dates;
        QString client, excluded;
        bool clearBalance = false;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton *Command2 = nullptr, *Command1 = nullptr, *Command5 = nullptr;
    EditGrid* FP = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<Boxes> shown_;  // what the grid shows
    QString datesFor_;            // the date box's text the list was made for
};

extern const char* const kT5DebitCalcMenu;  // "t5_debit_calc"
QWidget* openT5DebitCalc(Session& session, QWidget* parent);

}  // namespace tamvex
