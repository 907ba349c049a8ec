// The screen "Stock Report" (TM_STOCK), modeless: the collateral stock valuation of the
// trading-member clients (normal or exchange layout) or of every other client, narrowed by
// approval, illiquidity and segment, exported to an Excel or CSV file in the program folder.
#pragma once

#include <optional>

#include "core/screen/ReportScreen.h"
#include "core/screen/ScreenTypes.h"
#include "stock/tm_stock/TmStockReport.h"

namespace tamvex {

inline constexpr const char* kTmStockMenu = "tm_stock";

class TM_STOCK : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit TM_STOCK(Session& session, QWidget* parent = nullptr);

    // The boxes and choices as they stand.
    stock::TmStockView boxes() const;
    // The date boxes as a run reads them: the As On Date needed, the others dates when given.
    void readDates() const;

public slots:
    void Text1_LostFocus();  // date check, then the boxes the As On date fills
    void Command3_Click();   // View
    void Command6_Click();   // xls
    void Command8_Click();   // csv
    void showdata_client_SAVE();  // the margin shortage listing of the As On date (no control runs it)

private:
    void fillDates();  // the boxes the As On date fills
    void showdata_Save();
    void grid();  // the margin shortage listing's headings
    void exportGrid(bool csv);

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text9;
    QComboBox* Combo6;
    QComboBox* Combo1;
    QComboBox* Combo4;
    QComboBox* Combo3;
    QComboBox* Combo5;
    QCheckBox* Check1;
    QPushButton* Command3;
    QPushButton* Command6;
    QPushButton* Command8;
    QPushButton* Command4;
    ReportGrid* Grid3;
    std::optional<stock::TmStockView> shown_;  // what the grid shows
};

QWidget* openTmStock(Session& session, QWidget* parent);

}  // namespace tamvex
