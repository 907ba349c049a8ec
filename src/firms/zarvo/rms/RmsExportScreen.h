// "RMS Export" (RMS_eXPORT): writes Stock_detail.txt (types "Stock", "STOCK1") or DEPOSIT.txt
// ("Depost") for the risk management system.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class RMS_eXPORT : public QWidget {
    Q_OBJECT
public:
    explicit RMS_eXPORT(Session& session, QWidget* parent = nullptr);

public slots:
    void Form_Load();
    void Command3_Click();  // Export
    void Command4_Click();  // Exit

private:
    Session& session_;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text4 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr;
};

namespace zarvo::rms {
extern const char* const kRmsExportMenu;  // "rmsexp"
QWidget* openRmsExport(Session& session, QWidget* parent);
}  // namespace zarvo::rms

}  // namespace tamvex
