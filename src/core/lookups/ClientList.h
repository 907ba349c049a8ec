// Client list `clienthelp_C` ("Client List"): an account picker with the account group,
// branch, sub-branch, first bank account and PAN in its list, filtered by account group
// and branch. A pick leaves the code in v_client, the description in v_clname and the
// branch in V_BR.
#pragma once

#include <QString>
#include <QStringList>

#include "core/lookups/LookupDialog.h"
#include "core/lookups/LookupQuery.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

enum class ClientListCategory { Clients, ControlAc, All };

struct ClientListFilter {
    QString text;                               // search text; used when not blank, as it stands
    QString searchOn = QStringLiteral("Name");  // an item of clientListAttributes()
    QString group;                              // GROUPCODE equals it (trimmed) when not blank
    QString branch;                             // BRANCHIND equals it (trimmed) when not blank
    ClientListCategory category = ClientListCategory::Clients;
};

// The "Search On" items, in list order.
const QStringList& clientListAttributes();

// The list's query: an empty column, description, code, group client, account group,
// branch, sub-branch, bank account, bank name and PAN. With "BankAcno" the bank columns
// and the code come from the bank rows, one row per matching bank account.
LookupQuery clientListQuery(Session& session, const ClientListFilter& filter);

// The account groups for the group box: every distinct, non-empty GROUPCODE.
QStringList clientListGroups(Session& session);

class clienthelp_C : public LookupDialog {
    Q_OBJECT
public:
    explicit clienthelp_C(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString v_client;
    QString v_clname;
    QString V_BR;

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QComboBox* Combo2;  // search attribute
    QPushButton* Command1;
    QLabel* Label4;
    QComboBox* Combo1;  // account group
    QLabel* Label5;
    QComboBox* Combo3;  // branch
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    LookupGrid* DataGrid1;

    ClientListFilter filter() const;

public slots:
    void DispData();
    void DataGrid1_Click();
    void DataGrid1_Enter();
    void Command1_Click();

protected:
    void Form_Load() override;

private:
    void search();
    void pick();
    bool loading_ = false;
};

}  // namespace tamvex
