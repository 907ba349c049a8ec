// "HSN Voucher Report" (HSN_REPORT, Utilities > "HSN Voucher Report", key hsn_report): the
// HSN voucher register of a date range in GST-return columns under two heading rows, with a
// totals row, exported as SALE_VOUCHER_HSN.xlsx or PUR_VOUCHER_HSN.xlsx into the program folder.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "gst/reports/HsnRegister.h"

namespace tamvex::gst {

inline constexpr const char* kHsnRegisterMenu = "hsn_report";

// Lays out the grid's 28 columns and two heading rows.
void layOutHsnGrid(ReportGrid& grid);
// Rebuilds the rows under the headings: one per record, an empty row and the totals row.
void fillHsnGrid(ReportGrid& grid, const std::vector<HsnRecord>& records);

class HSN_REPORT : public QWidget {
    Q_OBJECT
public:
    explicit HSN_REPORT(Session& session, QWidget* parent = nullptr);

    HsnRegisterOptions options() const;
    void SHOWDATA();

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)

private:
    void Form_Load();

    Session& session_;
    QLabel* Label10 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<HsnRegisterOptions> shown_;
    size_t shownRecords_ = 0;
};

QWidget* openHsnRegister(Session& session, QWidget* parent);

}  // namespace tamvex::gst
