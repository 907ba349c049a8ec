// "Holding" (Holding_Diff, menu hold_dif): per client code and scrip the beneficiary
// holding against the client ledger as on a date, in the grid; "Export" writes the grid as
// "Holding_Record.xlsx" in the program folder.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "stock/holding_difference/HoldingDifference.h"

namespace tamvex {

inline constexpr const char* kHoldingDifferenceMenu = "hold_dif";

class Holding_Diff : public QWidget {
    Q_OBJECT
public:
    explicit Holding_Diff(Session& session, QWidget* parent = nullptr);

    QLineEdit* Text1;
    QCheckBox* Check1;
    QPushButton *Command1, *Command2, *Command5;
    ReportGrid* Grid1;

    stock::HoldingDifferenceOptions options() const;
    void ShowMyGrid(Result& rs, ReportGrid& grid);

public slots:
    void Command1_Click();  // Show
    void Command2_Click();  // Export
    void Command5_Click();  // Exit(Esc)

private:
    Session& session_;
    kit::ShownChoices<stock::HoldingDifferenceOptions> shown_;  // what the grid holds
};

QWidget* openHoldingDifference(Session& session, QWidget* parent);

}  // namespace tamvex
