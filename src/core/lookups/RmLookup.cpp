#include "core/lookups/RmLookup.h"

namespace tamvex {

const CodeList kRmList{"RMMASTER", "RMCODE", "RMDESC"};

rmhelp::rmhelp(Session& session, QWidget* parent)
    : CodeLookup(session, parent, kRmList, "rmhelp", QStringLiteral("RM Help"),
                 {QStringLiteral("RM Code"), QStringLiteral("RM Name")})
{
}

void rmhelp::setPick(const QString& code, const QString& name)
{
    RMCODE = code;
    v_name = name;
}

}  // namespace tamvex
