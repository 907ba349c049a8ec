#include "weekly/shared/ScripSymbols.h"

namespace tamvex::weekly {

QString oneSymbolPerScrip(const QString& nodfile)
{
    return QStringLiteral("(SELECT SCRIPCD, MIN(SYMBOL) AS SYMBOL FROM %1 WHERE SCRIPCD IS NOT NULL GROUP BY SCRIPCD)")
        .arg(nodfile);
}

}  // namespace tamvex::weekly
