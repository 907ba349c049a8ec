// "NRI Contract Note" (Cust_Cont): the NRI clients' net positions of a date and exchange, the
// NRI detail file and the Axis, YES and Indus Bank trade files.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "statements/nri/NriTrades.h"

namespace tamvex::statements::nri {

class Cust_Cont : public QWidget {
    Q_OBJECT
public:
    explicit Cust_Cont(Session& session, QWidget* parent = nullptr);

    NriOptions options() const;

public slots:
    void Text2_LostFocus();
    void Command6_Click();  // Show(F8)
    void Command2_Click();  // Export
    void Command5_Click();  // Exit(Esc)

private:
    Session& session_;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QPushButton *Command6 = nullptr, *Command2 = nullptr, *Command5 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<NriOptions> shown_;
};

// One window for both menu entries; rights go through the entry that opens it.
QWidget* openCustCont(Session& session, QWidget* parent, const char* menuKey);

}  // namespace tamvex::statements::nri
