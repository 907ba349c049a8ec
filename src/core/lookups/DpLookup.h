// Depository participant lookup `dphelp` ("DP Help"): the participants of DPMASTER. A pick
// leaves the DP id in V_Code and the participant's name in v_name.
#pragma once

#include "core/lookups/CodeLookup.h"

namespace tamvex {

extern const CodeList kDpList;

class dphelp : public CodeLookup {
    Q_OBJECT
public:
    explicit dphelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString V_Code;
    QString v_name;

protected:
    void setPick(const QString& code, const QString& name) override;
};

}  // namespace tamvex
