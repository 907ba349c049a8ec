// "STPI Format": the STPI summary of a period in the grid (Show) and the STPI return of the
// chosen exchange written from what Show showed (the export picture).
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "turnover/stpi/StpiWorkbook.h"

namespace tamvex {

inline constexpr const char* kStpiMenu = "stp_rep";

class STPI : public QDialog {
    Q_OBJECT
public:
    explicit STPI(Session& session, QWidget* parent = nullptr);

    QLabel *Label15, *Label1;
    QComboBox* Combo1;
    QLineEdit *Text1, *Text4;
    QPushButton *Command1, *Command2;
    QToolButton* Picture1;
    ReportGrid* Grid1;

    const stpi::StpiShown& shown() const { return shown_; }

public slots:
    void Form_Load();
    void Command1_Click();  // Show (F8)
    void Command2_Click();  // Exit(Esc)
    void Picture1_Click();  // Export to Excel

private:
    void dateLeft(QLineEdit* box);
    void fillGrid();

    Session& session_;
    QString proClientCodes_;
    stpi::StpiShown shown_;
};

QWidget* openStpi(Session& session, QWidget* parent);

}  // namespace tamvex
