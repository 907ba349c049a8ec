// The demo firm's imports: the client registrations as the exchanges' registration files
// leave them in UCC_CODE, and small sample files of every import, made for the firm's own
// clients and scrips, so that a new user can try the import screens; the samples of the
// clearing statements and pay-in shortages imported by the program's own readers.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;
struct ConnectInfo;

// A snapshot of UCC_CODE per list date, made from the clients' exchange rows (one
// set-based statement a date); returns the rows.
qint64 addDemoRegistrations(Db& db, const QString& owner, const std::vector<QDate>& dates);

struct ImportSample {
    QString fileName;  // in the folder
    QString screen;    // "MG01/MG05/VANDU Imp" or "Import API"
    QString kind;      // the File Type (or the API file kind, or "Custom Import")
};

// The kind of the sample of the pay-in shortage import of the Export Reports screen.
inline constexpr const char* kShortageSample = "Payin Payout Shortage";
// The kind of the sample of the margin detail's FDR cash file import.
inline constexpr const char* kFdrCashSample = "FDR CASH FILE";
// The kind of the sample of the Balance Reporting screen's repledge import: the clearing
// corporation's file of the capital market segment (segment NSE, file type CC01).
inline constexpr const char* kRplgSample = "Rplg File NSE CC01";

// Writes the sample files into the folder (created when missing), dated `date` where a
// file carries a date, and a README.txt that says which File Type reads each. The owner's
// clients, demat accounts and scrips fill them. Throws on a file or database error.
std::vector<ImportSample> writeImportSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

// Imports the samples written for `date` whose rows the screens of that date show, through the
// program's own readers over a session of its own: the clearing statements (MG01, MG05,
// MG11), which the collateral deposit and the supervision statement read, the pay-in
// shortages, which the Export Reports screen exports, and the clearing corporation's
// repledge file (EN_STOCKRPLG). Returns the files imported.
int importDemoSamples(const ConnectInfo& info, const QString& owner, const QString& folder, const std::vector<ImportSample>& samples,
                      const QDate& date);

}  // namespace tamvex
