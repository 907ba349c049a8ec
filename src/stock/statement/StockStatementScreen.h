// "Stock Statement" (FrmStockStatement, menu st_st): per scrip the stock totals before an
// as-on date, shown in the report window; "Export" writes "report.txt" in the program
// folder without showing it, "Dos Print" shows it and hands the file to the print command.
#pragma once

#include <QWidget>
#include <memory>

#include "core/screen/ScreenTypes.h"
#include "stock/statement/StockStatement.h"

namespace tamvex {

class Report;

inline constexpr const char* kStockStatementMenu = "st_st";

class FrmStockStatement : public QWidget {
    Q_OBJECT
public:
    explicit FrmStockStatement(Session& session, QWidget* parent = nullptr);
    ~FrmStockStatement() override;

    QLineEdit *dt1, *Text1;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5;

    stock::StockStatementOptions MakeQry() const;
    const Report* lastReport() const { return report_.get(); }

public slots:
    void Form_Load();
    void Command1_Click();  // View
    void Command2_Click();  // Dos Print
    void Command3_Click();  // Export
    void Command4_Click();  // Exit
    void Command5_Click();  // scrip lookup (F4)

private:
    bool build();  // the report of the boxes, into report_
    bool view();
    Session& session_;
    std::unique_ptr<Report> report_;  // the last View's
};

QWidget* openStockStatement(Session& session, QWidget* parent);

}  // namespace tamvex
