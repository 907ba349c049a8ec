// "FIFO (MTF)" (Long_Term_Short_Term): the first-in first-out matching of funded trades for a
// period ("Flag Upd"), its parcels, stock and profit ("Show"), the long-term report ("View")
// and the Excel export of both grids.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Long_Term_Short_Term : public QWidget {
    Q_OBJECT
public:
    explicit Long_Term_Short_Term(Session& session, QWidget* parent = nullptr);

    // Rewrites a period box's short date (ddmmyy, ddmmyyyy) as dd-mm-yyyy.
    static void setdateformat(QLineEdit& box);

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Command7_Click();  // client lookup
    void Command4_Click();  // the folder of "Make File : "
    void Command5_Click();  // Flag Upd
    void Command1_Click();  // Show
    void Command8_Click();  // View
    void Command3_Click();  // Export
    void Command9_Click();  // Grid Show: the capital gain statement of the same client and period
    void Command2_Click();  // Exit

private:
    struct Boxes {
        QString client, from, to;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;
    // Both period boxes hold dates; otherwise says "Invalid Date" and answers false.
    bool periodChecked(QDate* from = nullptr, QDate* to = nullptr);
    void SHOWGRIDSUM_A(const QDate& from, const QDate& to);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr;
    QCheckBox *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QLabel *Label18 = nullptr, *Label17 = nullptr, *Label6 = nullptr, *Label13 = nullptr, *Label22 = nullptr,
           *Label14 = nullptr, *Label38 = nullptr;
    ReportGrid *Grid1 = nullptr, *Grid2 = nullptr;
    std::optional<Boxes> shown_;  // what the last Show showed
    bool shownRows_ = false;      // it listed a parcel or a stock row
};

namespace gains {
extern const char* const kFifoMenu;  // "LONG_MTF"
QWidget* openFifoScreen(Session& session, QWidget* parent);
}  // namespace gains

}  // namespace tamvex
