// Identifiers built at run time (owners, links, tables named from data).
#pragma once

#include <QString>

namespace tamvex {

enum class Engine;

// True when name matches [A-Z][A-Z0-9_]{0,29}: a name that both engines take unquoted.
bool isIdent(const QString& name);

// Returns name when it is a valid identifier; throws DbError ("Invalid name: ...") otherwise.
QString Ident(const QString& name);

// "OWNER.TABLE", both parts checked by Ident.
QString qualified(const QString& owner, const QString& table);

// A day's holding table named eight digits then "HLD" ("15032024HLD"): a name that begins
// with a digit, which both engines take only quoted. isDayHoldingName checks the pattern;
// qualifiedDayHolding gives OWNER."15032024HLD" (owner checked by Ident), the name quoted
// as the engine keeps an unquoted one (lower case on PostgreSQL), so that Catalog finds it
// under "15032024HLD"; any other name throws DbError ("Invalid name: ...").
bool isDayHoldingName(const QString& name);
QString qualifiedDayHolding(Engine engine, const QString& owner, const QString& name);

}  // namespace tamvex
