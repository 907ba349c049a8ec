// "Share Allocate" (Share_Allo_Vandu, menu sh_alo): a settlement's unpaid pay-in obligations
// met from pledged shares. Allocate, SHOW its re-pledge quantities, Update them as transfer
// rows. The work is in ShareAllocation.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "postings/share_allocation/ShareAllocation.h"

namespace tamvex {

class Share_Allo_Vandu : public QWidget {
    Q_OBJECT
public:
    explicit Share_Allo_Vandu(Session& session, QWidget* parent = nullptr);

    void CALC();  // Allocate's work: the guard, the rebuild and both passes

public slots:
    void Command3_Click();  // Allocate
    void Command1_Click();  // SHOW
    void Command2_Click();  // Update
    void Command4_Click();  // Exit
    void Text1_LostFocus();

private:
    shalo::ShareAllocationOptions options() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command3 = nullptr, *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    // What this screen's last Allocate was run for: the only allocation its Update writes.
    std::optional<shalo::AllocationKey> allocated_;
};

QWidget* openShareAlloVandu(Session& session, QWidget* parent);

}  // namespace tamvex
