// Branch lookup of the charge slabs ("Branch Help"): the branches of FRANMASTER, whose codes
// the clients carry in BRANCHIND. A pick leaves the code in v_brcode and the name in v_name.
#pragma once

#include "core/lookups/CodeLookup.h"

namespace tamvex {

extern const CodeList kFranchiseList;

class franhelp : public CodeLookup {
    Q_OBJECT
public:
    explicit franhelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString v_brcode;
    QString v_name;

protected:
    void setPick(const QString& code, const QString& name) override;
};

}  // namespace tamvex
