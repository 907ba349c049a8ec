// The drill-down window "Group Detail": the rows behind a statement item with their total,
// for the dates and options copied from the statement screen.
#pragma once

#include <QWidget>

#include "core/screen/ReportScreen.h"

#include "core/screen/ScreenTypes.h"
#include "supervision/report/drilldown/DrillDown.h"

namespace tamvex {

class Group_detail : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit Group_detail(Session& session, QWidget* parent = nullptr);

    // Copies the inputs into the window's boxes and lists the kind's rows. Errors reach the caller.
    void SHOWDATA(const supv::DrillInputs& inputs, supv::DrillKind kind, const QString& detail);

    // Public members the dispatch sets (the window reads its own copies).
    QString CUR_LINK, CUR_USER, FO_LINK, NSE_LINK, CLIENT_POSTINGDATE;

public slots:
    void Command8_Click();  // E&xport

private:
    void Form_Load();

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo6 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command4 = nullptr;
};

}  // namespace tamvex
