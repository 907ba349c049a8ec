// "Pledge Stock Report" (Pledge_Stock_Report) and "UnPledge Stock Report"
// (UnPledge_Stock_Report): the lodgement and release annexures of one day, issuer and pledge
// account, shown in the grid and exported as a workbook. Opened from the pledge entry screen.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "pledge/annexure/PledgeAnnexure.h"

namespace tamvex {

class PledgeStockReport : public QWidget {
    Q_OBJECT
public:
    PledgeStockReport(Session& session, AnnexureKind kind, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text4, *Text2, *Text3;
    QLabel* Label7;
    QComboBox *Combo1, *Combo2;
    QPushButton *Command8, *Picture1, *Command5, *Command4;
    ReportGrid* Grid1;

    pledge::AnnexureOptions options() const;

public slots:
    void Form_Load();
    void Command5_Click();  // Show
    void Picture1_Click();  // export
    void Command4_Click();  // Exit
    void Command8_Click();  // DP lookup (release annexure)
    void Text1_LostFocus();
    void Text4_LostFocus();

private:
    QString choices() const;

    Session& session_;
    AnnexureKind kind_;
    std::optional<QString> shown_;  // choices() of the last Show
};

// The annexure screen; nullptr without the right to view the pledge entry.
QWidget* openPledgeAnnexure(Session& session, AnnexureKind kind, QWidget* parent);

}  // namespace tamvex
