// "Sebi MF" (Sebi_MF): a mutual-fund client's derivative exposure per day, stored, shown and
// exported. "VOUCHER" (vou_Zrv): the voucher register of a range of days and its export.
#pragma once

#include <QDate>
#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

extern const char* const kSebiMfMenu;  // "MF_sEBI"
extern const char* const kVouZrvMenu;  // "vou_det"

class Sebi_MF : public QWidget {
    Q_OBJECT
public:
    explicit Sebi_MF(Session& session, QWidget* parent = nullptr);
    void SHOWDATA();

public slots:
    void Text1_LostFocus();
    void Text3_LostFocus();
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QPushButton *Command2 = nullptr, *Command4 = nullptr, *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QString shownFirst_, shownLast_, shownClient_;
    bool shown_ = false;
};

class vou_Zrv : public QWidget {
    Q_OBJECT
public:
    explicit vou_Zrv(Session& session, QWidget* parent = nullptr);
    void SHOWDATA();

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command2 = nullptr, *Command5 = nullptr, *Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QString shownFirst_, shownLast_;
    bool shown_ = false;
};

QWidget* openSebiMf(Session& session, QWidget* parent);
QWidget* openVouZrv(Session& session, QWidget* parent);

}  // namespace tamvex
