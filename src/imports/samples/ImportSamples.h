// Small sample files of every import, made for the demo firm's own clients and scrips, so
// that a new user can try the import screens on a demo data source.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;
class Settings;

// Where the sample files of a data source live: "samples" in a SQLite data source's
// folder, else "<data folder>/<NAME>/samples".
QString importSamplesFolder(const Settings& settings, const QString& dataSource);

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
