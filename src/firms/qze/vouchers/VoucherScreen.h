// "VOUCHER ENTRY" (QZE_VOU, menu qzc_vou): clients' deposit and withdrawal vouchers entered,
// replaced and deleted, the list below; the menu "Vou Fund" opens the fund voucher screen. The
// work is in QzeVouchers.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "firms/qze/vouchers/QzeVouchers.h"

namespace tamvex::qze::vouchers {

class QZE_VOU : public QWidget {
    Q_OBJECT
public:
    explicit QZE_VOU(Session& session, QWidget* parent = nullptr);
    void DATASHOW();

public slots:
    void Command1_Click();  // F3
    void Command2_Click();  // Save
    void Command5_Click();  // Delete
    void Command6_Click();  // Refresh
    void Command3_Click();  // Exit
    void Command4_Click();  // Show
    void va1_Pick(int row);
    void vou_f_Click();     // Vou Fund

private:
    void Form_Load();
    void Text2_LostFocus();

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
              *Text7 = nullptr, *Text8 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr;
    ReportGrid* va1 = nullptr;
    QString postFlag_ = QStringLiteral("N");
};

QWidget* openQzeVoucher(Session& session, QWidget* parent);

}  // namespace tamvex::qze::vouchers
