// The demo firm's imports: the client registrations as the exchanges' registration files
// leave them in UCC_CODE, and small sample files of every import, made for the firm's own
// clients and scrips, so that a new user can try the import screens.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;

// A snapshot of UCC_CODE per list date, made from the clients' exchange rows (one
// set-based statement a date); returns the rows.
qint64 addDemoRegistrations(Db& db, const QString& owner, const std::vector<QDate>& dates);

struct ImportSample {
    QString fileName;  // in the folder
    QString screen;    // "MG01/MG05/VANDU Imp" or "Import API"
    QString kind;      // the File Type (or the API file kind, or "Custom Import")
};

// Writes the sample files into the folder (created when missing), dated `date` where a
// file carries a date, and a README.txt that says which File Type reads each. The owner's
// clients, demat accounts and scrips fill them. Throws on a file or database error.
std::vector<ImportSample> writeImportSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
