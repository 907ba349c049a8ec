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

bool isDayHoldingName(const QString& name)
{
    if (name.size() != 11 || !name.endsWith(QLatin1String("HLD"))) return false;
    for (qsizetype i = 0; i < 8; ++i)
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9')) return false;
    return true;
}

QString qualifiedDayHolding(Engine engine, const QString& owner, const QString& name)
{
    if (!isDayHoldingName(name)) throw DbError(QStringLiteral("Invalid name: %1").arg(name));
    const QString stored = engine == Engine::Postgres ? name.toLower() : name;
    return Ident(owner) + QStringLiteral(".\"") + stored + QLatin1Char('"');
}

}  // namespace tamvex
