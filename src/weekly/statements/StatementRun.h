// The statement run of the screen "Financial and Holding Format": for every client of the
// list, one HTML statement of funds and one of securities (commodities in the commodity back
// office) in the dated folder under the program folder, and the client logged in
// FIN_ROS_CODE once both pages are written, so that a stopped run resumes with
// "UnExported Code".
//
// The run is set-based: the activity list, the securities movement table and the client
// list are built once; the fund rows and the securities rows are one statement each for all
// clients, read in client order; the pages are made on other threads meanwhile and put in
// place a batch at a time.
#pragma once

#include <QString>

namespace tamvex {

class Session;

namespace statements {

struct StatementOptions;

struct StatementRunResult {
    bool refused = false;  // nothing was written: a table the run reads had no rows or the run had no
                           // client (the user was told), or the user kept the pages that exist
    QString folder;        // the plain dated folder
    int clients = 0;       // clients written
};

// DbError or TextFileError on failure, naming the client whose pages were being written (or
// the first of a batch of pages that could not be put in place); the clients whose pages
// were put in place before it stay logged and their pages stay.
StatementRunResult runStatements(Session& session, const StatementOptions& o);

// The run's work tables: the activity list and, in the capital market, the securities
// movement table of the period and the typed code range.
void buildWorkTables(Session& session, const StatementOptions& o);

// "Successfully Generated " and the dated folder, with the clients whose pages were written.
QString generatedMessage(const StatementRunResult& result);

}  // namespace statements
}  // namespace tamvex
