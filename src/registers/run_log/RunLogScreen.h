// "Run Log" (Run_Log, menu run_log): the runs that wrote to the data source or failed, from
// one date to another and of one user or all, in a grid exported as RUN_LOG.xlsx. The list
// is in RunLog.
#pragma once

#include "core/screen/ReportScreen.h"
#include "core/screen/ShownChoices.h"
#include "registers/run_log/RunLog.h"

namespace tamvex::registers {

inline constexpr const char* kRunLogMenu = "run_log";

class Run_Log : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit Run_Log(Session& session, QWidget* parent = nullptr);

    RunLogOptions options() const;

public slots:
    void Command1_Click();  // Show
    void Command2_Click();  // Export

private:
    QLineEdit* Text1 = nullptr;  // From date
    QLineEdit* Text2 = nullptr;  // To date
    QLineEdit* Text3 = nullptr;  // User
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<RunLogOptions> shown_;
};

QWidget* openRunLog(Session& session, QWidget* parent);

}  // namespace tamvex::registers
