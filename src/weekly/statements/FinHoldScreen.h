// The screen "Financial and Holding Format" (FIN_HOLD): per-client HTML statements of
// funds and of securities for a period, with the clearing corporations' names and the
// remembered options.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "weekly/shared/WeeklyScreenParts.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex {

namespace statements {

class FIN_HOLD : public QWidget {
    Q_OBJECT
public:
    explicit FIN_HOLD(Session& session, QWidget* parent = nullptr);

    // The load: tables, the group list, the PARA switches, the panels and the remembered
    // options. DbError on failure.
    void Form_Load();
    // The holding parameters' pool accounts and the clearing corporations' names into the
    // panels (a panel without a row keeps its texts).
    void showdata_PARA();

    // The run's options from the boxes; a date box that holds no date gives an invalid date.
    StatementOptions options() const;

    QLineEdit* Text1 = nullptr;  // Date (from)
    QLineEdit* Text2 = nullptr;  // Date (to)
    QLineEdit* Text3 = nullptr;  // the clear-balance date, hidden
    QLabel* Label4 = nullptr;    // 1 Year
    QLineEdit* Text4 = nullptr;  // 1 Year
    QLineEdit* Text5 = nullptr;  // Code (from)
    QPushButton* Command1 = nullptr;  // F3
    QLineEdit* Text6 = nullptr;  // Code (to)
    QComboBox* Combo3 = nullptr;  // Group Des.
    QLineEdit* Text7 = nullptr;   // Ignore Code
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check9 = nullptr;
    QCheckBox* Check10 = nullptr;
    QCheckBox* Check11 = nullptr;
    QCheckBox* Check12 = nullptr;
    QCheckBox* Check13 = nullptr;
    QCheckBox* Check14 = nullptr;
    QPushButton* Command6 = nullptr;  // Export
    QPushButton* Command4 = nullptr;  // Exit(Esc)

    // The depository accounts.
    QLineEdit* Text12 = nullptr;  // COLL ACNO
    QLineEdit* Text13 = nullptr;  // CM COLL ACNO
    QLineEdit* Text11 = nullptr;  // NSDL POOL(N)
    QLineEdit* Text18 = nullptr;  // CDSL POOL(N)
    QLineEdit* Text14 = nullptr;  // NSDL POOL(B)
    QLineEdit* Text17 = nullptr;  // CDSL POOL(B)
    QLineEdit* Text19 = nullptr;  // NSDL POOL(M)
    QLineEdit* Text20 = nullptr;  // CDSL POOL(M)

    // Clearing Corporation.
    QLineEdit* Text30 = nullptr;  // CM
    QLineEdit* Text31 = nullptr;  // FO
    QLineEdit* Text32 = nullptr;  // MCXCOM
    QLineEdit* Text33 = nullptr;  // NCDEXCOM
    QLineEdit* Text34 = nullptr;  // ICEXCOM
    QLineEdit* Text35 = nullptr;  // CURR
    QPushButton* Command7 = nullptr;  // Save

public slots:
    void Command1_Click();  // F3: one client
    void Command4_Click();  // Exit
    void Command6_Click();  // Export
    void Command7_Click();  // Save
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text5_LostFocus();

private:
    void buildControls();

    Session& session_;

    weekly::FocusOuts focusOuts_;
};

// The screen for its menu entry; nullptr (after telling the user) without the View right.
QWidget* openFinHold(Session& session, QWidget* parent);

}  // namespace statements

// Registers "Financial And ROS Report" (the screen FIN_HOLD).
void registerStatementScreens(MenuRegistry& registry);

}  // namespace tamvex
