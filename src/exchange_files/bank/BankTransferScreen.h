// "IBT File Imp" (IBT_Fileimp): a bank transfer file booked as BRV vouchers and posted.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class IBT_Fileimp : public QWidget {
    Q_OBJECT
public:
    explicit IBT_Fileimp(Session& session, QWidget* parent = nullptr);

public slots:
    void Command5_Click();  // the file dialog
    void Command4_Click();  // Posting
    void Command1_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command5 = nullptr, *Command4 = nullptr, *Command1 = nullptr;
};

extern const char* const kBankTransferMenu;  // "ibt_imp"
QWidget* openBankTransferImport(Session& session, QWidget* parent);

}  // namespace tamvex
