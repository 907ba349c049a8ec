// "Stock Report" (STOCK_Rep, menu "Stock Report New"): the pledged-stock snapshot of every day
// of a range and its report, or the NSDL/CDSL listing of the members' own pledges; export.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class STOCK_Rep : public QWidget {
    Q_OBJECT
public:
    explicit STOCK_Rep(Session& session, QWidget* parent = nullptr);

public slots:
    void Form_Load();
    void ratedata();
    void Text1_LostFocus();
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit

private:
    // The dates as a run reads them (kit::readRange, or the first date alone).
    void readPeriod();

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QPushButton *Command2 = nullptr, *Command4 = nullptr, *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<QString> shownFrom_;
};

namespace zarvo::stock {
extern const char* const kStockRepMenu;  // "st_rep"
QWidget* openStockRep(Session& session, QWidget* parent);
}  // namespace zarvo::stock

}  // namespace tamvex
