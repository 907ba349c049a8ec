// The screen "Client Detail " (ClientDetail_Ins): the client detail list in a grid, saved as
// a workbook; its menu "Client Detail(new)" opens the client list screen.
#pragma once

#include <optional>

#include "core/screen/ReportScreen.h"
#include "core/screen/ScreenTypes.h"
#include "registers/clients/ClientDetailList.h"
#include "registers/clients/ClientDetailMenu.h"

namespace tamvex {

class ClientDetail_Ins : public kit::ReportScreen {
    Q_OBJECT
public:
    explicit ClientDetail_Ins(Session& session, QWidget* parent = nullptr);

    registers::ClientDetailOptions options() const;  // Refusal ("Invalid Date") on a bad date

public slots:
    void Command1_Click();   // Show (F8)
    void Picture1_Click();   // Export to Excel
    void m_clientdetail_Click();
    void kindChosen();       // the list kinds tick or clear "KRA Clients"

private:
    void layOutGrid(int dataRows);

    QLineEdit* Text1;
    QLineEdit* Text2;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
    QToolButton* Picture1;
    ReportGrid* Grid1;
    QAction* m_clientdetail;
    std::vector<std::pair<QRadioButton*, registers::ClientKind>> kinds_;
    std::vector<std::pair<QRadioButton*, registers::ClientSegment>> segments_;
    QString currLink_, currOwner_;
    std::optional<registers::ClientDetailOptions> shown_;
};

QWidget* openClientDetailIns(Session& session, QWidget* parent);

}  // namespace tamvex
