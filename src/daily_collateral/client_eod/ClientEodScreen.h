// "Client EOD" (Client_Coll_EOD): the client collateral end of day of a date. Its load, date
// lookups and Calc are in ClientEodLoad and ClientEodCalc; "MASTER" opens the collateral
// master and "MARGIN Import" the latest margin import, both under this screen's rights key.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "daily_collateral/client_eod/calc/ClientEodCalc.h"
#include "daily_collateral/client_eod/ClientEodLoad.h"
#include "daily_collateral/client_eod/results/ResultViews.h"
#include "daily_collateral/margin_detail/SettlementDateBoxes.h"

namespace tamvex::daily {

struct AllocationExportOptions;

// The menu key of "Client Colleteral EOD".
inline constexpr const char* kClientEodMenu = "cl_eod";

class ClientEodScreen : public QWidget {
    Q_OBJECT
public:
    ClientEodScreen(Session& session, QWidget* parent = nullptr);

    QDate rateDate() const { return dates_.rateDate(); }
    const ClientEodSetup& setup() const { return setup_; }
    // What "Calc" would run with now; nullopt (after "Invalid Date") when the box holds no date.
    std::optional<ClientEodOptions> calcOptions();
    // What "Show" and "E&xport " read now; nullopt as calcOptions.
    std::optional<ResultViewOptions> viewOptions();

public slots:
    void Text1_LostFocus();
    void Command1_Click();  // Calc
    void Command2_Click();  // Show
    void Command6_Click();  // E&xport
    void Command7_Click();  // Show(Format)
    void Command8_Click();  // Exp(Format)
    void Command4_Click();  // Exit(Esc)
    void Check8_Click();
    void MAST_Click();
    void mar_imp_1_Click();

private:
    void buildControls();
    void Form_Load();
    void showPreviousBill(const QDate& date);
    AllocationExportOptions formatOptions(const QDate& date) const;
    void fillGrid(const EodQuery& view);

    Session& session_;
    ClientEodSetup setup_;
    SettlementDateBoxes dates_;
    std::optional<ResultViewOptions> shown_;  // what "Show" last put in the grid

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text9 = nullptr;
    QComboBox *Combo5 = nullptr, *Combo4 = nullptr, *Combo2 = nullptr, *Combo1 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr, *Check6 = nullptr,
              *Check7 = nullptr, *Check8 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr, *Command6 = nullptr, *Command7 = nullptr,
                *Command8 = nullptr;
    QAction *MAST = nullptr, *mar_imp_1 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The screen for its menu entry; nullptr (after telling the user) without the right to view.
QWidget* openClientEod(Session& session, QWidget* parent);

}  // namespace tamvex::daily
