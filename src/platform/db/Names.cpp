#include "platform/db/Names.h"

#include "platform/db/Db.h"

namespace tamvex {

bool isIdent(const QString& name)
{
    if (name.isEmpty() || name.size() > 30) return false;
    const QChar c0 = name[0];
    if (c0 < QLatin1Char('A') || c0 > QLatin1Char('Z')) return false;
    for (qsizetype i = 1; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

QString Ident(const QString& name)
{
    if (!isIdent(name)) throw DbError(QStringLiteral("Invalid name: %1").arg(name));
    return name;
}

QString qualified(const QString& owner, const QString& table)
{
    return Ident(owner) + QLatin1Char('.') + Ident(table);
}

}  // namespace tamvex
