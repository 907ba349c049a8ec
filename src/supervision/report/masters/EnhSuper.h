// The screen "Collateral Deposit": the collateral lines of one date in an editable grid,
// saved as the date's whole set.
#pragma once

#include <QWidget>

#include "core/screen/ReportScreen.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

inline constexpr const char* kCollateralMenu = "coldet";

class Enh_Super : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit Enh_Super(Session& session, QWidget* parent = nullptr);

    void setDate(const QString& ddmmyyyy);
    // Fills the grid for the date in Text1. Errors reach the caller.
    void SHOWDATA();

public slots:
    void Command2_Click();  // Show
    void Command1_Click();  // Save

private:
    void Form_Load();
    void FP_Edited(int row, int col);

    bool commodity_ = false;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    EditGrid* FP = nullptr;
};

// The screen for the menu entry; nullptr (after telling the user) without the right to view.
QWidget* openCollateralDeposit(Session& session, QWidget* parent);

}  // namespace tamvex
