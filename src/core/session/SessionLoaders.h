// Connection-level settings read into the session: the financial year and the links to
// the separate databases. The connect step runs both; screens run them again when they load.
#pragma once

#include "platform/db/Db.h"

namespace tamvex {

class Session;

// A link or owner name in SYSTEM.DBMAST that is no plain identifier.
class InvalidLinkError : public DbError {
public:
    using DbError::DbError;
};

// gFinYearFromDate, gFinYearToDate (today when empty) and gInclClosed ("N" when empty) from
// the first PARA row; DbError when PARA has no row.
void LoadFinancialYear(Session& session);

// The links and owners of the separate databases from SYSTEM.DBMAST (rows with SEP_DB "Y").
// Throws InvalidLinkError when a link or owner read there is not a valid identifier.
void LoadSeparateDatabases(Session& session);

}  // namespace tamvex
