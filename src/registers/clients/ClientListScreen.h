// The screen "Client Detail" (ClientList_Ins_Frm): the client list by account opening and
// activity as a report, viewed, exported to "report.txt" or printed. Opened from the client
// detail screen's menu; its rights are those of the client detail entry.
#pragma once

#include <optional>

#include "core/screen/ReportScreen.h"
#include "platform/ui/Report.h"

class QCheckBox;
class QComboBox;

namespace tamvex {

namespace registers {
struct ClientListOptions;
}

class ClientList_Ins_Frm : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit ClientList_Ins_Frm(Session& session, QWidget* parent = nullptr);

    registers::ClientListOptions options() const;  // Refusal ("Invalid Date") on a bad date

public slots:
    void Command1_Click();  // View(F11)
    void Command2_Click();  // Dos Print(F12)
    void Command3_Click();  // Export(F7)

private:
    // A new report from the current choices; nullopt (the user told) when it lists no client.
    std::optional<Report> prepareReport();

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QComboBox* Combo2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
};

// Opens the screen when the user may view the client detail entry.
QWidget* openClientListIns(Session& session, QWidget* parent);

}  // namespace tamvex
