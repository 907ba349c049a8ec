// The back-office tables that the program relies on, created for a new data source.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// Creates every back-office table, column and index of the owner's schema that is
// missing (idempotent), the fixed schemas SYSTEM (DBMAST), CURR and COMM, and the
// owner's SYSDBSEQUENCE.
void createBackOfficeSchema(Db& db, const QString& owner = QStringLiteral("SYSADM"));

}  // namespace tamvex
