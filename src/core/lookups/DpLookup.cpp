#include "core/lookups/DpLookup.h"

namespace tamvex {

const CodeList kDpList{"DPMASTER", "DPCODE", "DPNAME"};

dphelp::dphelp(Session& session, QWidget* parent)
    : CodeLookup(session, parent, kDpList, "dphelp", QStringLiteral("DP Help"),
                 {QStringLiteral("DP ID"), QStringLiteral("DP Name")})
{
}

void dphelp::setPick(const QString& code, const QString& name)
{
    V_Code = code;
    v_name = name;
}

}  // namespace tamvex
