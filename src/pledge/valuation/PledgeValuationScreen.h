// The pledge valuation screen "Pledge Report": the pledged securities of one depository
// account on an as-on date, valued at a close-rate date's rates; Export writes the grid to
// "Report.xlsx" in the program folder.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class FrmPledgeReport : public QWidget {
    Q_OBJECT
public:
    explicit FrmPledgeReport(Session& session, QWidget* parent = nullptr);
    ~FrmPledgeReport() override;

public slots:
    void Command2_Click();  // Show
    void Command9_Click();  // Export
    void Command4_Click();  // Exit

private:
    struct Shown {
        QString asOn, closeRate, dpId;
        bool operator==(const Shown&) const = default;
    };
    Shown boxes() const;
    void Form_Load();

    Session& session_;
    std::optional<Shown> shown_;
    QLineEdit *TxtHoldingDate = nullptr, *TxtCloseRateDate = nullptr, *Text2 = nullptr;
    QPushButton *Command2 = nullptr, *Command9 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The pledge entry screen's menu item "Pledge Valuation Report" opens it through this key.
extern const char* const kPledgeValuationKey;  // "Pledge Valuation Report"
void registerPledgeValuationScreen(MenuRegistry& registry);

}  // namespace tamvex
