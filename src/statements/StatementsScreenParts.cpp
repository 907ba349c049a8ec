#include "statements/StatementsScreenParts.h"

#include "core/rules/DateRoutines.h"

namespace tamvex::statements {

QDate typedDate(Session& session, const QString& text)
{
    QString t = text;
    if (t.isEmpty() || !NormalizeDateText(session, t)) return {};
    return QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
}

}  // namespace tamvex::statements
