// The statement screen's own tables: the clearing corporations' names (FIN_PARA, one row)
// and the log of the clients whose statements a run has written (FIN_ROS_CODE).
#pragma once

#include <QStringList>
#include <optional>

#include "core/schema/OwnTable.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

extern const OwnTable kFinPara;
extern const OwnTable kFinRosCode;

// Both tables, as the screen makes sure of them when it opens. DbError on failure.
void ensureStatementTables(Session& session);

// The first row of FIN_PARA (a NULL column is empty text); nullopt when it has none.
std::optional<ClearingNames> loadClearingNames(Session& session);
// The value longer than its column, named by its box label; nullopt when all fit.
std::optional<QString> clearingNamesTooLong(const ClearingNames& names);
// Replaces the row in one transaction; a failure keeps the earlier row.
void saveClearingNames(Session& session, const ClearingNames& names);

// Empties the log.
void clearExportLog(Session& session);
// Logs the clients as exported for the date (EXP "Y"), in one transaction.
void logExported(Session& session, const QDate& date, const QStringList& codes);

}  // namespace tamvex::statements
