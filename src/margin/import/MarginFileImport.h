// The clearing corporations' client margin files of a trade date (NSE, BSE, MCX) into
// MARGIN_MG02, MARGIN_BSE and MARGIN_MG02_MCX: the name and date checks, the whole file
// checked before anything changes, then the date's rows replaced in one transaction.
#pragma once

#include <QDate>
#include <QString>

#include "core/import/ImportFrame.h"

namespace tamvex {

class Session;

namespace margin {

enum class MarginExchange { Nse, Bse, Mcx };

struct MarginImportOptions {
    MarginExchange exchange = MarginExchange::Nse;
    QString dateText;  // Trade Date, dd-mm-yyyy
    QString basis;     // Import Basis: "Actual" copies the file's code, "Short" maps it through SHORTNM
    QString path;      // File Name
    kit::RecordsShown records = {};
};

// How a run ended; the screen moves the focus by it.
enum class MarginImportOutcome {
    Imported,      // the date's rows replaced, "File imported Successfully" shown
    DateMissing,   // "Trade Date is Missing!"
    BasisMissing,  // "Import Basis Selection is Mandatory!"
    FileInvalid,   // "File Name is  Missing or Invalid!"
    WrongDate,     // "File Does not Belong to Given Date!"
    BadLine,       // a line that cannot be read: said so naming it, nothing changed
    NoDataLines,   // "<file> has no data lines: nothing was imported", nothing changed
};

// The default file: FOLDERS of PARA, "C_MG02_", the NSE member id, "_", the date's digits, ".Csv".
QString defaultMarginFile(Session& session, const QString& dateText);

// The table an exchange's file goes into.
QString marginTable(MarginExchange exchange);

// Runs the import of the exchange's file. Database errors reach the caller; nothing is
// changed unless the whole run commits.
MarginImportOutcome importMarginFile(Session& session, const MarginImportOptions& options);

// Makes sure the three margin tables exist in the owner's schema.
void ensureMarginFileTables(Session& session);

}  // namespace margin
}  // namespace tamvex
