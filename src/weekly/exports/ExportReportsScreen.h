// The screen "Export Reports" (Reports): the client fund ledger, the bank books, the
// holding statements and the securities movement statement as text files, the holding
// parameters, and the pay-in/pay-out shortage import and export.
//
// The holding statement export reads this screen's boxes; it is set with
// setHoldingStatementExport, and until it is the option says that it is not available.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/screen/ScreenTypes.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex {

namespace exports {

class Reports;

// The export run by the "Holding Statement" option (its dates, options and holding
// parameters are the screen's boxes); empty: not available in this build.
using HoldingStatementExport = std::function<void(Session& session, Reports& screen)>;
void setHoldingStatementExport(HoldingStatementExport run);

class Reports : public QWidget {
    Q_OBJECT
public:
    explicit Reports(Session& session, QWidget* parent = nullptr);
    ~Reports() override;

    // The load: tables, lists, firm switches, holding parameters, PARA switches. DbError
    // on failure.
    void Form_Load();

    // The holding parameters into their boxes (boxes keep their values when the table has
    // no row), and the boxes as holding parameters.
    void showdata_PARA();
    HoldingParameters holdingParameters() const;

    // The active-client table for the date in Text1, from YearAgoDate.
    void MAXTRDATE();

    // dd-mm-yyyy of twelve months before the date in Text1 when the box was last left.
    QString YearAgoDate;

    // Frame "Payin Payout Shortage".
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option4 = nullptr;  // Actual Code
    QRadioButton* Option5 = nullptr;  // Short Code
    QLineEdit* Text3 = nullptr;       // file to import
    QPushButton* Command5 = nullptr;  // browse
    QLabel* Label5 = nullptr;
    QPushButton* Command6 = nullptr;  // Import
    QComboBox* Combo1 = nullptr;      // Exch
    QLineEdit* Text4 = nullptr;       // Payin Date
    QPushButton* Command3 = nullptr;  // Export (shortage)
    QPushButton* Command4 = nullptr;  // Exit

    // Frame "Report Type".
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option1 = nullptr;  // Fin Lgr
    QRadioButton* Option2 = nullptr;  // Bank Book
    QRadioButton* Option3 = nullptr;  // Holding Statement
    QRadioButton* Option6 = nullptr;  // ROS
    QLineEdit* Text1 = nullptr;       // Date (from)
    QLineEdit* Text2 = nullptr;       // to
    QLineEdit* Text5 = nullptr;       // Code from
    QLineEdit* Text6 = nullptr;       // Code to
    QComboBox* Combo3 = nullptr;      // Group Des.
    QComboBox* Combo5 = nullptr;      // ACGROUP
    QLineEdit* Text23 = nullptr;      // Multiple Code
    QComboBox* Combo2 = nullptr;      // Bank Code
    QLineEdit* Text21 = nullptr;      // bank account code
    QCheckBox* Check18 = nullptr;     // COM Financial
    QCheckBox* Check17 = nullptr;     // Include EPI Bal
    QCheckBox* Check7 = nullptr;      // Ignore Margin
    QCheckBox* Check8 = nullptr;      // Include Settlement Code
    QCheckBox* Check9 = nullptr;      // Auction Purpose for ROS
    QCheckBox* Check10 = nullptr;     // For Reporting Purpose Holding/BankBook
    QRadioButton* Option8 = nullptr;  // New System
    QRadioButton* Option7 = nullptr;  // Old System
    QCheckBox* Check6 = nullptr;      // New Format
    QCheckBox* Check12 = nullptr;     // 16012021
    QCheckBox* Check11 = nullptr;     // TM Holding Rep
    QCheckBox* Check13 = nullptr;     // MCX
    QCheckBox* Check14 = nullptr;     // Custodian
    QCheckBox* Check15 = nullptr;     // PLG Include
    QCheckBox* Check16 = nullptr;     // Serial No Export in Holding
    QCheckBox* Check5 = nullptr;      // POOL
    QPushButton* Command1 = nullptr;  // Export
    QPushButton* Command2 = nullptr;  // Exit
    QPushButton* Command7 = nullptr;  // Save

    // The holding parameter boxes.
    QLineEdit* Text8 = nullptr;   // Pro Code
    QLineEdit* Text9 = nullptr;   // BENE ACNO
    QLabel* Label16 = nullptr;    // BENE ACNO(B)
    QLineEdit* Text16 = nullptr;  // BENE ACNO(B)
    QLineEdit* Text10 = nullptr;  // PRO-ACNO
    QLineEdit* Text12 = nullptr;  // COLL ACNO
    QLineEdit* Text13 = nullptr;  // CM COLL ACNO
    QLineEdit* Text11 = nullptr;  // NSDL POOL(N)
    QLineEdit* Text18 = nullptr;  // CDSL POOL(N)
    QLineEdit* Text14 = nullptr;  // NSDL POOL(B)
    QLineEdit* Text17 = nullptr;  // CDSL POOL(B)
    QLineEdit* Text19 = nullptr;  // NSDL POOL(M)
    QLineEdit* Text20 = nullptr;  // CDSL POOL(M)
    QLineEdit* Text15 = nullptr;  // ClientID
    QLineEdit* Text7 = nullptr;   // Ignore Code
    QCheckBox* Check1 = nullptr;  // STOCK= BEN_QTY- PLG_QTY
    QCheckBox* Check2 = nullptr;  // INCLUDE HOLDINGMST
    QCheckBox* Check3 = nullptr;  // Include Securitydeposit
    QCheckBox* Check4 = nullptr;  // Ignore -ve Holding
    QLineEdit* Text22 = nullptr;  // Mem PAN.No
    QLineEdit* Text24 = nullptr;  // EPI ACNO
    QLineEdit* Text25 = nullptr;  // NSECM ACNO

public slots:
    void Command1_Click();  // Export
    void Command2_Click();  // Exit
    void Command3_Click();  // Export (shortage file)
    void Command4_Click();  // Exit
    void Command5_Click();  // browse for the shortage file
    void Command6_Click();  // Import
    void Command7_Click();  // Save
    void Combo2_Click();    // a bank chosen
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text4_LostFocus();

private:
    void buildControls();
    void exportFundLedger(const QDate& from, const QDate& to);
    void exportBankBooks(const QDate& from, const QDate& to);
    void exportMovementStatement(const QDate& from, const QDate& to);

    Session& session_;

    weekly::FocusOuts focusOuts_;
};

// The screen for its menu entry; nullptr (after telling the user) without the View right.
QWidget* openExportReports(Session& session, QWidget* parent);

}  // namespace exports
}  // namespace tamvex
