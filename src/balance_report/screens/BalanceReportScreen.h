// "Bal Report" (Bal_Report, menu "Balance Reporting"): the clearing corporations' repledge
// files in, the Calc of the day's cash allocation, its views, the grid export and the
// allocation file. The work is in the services beside it; this class reads its boxes.
#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "balance_report/screens/BalanceStart.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex::balance {

class BalanceReportScreen : public QWidget {
    Q_OBJECT
public:
    BalanceReportScreen(Session& session, QWidget* parent = nullptr);
    ~BalanceReportScreen() override;

    const BalanceScreenState& state() const { return state_; }

public slots:
    void Text1_LostFocus();
    void Command1_Click();  // browse
    void Command3_Click();  // Import
    void Command5_Click();  // Calc
    void Command2_Click();  // Show Calc
    void Command7_Click();  // Show(Format)
    void Command6_Click();  // Export
    void Command8_Click();  // Exp(Format)
    void Command4_Click();  // Exit(Esc)
    void enbalmst_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        QString date, segments, exch;
        bool format = false;
        bool operator==(const Shown&) const = default;
    };
    void buildControls();
    void Form_Load();
    bool refreshDates();  // the derived boxes for the date now typed; false when it is no date
    // The Date as a run reads it (kit::readDate), the derived boxes refreshed when it changed.
    QDate reportDate();
    void fill(bool format);

    Session& session_;
    BalanceScreenState state_;
    QString datesFor_;  // the date the derived boxes were filled for
    std::optional<Shown> shown_;
    QPointer<QWidget> masters_;

    QMenuBar* menu_ = nullptr;
    QAction* enbalmst = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text9 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text6 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The screen for its menu entry; nullptr (after telling the user) without the right to view.
QWidget* openBalanceReport(Session& session, QWidget* parent);

}  // namespace tamvex::balance
