#include "weekly/shared/SqlText.h"

namespace tamvex::weekly {

QString nvlSql(const QString& a, const QString& b)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %1 END").arg(a, b);
}

QString concatSql(const QString& a, const QString& b)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 WHEN %2 IS NULL THEN %1 ELSE %1 || %2 END").arg(a, b);
}

}  // namespace tamvex::weekly
