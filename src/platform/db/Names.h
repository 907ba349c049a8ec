// Identifiers built at run time (owners, links, tables named from data).
#pragma once

#include <QString>

namespace tamvex {

// True when name matches [A-Z][A-Z0-9_]{0,29}: a name that both engines take unquoted.
bool isIdent(const QString& name);

// Returns name when it is a valid identifier; throws DbError ("Invalid name: ...") otherwise.
QString Ident(const QString& name);

// "OWNER.TABLE", both parts checked by Ident.
QString qualified(const QString& owner, const QString& table);

}  // namespace tamvex
