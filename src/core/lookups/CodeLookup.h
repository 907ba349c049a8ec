// A lookup of one master's codes and names (branches, relationship managers, depository
// participants): the whole list by code when it opens; typing narrows it to the codes, or
// the names, that begin with the text. A click or Enter on a row picks it; "Exit(Esc)" or
// Esc leaves with nothing picked.
#pragma once

#include <QString>
#include <QStringList>

#include "core/lookups/LookupDialog.h"
#include "core/lookups/LookupQuery.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

// A master listed by a code lookup, in the session owner's schema.
struct CodeList {
    const char* table;
    const char* code;  // its code column; rows without a code are not listed
    const char* name;  // its name column
};

// Code and name of the master's rows, by code: all of them for an empty text, else those whose
// code begins with the text or whose name, in capitals, does.
LookupQuery codeListQuery(Session& session, const CodeList& list, const QString& text);

class CodeLookup : public LookupDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    LookupGrid* grid;

public slots:
    void grid_Click();
    void Command1_Click();

protected:
    CodeLookup(Session& session, QWidget* parent, const CodeList& list, const char* objectName, const QString& caption,
               const QStringList& titles);

    // Leaves the picked row's code and name (both empty at every opening) in the results.
    virtual void setPick(const QString& code, const QString& name) = 0;

    void Form_Load() override;

private:
    void fill(const QString& text);
    const CodeList list_;
    const QStringList titles_;
    bool loading_ = false;
};

}  // namespace tamvex
