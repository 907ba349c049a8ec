// The screen "CLIENT FUNDING REPORT" (ClientFundReport), shown modally: "Calculation" fills
// the work table, "Show" shows and exports the summary, the details and the margin-account
// running balance, leaving the details on screen, and writes the funding disclosure upload
// file when a client was funded; "XLS" writes the grids Show left.
#pragma once

#include <QStringList>
#include <optional>

#include "core/screen/ReportScreen.h"
#include "registers/funding/ClientFunding.h"

class QComboBox;
class QToolButton;

namespace tamvex {

inline constexpr const char* kClientFundMenu = "m_clfnfrpt";

class ClientFundReport : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit ClientFundReport(Session& session, QWidget* parent = nullptr);

    registers::FundingOptions options() const;  // Refusal ("Invalid Date") on a bad date

public slots:
    void Command1_Click();  // Calculation
    void Command2_Click();  // Show
    void Picture1_Click();  // Export to Excel

private:
    // Fills Grid1 under the title block; the number of data rows.
    int ShowMyGrid(const registers::FundingOptions& o, const registers::FundingQuery& q);

    QLineEdit* Text1;
    QLineEdit* Text2;
    QComboBox* Combo1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QToolButton* Picture1;
    ReportGrid* Grid1;
    ReportGrid* Grid2;
    QStringList proClients_;
    std::optional<registers::FundingOptions> shown_;  // the choices of the last Show
    bool calculated_ = false;  // the work table is this connection's: Show reads a Calculation of this screen
};

QWidget* openClientFundReport(Session& session, QWidget* parent);

}  // namespace tamvex
