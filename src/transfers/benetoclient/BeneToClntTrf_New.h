// "Beneficiary to Client Transfer": what the firm's beneficiary accounts hold for each client,
// valued at a rate date, with the quantities to transfer typed or auto-allocated.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamvex {

class EditGrid;
class Session;

inline constexpr char kBeneToClientMenu[] = "benetoclient";

namespace transfers {

class BeneToClntTrf_New : public QWidget {
    Q_OBJECT
public:
    BeneToClntTrf_New(Session& session, QWidget* parent = nullptr);

    void Command3_Click();   // Show(F8)
    void Command18_Click();  // AutoAllocate
    void Command15_Click();  // Refresh

private:
    void buildControls();
    void loadLists();

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
              *Text7 = nullptr, *Text9 = nullptr, *Text11 = nullptr, *Text13 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr;
    EditGrid *Grid1 = nullptr, *grid2 = nullptr;
    QPushButton *Command3 = nullptr, *Command18 = nullptr, *Command15 = nullptr, *Command6 = nullptr;
};

}  // namespace transfers

QWidget* openBeneToClntTrf(Session& session, QWidget* parent);

}  // namespace tamvex
