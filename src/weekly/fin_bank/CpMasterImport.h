// The custodial participant master of an exchange (frame "CP MASTER"): a CSV file loaded
// into EN_CPMASTER for one date and exchange, without the participants that are the
// member's own clients active in that exchange's segment; or the removal of that date's
// rows.
//
// The file: a header line, then one participant a line, fields split at each comma as
// they stand (blanks and quotes kept). MCX: code, name. Other exchanges: category, code,
// name (apostrophes become blanks), registration or passport number, PAN, investor
// category, margin indicator, main code. Each field must fit its EN_CPMASTER column and the
// code must not be blank. Empty lines are skipped; further fields ignored.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::finbank {

struct CpImportRequest {
    QString fromText;  // the screen's From date
    QString exchange;  // Combo2: "BSE", "FO", "CD", "MCX", "NCDEX"
    QString path;      // Text6
    bool deleteRows = false;  // Check7 "DELETE"
};

enum class CpImportOutcome { Imported, Deleted, FileMissing, DateMissing, Refused, NothingImported };

struct CpImportResult {
    CpImportOutcome outcome = CpImportOutcome::Refused;
    qint64 counter = 0;  // the header and the records read; 0 when the file held none
};

// The whole file is read and checked (field count, widths, the code) before anything
// changes; a bad line is named with the file and the field, and nothing changes. Then, in one transaction, the date's rows of the
// exchange are deleted, the file's rows inserted and the member's own clients taken out.
// A file without a record changes nothing and says kit::noDataLinesText. Tells the user the
// outcome; a database failure while storing changes nothing and is told without the
// database's text.
CpImportResult importCpMaster(Session& session, const CpImportRequest& request);

}  // namespace tamvex::finbank
