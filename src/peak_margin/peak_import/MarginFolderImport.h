// The margin file folder import of the peak screens: one date's files of a folder into
// PEAK_MAX or PEAK_MAX_NEW. The date's rows are replaced in one transaction under the date's
// lock; every file of the folder is read by its family (PeakFileFamilies), every line checked
// (fields, numbers, widths, the name's date) as it is written, with the back-office code the
// mapping passes (PeakCodeMapping) give it. A bad line, a file of another
// date, a file of a family without a data line or a master with two rows for one code leaves
// the table as it was. A client line's code, or a member line's member code, is never blank;
// the margin is a number to the column (NCDEX: the sum of two fields' leading numbers). Files
// of no family are not read and are listed to the user; a folder with none of a known family
// is refused and changes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "peak_margin/peak_import/PeakFileFamilies.h"

namespace tamvex {
class Session;
}

namespace tamvex::peak {

struct FolderImportOptions {
    bool commodity = false;   // the commodity back office's families and passes
    bool newPeak = false;     // PEAK_MAX_NEW: a 27-character NSE cash name is snapshot "06"
    bool shortBasis = false;  // new peak, capital market: last pass by short name ("Short")
    bool latest = false;      // LATEST_MARGIN, then the date's EN_NMASS total margins
    QString proCode;          // latest margin: the code of rows whose client code begins "PRO"
    QString dateText;         // dd-mm-yyyy
    QString folder;
    std::function<void(const QString& path)> pathShown = {};                   // the path box
    std::function<void(const QString& file, qint64 line)> progress = {};       // the progress label
};

enum class FolderImportOutcome {
    Imported,       // "File imported Successfully"
    DateMissing,    // "Date is Missing"
    FolderMissing,  // the folder does not exist: nothing changed
    NoFiles,        // the folder holds no file of a known kind: nothing changed
    WrongDate,      // " File Does not Belong to Given Date!": nothing changed
    Refused,        // a setting is missing: said so, nothing changed
};

struct FolderImportResult {
    FolderImportOutcome outcome = FolderImportOutcome::Imported;
    qint64 rows = 0;
    QStringList skipped;  // files of no family, not read
};

// Runs the import. A bad line or a database error reaches the caller (ImportError naming the
// file and line, DbError) after everything was rolled back. The latest-margin import then gives
// the date's EN_NMASS rows of each client code and segment the new margin (copyLatestMargins)
// in the same transaction: when that is refused the date's rows of both tables stay as they were.
FolderImportResult importMarginFolder(Session& session, const FolderImportOptions& options);

// The table the options write.
QString peakTableName(const FolderImportOptions& options);

// The date's EN_NMASS rows whose code and segment are a LATEST_MARGIN row's client code and
// segment take its margin; other rows keep theirs. One transaction. Refused (kit::Refusal naming
// them, nothing changed) when a client code and segment has two rows of the date.
void copyLatestMargins(Session& session, const QDate& date);

}  // namespace tamvex::peak
