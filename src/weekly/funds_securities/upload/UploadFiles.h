// The files of the balance screen, written from what "Show" produced (not from what the
// grid displays): "Export", a CSV copy named after the exchange and the as-on date, and
// "Export For Upload", the exchange's own file.
//
//   "Export"                 <exchange>_<ddmmyyyy as on>.csv
//   upload NSE               <station N member id>_<Mmm>_<yy>_C_01.csv (month and year of the as-on date)
//   upload BSE               <station B member id>_CFS_<ddmmyyyy today>.csv
//   upload MCX (CAP mode)    MCX_<ddmmyyyy today>.xlsx, one sheet of the grid
//   upload NCDEX             NCDEX_<member id>_WEEKLYDAYWISE_FUNDSECBAL_<ddmmyyyy as on>.csv
//   upload ICEX              <member id>_CFSC_<ddmmyy as on>.csv
//   upload MCX (COM), MCXCOM the MCX workbooks (McxWorkbooks.h)
//   upload NMCE              nothing
//
// CSV files hold every grid row, heading rows included, columns 1 onwards, the cells'
// texts joined by commas without quoting (a comma, CR or LF inside a cell becomes a blank,
// so that each field stays under its heading), Windows-1252 with CRLF, in the program
// folder. An existing file is replaced only when the user agrees, and a grid without data
// rows writes nothing (FileExport.h).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct BalanceResult;
struct GridSheet;

// What the screen's boxes say when an export is asked for.
struct ExportBoxes {
    QString exchange;
    QString asOnText;
    bool newWorkbook = false;  // "New"
};

// True when `shown` holds a "Show" of the exchange and as-on date that the boxes name;
// otherwise tells the user ("Validate") and answers false.
bool matchesShown(Session& session, const BalanceResult* shown, const QString& exchange, const QString& asOnText);

// "Export". The path written, or nullopt when nothing was written (the user was told why,
// or chose not to replace a file). Errors of the write are thrown.
std::optional<QString> exportBalance(Session& session, const BalanceResult* shown, const ExportBoxes& boxes);

// "Export For Upload", as the table above; refuses when the name needs a member id that is
// empty.
std::optional<QString> exportForUpload(Session& session, const BalanceResult* shown, const ExportBoxes& boxes);

// Fields joined by commas without quoting; a comma, CR or LF inside a field becomes a blank.
QString plainCsvLine(const QStringList& fields);
// Writes the grid as CSV to the path (Windows-1252, CRLF, all or nothing).
void writeGridCsv(const GridSheet& sheet, const QString& path);

// "File Successfully Exported : <path>" (title "Message").
void reportExported(Session& session, const QString& path, const QString& lead = QStringLiteral("File Successfully Exported : "));

}  // namespace tamvex::fundsec
