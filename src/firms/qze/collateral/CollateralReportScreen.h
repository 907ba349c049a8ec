// "COLL REP" (COLL_REP): the collateral of the branch accounts' linked margin accounts on a
// date, rebuilt into COL_BAL and COL_SEC at every Show; the branch view ("Capital") with its
// drill-down into the FD entries and holdings behind a cell, the margin view, the export.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "firms/qze/collateral/CollateralReport.h"

namespace tamvex {

class Result;

class COLL_REP : public QWidget {
    Q_OBJECT
public:
    explicit COLL_REP(Session& session, QWidget* parent = nullptr);

    void Margin();
    void ShowMyGrid_MARGIN(Result& rs, ReportGrid& grid);
    void ShowMyGrid(Result& rs, ReportGrid& grid);  // the branch-view layout

public slots:
    void Text1_LostFocus();
    void Combo1_Click();
    void Command1_Click();  // F3
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)
    void Grid2_ButtonClick(int row, int col);

private:
    struct Shown {
        qze::collateral::ReportOptions options;
        bool branchView = false;
    };
    qze::collateral::ReportOptions boxes() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QPushButton *Command1 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid2 = nullptr;
    std::optional<Shown> shown_;
};

namespace qze::collateral {
inline constexpr const char* kCollateralMenu = "col_r";
QWidget* openCollRep(Session& session, QWidget* parent);
}  // namespace qze::collateral

}  // namespace tamvex
