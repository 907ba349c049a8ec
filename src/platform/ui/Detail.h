// Detail window that only shows the grid `Grid1` the caller has filled.
#pragma once

#include <QDialog>

class QPushButton;

namespace tamvex {

class ReportGrid;

class Detail : public QDialog {
    Q_OBJECT
public:
    explicit Detail(QWidget* parent = nullptr);

    // The one shared window, made on first use; shown without being modal.
    static Detail& sharedInstance();

    ReportGrid* Grid1;
    QPushButton* Command4;  // "Exit(Esc)"

public slots:
    void Command4_Click();
};

}  // namespace tamvex
