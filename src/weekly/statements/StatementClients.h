// The clients of a statement run: the client master's rows that pass the screen's
// conditions, numbered 1, 2, ... in code order. The run keeps them in the per-connection
// table STMT_CLIENTS (SEQ, PAR_CODE and the linked accounts the fund rows read), so that
// each kind of statement row is one statement for all of them, and in memory for the pages.
#pragma once

#include <QString>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace statements {

struct StatementOptions;

inline constexpr const char* kClientTable = "STMT_CLIENTS";

struct StatementClient {
    int seq = 0;  // 1 for the first client of the run
    QString code, name, branch;
    QString email;  // EMAILNO with every "," turned into ";"
    QString ucc;    // SHORTNM, or the code when there is none
    QString pan;
    // The client block.
    QString add1, add2, add3, add4, city, state, pincode, mobile, rawEmail;
};

// The client master's conditions of the run (each an " AND ..." on the master p), with
// their binds. The activity list MAXTRDATE must exist unless "UCC CODE ONLY" or
// "Financial Reporting Code" is ticked.
struct ClientConditions {
    QString sql;
    Binds binds;
};
ClientConditions clientConditions(Session& session, const StatementOptions& o);

// Rebuilds STMT_CLIENTS and returns its rows in order. DbError on failure.
std::vector<StatementClient> listClients(Session& session, const StatementOptions& o);

// Drops the run's per-connection tables.
void dropClientTable(Session& session);

}  // namespace statements
}  // namespace tamvex
