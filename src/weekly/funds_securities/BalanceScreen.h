// The screen "TM Supervision Report": the weekly client funds-and-securities balance of one
// exchange and as-on date in the exchange's upload layout, its export and upload files,
// "Update Maincode", and the menu to the ISIN-wise detail.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex {

class TM_Supervision : public QWidget {
    Q_OBJECT
public:
    explicit TM_Supervision(Session& session, QWidget* parent = nullptr);
    ~TM_Supervision() override;

    // What the last "Show" produced; nullptr before one.
    const fundsec::BalanceResult* shown() const { return shown_ ? &*shown_ : nullptr; }
    const fundsec::FundsParameters& parameters() const { return parameters_; }
    // The boxes as "Show" would read them; false (after "Invalid Date") when a date box is wrong.
    bool readRequest(fundsec::BalanceRequest& request);

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command1_Click();  // Export For Upload
    void Command3_Click();  // Update Maincode
    void Command4_Click();  // Exit(Esc)
    void isinrep_Click();   // Isin Wise Report
    void plgrep_Click();    // Pledge Report
    void Text1_LostFocus();
    void Combo1_LostFocus();
    void Check13_Click();
    void GRIDSHOW();

private:
    void buildControls();
    void Form_Load();
    void deriveDates();
    // Show of the boxes read; false when nothing was shown.
    bool showRequest(const fundsec::BalanceRequest& request);
    // Before an export: the shown as-on date still has its client balances (built again and
    // shown anew when the user agrees); false (the user was told) otherwise.
    bool shownDayComplete();
    QCheckBox* box(int number) const;

    Session& session_;

    weekly::FocusOuts focusOuts_;
    fundsec::FundsParameters parameters_;
    std::optional<fundsec::BalanceResult> shown_;
    fundsec::GridSheet displayed_;
    bool displayedCommodity_ = false;
    QPointer<QWidget> isinScreen_;
    QPointer<QWidget> pledgeScreen_;  // the stock pledge statement

    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QCheckBox* checks_[21] = {};
    ReportGrid* Grid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    QAction* isinrep = nullptr;
    QAction* plgrep = nullptr;
};

// The screen for the menu entry "finsec"; nullptr (after telling the user) when the user
// may not view it.
QWidget* openFundsSecuritiesScreen(Session& session, QWidget* parent);

}  // namespace tamvex
