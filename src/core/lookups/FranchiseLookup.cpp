#include "core/lookups/FranchiseLookup.h"

namespace tamvex {

const CodeList kFranchiseList{"FRANMASTER", "CODE", "NAME"};

franhelp::franhelp(Session& session, QWidget* parent)
    : CodeLookup(session, parent, kFranchiseList, "franhelp", QStringLiteral("Branch Help"),
                 {QStringLiteral("Branch Code"), QStringLiteral("Branch Name")})
{
}

void franhelp::setPick(const QString& code, const QString& name)
{
    v_brcode = code;
    v_name = name;
}

}  // namespace tamvex
