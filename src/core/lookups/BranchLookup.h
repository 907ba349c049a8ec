// Branch lookup `branchhelp` ("Branch Help"): the branches of BRANCHMST, whose codes are the
// ones the clients' BRANCHIND holds. A pick leaves the code in BRANCH and the name in v_name.
#pragma once

#include "core/lookups/CodeLookup.h"

namespace tamvex {

extern const CodeList kBranchList;

class branchhelp : public CodeLookup {
    Q_OBJECT
public:
    explicit branchhelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString BRANCH;
    QString v_name;

protected:
    void setPick(const QString& code, const QString& name) override;
};

}  // namespace tamvex
