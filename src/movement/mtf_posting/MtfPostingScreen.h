// "MTF Posting" (MTF, menu "Stock Movement New"): the fund moves of the MTF date's risk figures,
// "Show" lists them, "Vou Post" posts those above 1,000 as vouchers of the posting date.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::movement {

class FrmMtf : public QWidget {
    Q_OBJECT
public:
    explicit FrmMtf(Session& session, QWidget* parent = nullptr);

public slots:
    void Command1_Click();  // Show
    void Command9_Click();  // Vou Post
    void Command4_Click();  // Exit

private:
    void Form_Load();

    Session& session_;
    QLineEdit *TxtHoldingDate = nullptr, *TxtFOMarginDate = nullptr;
    QPushButton *Command1 = nullptr, *Command9 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openMtfPosting(Session& session, QWidget* parent);

}  // namespace tamvex::movement
