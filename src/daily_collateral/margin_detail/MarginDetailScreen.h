// "Margin Detail" (Daily_Margin_Det): the margin detail allocation of a business date, its
// views and export, and the FDR cash file import. Opened by "Detail Calculation" of the daily
// collateral report screens (one window, under the opener's rights key). The work is in
// MarginDetailLoad, MarginDetailDates, MarginDetailViews, FdrCashImport and the Calc run.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/SettlementDateBoxes.h"

namespace tamvex::daily {

class MarginDetailScreen : public QWidget {
    Q_OBJECT
public:
    // `menuKey`: the rights key of the report screen that opens it.
    MarginDetailScreen(Session& session, QString menuKey, QWidget* parent = nullptr);

    // The rate date the next Calc values pledges at (kept by this screen).
    QDate rateDate() const { return dates_.rateDate(); }
    // What "Calc" would run with now; nullopt (after "Invalid Date") when the box holds no date.
    std::optional<MarginDetailOptions> calcOptions();

public slots:
    void Text1_LostFocus();
    void Command1_Click();  // Calc
    void Command2_Click();  // Show
    void Command3_Click();  // Import
    void Command4_Click();  // Exit(Esc)
    void Command5_Click();  // browse
    void Command6_Click();  // E&xport

private:
    void buildControls();
    void Form_Load();
    void showdata_p();
    bool mayWrite(const char* what);

    Session& session_;
    QString menuKey_;
    MarginDetailSetup setup_;
    SettlementDateBoxes dates_;
    std::optional<QString> shownDate_;  // the date box's text of the last Show

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text5 = nullptr;
    QComboBox *Combo5 = nullptr, *Combo4 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The window, opened once: a second "Detail Calculation" brings the same window forward.
// nullptr when the user lacks the view right on `menuKey`.
QWidget* openMarginDetail(Session& session, const QString& menuKey, QWidget* parent);

}  // namespace tamvex::daily
