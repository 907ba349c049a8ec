// Relationship-manager lookup `rmhelp` ("RM Help"): the relationship managers of RMMASTER,
// whose codes are the ones the clients' RMCODE holds. A pick leaves the code in RMCODE and
// the name in v_name.
#pragma once

#include "core/lookups/CodeLookup.h"

namespace tamvex {

extern const CodeList kRmList;

class rmhelp : public CodeLookup {
    Q_OBJECT
public:
    explicit rmhelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString RMCODE;
    QString v_name;

protected:
    void setPick(const QString& code, const QString& name) override;
};

}  // namespace tamvex
