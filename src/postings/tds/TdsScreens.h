// "TDS Voucher" (TDS_BankPay): TDS vouchers of one TDS account and date, a line per deductee,
// the tax worked out from the account's rate. Its menu "Tds Report" opens "TDS Report"
// (TDS_REP): the deductee legs of a range of dates and their Excel export.
#pragma once

#include <QDialog>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class TDS_BankPay : public QWidget {
    Q_OBJECT
public:
    explicit TDS_BankPay(Session& session, QWidget* parent = nullptr);

    void REF();  // empties the grid: 10 empty rows

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Command2_Click();  // F3: the account lookup
    void Command1_Click();  // Save(F9)
    void Command4_Click();  // Exit(Esc)
    void tdsrep_Click();    // menu "Tds Report"

private:
    bool Grid1_LeaveCell(int row, int col);
    void Grid1_KeyPress(int key);
    void Grid1_Edited(int row, int col);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text9 = nullptr, *Text13 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
    EditGrid* Grid1 = nullptr;
};

class TDS_REP : public QWidget {
    Q_OBJECT
public:
    explicit TDS_REP(Session& session, QWidget* parent = nullptr);

public slots:
    void SHOWDATA();        // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)

private:
    struct Boxes {
        QString from, to;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid2 = nullptr;
    std::optional<Boxes> shown_;
};

extern const char* const kTdsEntryMenu;  // "TDS_ENT"
QWidget* openTdsBankPay(Session& session, QWidget* parent);
// Opens the report (one window at a time); rights go through the TDS entry's key.
QWidget* openTdsReport(Session& session, QWidget* parent);

}  // namespace tamvex
