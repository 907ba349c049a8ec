// The margin statements as files: one statement file per client of the PCR rows of the two
// days (text of 60 lines a page at 12 characters an inch, or PDF) in a dated folder of the
// export path, with the export log, and the same files mailed to each client's first address
// with the mail log of what really happened to each mail.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "margin/statement/MarginStatement.h"
#include "platform/ui/ReportText.h"

namespace tamvex {

class Session;

namespace margin {

struct StatementFileOptions {
    QString exportPath;     // Export Path
    int convention = 1;     // File Name Convention: 1 MGN_<D>_<code>_<W>, 2 MGN_<code>_<D>_<W>, 3 RevMGN_<code>_<D>_<W>
    bool pdf = false;       // Export in PDF Format
    bool clientFolders = true;  // Make Client Folders
};

// The text pages of the statement files and the print file: 60 lines at 12 characters an inch.
TextPageSetup statementTextPage();

// Dos Print: the statement of the client box, or of every client, as text (also when PDF is
// ticked) in "<program folder>/report.txt", printed (kit::printTextFile). Returns the file.
QString printStatements(Session& session, const StatementOptions& o);

// "NSE" for "N", "BSE" for "B", "MCX" otherwise.
QString exchangeWord(const QString& exchangeCode);

// The file of a client's statement (the code passes safeFileName).
QString statementFilePath(const StatementOptions& o, const StatementFileOptions& f, const QString& client);

struct ClientFile {
    QString code, email, name, path;
};

// The clients of the PCR rows of the two days (or the one client), each with its EMAILNO.
std::vector<ClientFile> statementClients(Session& session, const StatementOptions& o);

// Writes each listed client's statement file (the dated and client folders made as needed;
// text files all put in place together at the end) from one query of every client's rows;
// `shown` gets each client as its file is written (a text file's text is made beforehand,
// with those of the clients around it). Returns the clients with their files; with none,
// nothing is written.
std::vector<ClientFile> writeStatementFiles(Session& session, const StatementOptions& o, const StatementFileOptions& f,
                                            const std::function<void(const QString&)>& shown = {});

// Export: checks the path ("Export Path is Missing!", "Specified Path Does not Exist!"),
// writes the files and the export log "<path>/<D>/mgn_<code>_<D>.csv", then says
// "Files Successfully Exported" with the count and the folder (with no client of the day,
// that nothing was exported, and writes nothing). False when a check refused the run.
bool exportStatements(Session& session, const StatementOptions& o, const StatementFileOptions& f,
                      const std::function<void(const QString&)>& shown = {});

// EMail: the files of the clients with an address, each mailed to the first address of its
// EMAILNO, and the mail log "<path>/mgn_<W>_<D>.csv" with each mail's outcome. False when
// nothing was sent for want of mail settings.
bool mailStatements(Session& session, const StatementOptions& o, const StatementFileOptions& f,
                    const std::function<void(const QString&)>& shown = {});

}  // namespace margin
}  // namespace tamvex
