// Detail window of a summary line: the grid `Grid1` filled by the caller, a "Net :" row
// of the totals of columns 7 and 8 (GRIDTOTAL), and an export of the grid to
// "COLL_DETAIL.xls" (written as COLL_DETAIL.xlsx) in the program folder.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace tamvex {

class ReportGrid;
class Ui;

class Detail_data : public QDialog {
    Q_OBJECT
public:
    explicit Detail_data(Ui& ui, QWidget* parent = nullptr);

    // The one shared window, made on first use; shown without being modal.
    static Detail_data& sharedInstance(Ui& ui);

    ReportGrid* Grid1;
    QPushButton* Command6;  // "Export"
    QPushButton* Command4;  // "Exit(Esc)"

    QString programFolder;  // where the export goes; the program's folder by default

    // Appends an empty row and the "Net :" row with the totals of columns 7 and 8.
    void GRIDTOTAL();

public slots:
    void Command6_Click();
    void Command4_Click();

private:
    Ui& ui_;
};

}  // namespace tamvex
