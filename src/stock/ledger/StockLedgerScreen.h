// "Stock Ledger" (FrmStockLgr, menu st_lgr): the stock entries of one settlement as a report
// in the screen's own viewer; "Export" writes it as "report.txt" in the program folder and
// "Dos Print" hands that file to the print command.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "stock/ledger/StockLedger.h"

namespace tamvex {

class ReportViewer;

inline constexpr const char* kStockLedgerMenu = "st_lgr";

class FrmStockLgr : public QWidget {
    Q_OBJECT
public:
    explicit FrmStockLgr(Session& session, QWidget* parent = nullptr);

    QComboBox* Combo1;
    QLineEdit *dt1, *dt2, *Text1, *Text2, *Text3, *Text4;
    QRadioButton *Option1, *Option2, *Option3, *Option5, *Option6;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6;
    ReportViewer* CReport;

    stock::StockLedgerOptions MakeQry() const;

public slots:
    void Form_Load();
    void Combo1_Click();     // settlement lookup
    void Command1_Click();   // View
    void Command2_Click();   // Dos Print
    void Command3_Click();   // Export
    void Command4_Click();   // Exit
    void Command5_Click();   // client lookup
    void Command6_Click();   // scrip lookup

private:
    bool view();  // false when the report could not be built
    void clientLeft(QLineEdit* box, QLineEdit* copyTo);
    void scripLeft(QLineEdit* box, QLineEdit* copyTo);

    Session& session_;
    bool checking_ = false;  // a lost-focus check is running
    QString periodOf_;       // the settlement whose period the date boxes were given
};

QWidget* openStockLedger(Session& session, QWidget* parent);

}  // namespace tamvex
