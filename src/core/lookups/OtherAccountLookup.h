// Other account lookup `Otherachelp` ("Other Account Help"): picks one of the other
// accounts of the account master (no category, an account type, no depository code),
// narrowed by the start of the name or by an account group. A pick leaves the code in
// ACCODE and the description in ACDES.
#pragma once

#include <QString>
#include <QStringList>

#include "core/lookups/LookupDialog.h"
#include "core/lookups/LookupQuery.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

// Code, description and group head of the other accounts: all of them by name; those
// whose name begins with the text, by name; those of one group head, by code.
LookupQuery otherAccountQuery(Session& session);
LookupQuery otherAccountNameQuery(Session& session, const QString& text);
LookupQuery otherAccountGroupQuery(Session& session, const QString& group);

// The group descriptions for the group box.
QStringList otherAccountGroups(Session& session);

class Otherachelp : public LookupDialog {
    Q_OBJECT
public:
    explicit Otherachelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString ACCODE;
    QString ACDES;

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QComboBox* Combo1;
    LookupGrid* GRID;

public slots:
    void GRID_Click();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(const LookupQuery& query);
    void search(const LookupQuery& query);
    bool loading_ = false;
};

}  // namespace tamvex
