// The screen "Isin Wise": the ISIN-wise detail behind the weekly balance for one exchange
// and as-on date, and the exchange's detail file.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/isin_detail/IsinDetails.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex {

class TM_Isin : public QWidget {
    Q_OBJECT
public:
    explicit TM_Isin(Session& session, QWidget* parent = nullptr);
    ~TM_Isin() override;

    // What the last "Show" produced; nullptr before one.
    const fundsec::IsinResult* shown() const { return shown_ ? &*shown_ : nullptr; }

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // E&xport
    void Command4_Click();  // Exit(Esc)
    void Combo1_Click();
    void Text1_LostFocus();
    void GRIDSHOW();

private:
    void buildControls();
    void Form_Load();

    Session& session_;

    weekly::FocusOuts focusOuts_;
    fundsec::FundsParameters parameters_;
    std::optional<fundsec::IsinResult> shown_;
    fundsec::GridSheet displayed_;

    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check9 = nullptr;
    QCheckBox* Check11 = nullptr;
    QCheckBox* Check19 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    ReportGrid* Grid3 = nullptr;
};

}  // namespace tamvex
