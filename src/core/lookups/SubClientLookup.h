// Sub-client lookup `subclienthelp` ("Sub Client A/c Help of Main Client"): the depository
// accounts of the client in CLIENT. A pick leaves the DP id in v_ISIN, the depository
// client id in V_Code, the POA flag in v_POA and the account status in v_Status.
#pragma once

#include <QString>

#include "core/lookups/LookupDialog.h"
#include "core/lookups/LookupQuery.h"

class QPushButton;

namespace tamvex {

class Session;

// The client's depository accounts by account name: DP id, client id, name, POA flag ("N"
// when none), status ("Running" when none), margin-benefit flag ("N" when none).
LookupQuery subClientQuery(Session& session, const QString& client);

class subclienthelp : public LookupDialog {
    Q_OBJECT
public:
    explicit subclienthelp(Session& session, QWidget* parent = nullptr);

    // Input: the client whose accounts are listed; set before opening.
    QString CLIENT;

    // Results: emptied at every opening, set by a pick.
    QString v_ISIN;  // the DP id
    QString V_Code;
    QString v_POA;
    QString v_Status;

    QPushButton* Command1;
    LookupGrid* grid;

public slots:
    void grid_Click();
    void Command1_Click();

protected:
    void Form_Load() override;
};

}  // namespace tamvex
