// "NMASS COMM" (NMASS_COM, menu N_COMM): Import of the MCX collateral and margin files,
// Calc of the client and segment positions, Show of the day's up/down marks, Show(Format)
// and Exp(Format) of the MCCLCOLL list and file, Export of the grid. The work is in
// McxCollateral.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "exchange_files/mcx/McxCollateral.h"

namespace tamvex::mcx {

extern const char* const kNmassComMenu;  // "N_COMM"

class NMASS_COM : public QWidget {
    Q_OBJECT
public:
    explicit NMASS_COM(Session& session, QWidget* parent = nullptr);

public slots:
    void Command13_Click();  // Import
    void Command1_Click();   // Calc
    void Command2_Click();   // Show
    void Command7_Click();   // Show(Format)
    void Command8_Click();   // Exp(Format)
    void Command6_Click();   // Export
    void Command4_Click();   // Exit

private:
    void Form_Load();
    bool workingDate(QDate& date);
    UpDownOptions upDown(const QDate& date) const;
    Session& session_;
    QString ownCode_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text15 = nullptr, *Text14 = nullptr, *Text18 = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo3 = nullptr;
    QPushButton *Command14 = nullptr, *Command17 = nullptr, *Command13 = nullptr, *Command1 = nullptr, *Command2 = nullptr,
                *Command7 = nullptr, *Command8 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openNmassCom(Session& session, QWidget* parent);

}  // namespace tamvex::mcx
