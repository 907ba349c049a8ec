#include "core/lookups/BranchLookup.h"

namespace tamvex {

const CodeList kBranchList{"BRANCHMST", "CODE", "NAME"};

branchhelp::branchhelp(Session& session, QWidget* parent)
    : CodeLookup(session, parent, kBranchList, "branchhelp", QStringLiteral("Branch Help"),
                 {QStringLiteral("Branch Code"), QStringLiteral("Branch Name")})
{
}

void branchhelp::setPick(const QString& code, const QString& name)
{
    BRANCH = code;
    v_name = name;
}

}  // namespace tamvex
