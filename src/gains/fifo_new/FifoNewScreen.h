// "FIFO" (FIFO_New, menu "Report"): the open lots of every client's holdings at a date,
// newest purchase first ("Calc").
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::gains {

class FIFO_New : public QWidget {
    Q_OBJECT
public:
    explicit FIFO_New(Session& session, QWidget* parent = nullptr);

public slots:
    void Command1_Click();  // Calc
    void Command4_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openFifoNew(Session& session, QWidget* parent);

}  // namespace tamvex::gains
