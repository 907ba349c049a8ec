// Client lookup `clienthelp` ("Client Help"): the general account picker. Searches the
// account master by one of fourteen attributes, narrowed by branch and account category;
// a pick leaves the account code in CLIENT and its description in v_name.
#pragma once

#include <QString>
#include <QStringList>

#include "core/lookups/LookupDialog.h"
#include "core/lookups/LookupQuery.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

enum class ClientCategory { Clients, ControlAc, Suspended, All };

struct ClientLookupFilter {
    QString text;                     // search text, matched as a prefix as it stands
    QString searchOn = QStringLiteral("Name");  // an item of clientLookupAttributes()
    QString branch;                   // BRANCHIND equals it when not empty
    ClientCategory category = ClientCategory::Clients;
};

// The "Search On" items, in list order.
const QStringList& clientLookupAttributes();

// The list's query: code, description, group client, branch, under group, "DP-ACNO" and
// short name of the matching accounts, ordered by code. With a search text and "Bank
// Account No." an account is listed once per matching bank account.
LookupQuery clientLookupQuery(Session& session, const ClientLookupFilter& filter);

// The branch codes for the branch box.
QStringList clientLookupBranches(Session& session);

class clienthelp : public LookupDialog {
    Q_OBJECT
public:
    explicit clienthelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString CLIENT;
    QString v_name;

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QComboBox* Combo1;  // search attribute
    QLabel* Label3;
    QComboBox* Combo2;  // branch
    QLabel* Label4;     // rows of the last search
    QPushButton* Command1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    LookupGrid* grid;

    // The controls as a search.
    ClientLookupFilter filter() const;

public slots:
    void showclient();
    void griddesg();
    void grid_Click();
    void grid_Enter();
    void Command1_Click();

protected:
    void Form_Load() override;
    void place() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void search();  // showclient then griddesg, from an event
    void pick();
    bool loading_ = false;
};

}  // namespace tamvex
