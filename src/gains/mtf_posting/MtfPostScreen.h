// "MTF Posting" (MTF_POST, menu "&Utilities"): lists a date's MTF funded-value adjustments,
// exports the list, and posts or removes the date's vouchers.
#pragma once

#include <QDate>
#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"

namespace tamvex::gains {

class MTF_POST : public QWidget {
    Q_OBJECT
public:
    explicit MTF_POST(Session& session, QWidget* parent = nullptr);

    void POST();
    void Text3_LostFocus();

public slots:
    void Command3_Click();  // Show
    void Command1_Click();  // Export
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit

private:
    void Form_Load();

    Session& session_;
    QComboBox* Combo3 = nullptr;
    QLineEdit *Text3 = nullptr, *Text1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command3 = nullptr, *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<QDate> shown_;  // the date the grid lists
};

QWidget* openMtfPost(Session& session, QWidget* parent);

}  // namespace tamvex::gains
