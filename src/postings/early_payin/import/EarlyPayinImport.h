// The exchange's early pay-in files of a folder loaded into EARLY_PAYIN for one credit date.
//
// Every file of the folder (hidden and system files left out, in name order) is read as
// Windows-1252 text through the shared line reader: its first line is a header, the others
// are split at every comma (no quoting). Layouts, fields from 0:
// - NSE: 0 record type (only lines whose type reads as the number 20), 1 symbol, 2 series,
//   4 client, 5 settlement type letter, 6 exchange settlement number, 7 quantity, 8 success
//   flag (blanks trimmed).
// - EDIS (the "EDIS" box, whatever the exchange): 0 record type (exactly "20"), 1 type
//   letter, 2 settlement number, 3 symbol, 4 series, 5 client, 7 quantity; flag "S".
// - BSE: every line; 0 settlement number, 1 scrip, 4 quantity, 5 client; series "EQ", flag "S".
// A line gives a row for each SETTFILE settlement of its exchange number whose SETTNO begins
// with "N" and the type letter ("M" -> "G", "Z" -> "U"), or for BSE with "BR" or "BG".
// SCRIPCD: SHAREMST by symbol and series, else series "EQ", "BE", "BZ", else the NODFILE row of
// station "B". With the client option "N" a code that is a client's SHORTNM becomes its
// PAR_CODE. For BSE a BR (BG) row whose scrip has trades of the credit date delivered in the
// BO (BU) settlement of the same number moves there.
//
// The import replaces only the credit date's rows, in one transaction under the shared
// locked replace; other dates' rows stay. Fields are read to EARLY_PAYIN's columns (a blank
// client code refused, quantities whole numbers of NUMBER(14)); a line that cannot be read
// refuses the whole import naming the file, the line and the field, and nothing is changed.
// When no file holds a data line each is named ("<file> has no data lines").
#pragma once

#include <QString>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::earlypayin {

// What the import takes from the early pay-in screen.
struct ImportOptions {
    bool fileImport = false;                  // "File Import": unticked, the import does nothing
    bool edis = false;                        // "EDIS": the EDIS layout whatever the exchange
    QString exchange = QStringLiteral("NSE");  // "Exch": "BSE" gives the BSE layout
    QString settNo;                           // "SettNo": must not be empty (the rows take the file's)
    QString creditDateText;                   // "Credit Date", dd-mm-yyyy
    QString clientOption;                     // EN_7DAYS_CLIENT as the screen read it: "N" maps short names
    QString folder;                           // "Data Folder": every file in it is read
    std::function<void(const QString& path)> reading = {};  // the file being read ("File Imp")
};

enum class ImportOutcome {
    NotRun,           // "File Import" unticked: nothing done, nothing said
    Refused,          // a box or a line was refused ("Validate"): nothing changed
    NothingImported,  // no line gave a row: nothing changed, said so
    Imported,         // the credit date's rows replaced, "File imported Successfully" shown
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::NotRun;
    qint64 rows = 0;  // rows stored for the credit date
};

// The "Import" button of the early pay-in screen: reports through the session's Ui.
// Database errors reach the caller with nothing changed.
ImportResult importEarlyPayinFiles(Session& session, const ImportOptions& options);

// The settlement prefix of an NSE or EDIS line's type letter: "N" -> "NN", "M" -> "NG",
// "Z" -> "NU", any other text after "N" as it is.
QString nseSettlementPrefix(const QString& typeLetter);

}  // namespace tamvex::earlypayin
