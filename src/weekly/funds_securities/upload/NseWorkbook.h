// The NSE balance written into the template "Supervision_Sec.csv" of the program folder
// and saved there under a name that ends in the day's running file number, kept in
// EN_RECORD (one row per day and exchange "NSE", RECORD the last number used that day).
//
// The template is a comma-separated file: a sheet of the file's own name. The block from A1
// to M100000 (or further, for more clients) is replaced: rows 1 to 3 are the summary and
// heading rows, then one row per client with the grid's columns 1 to 13 as texts. The file
// is written as the template (Windows-1252, CRLF), its used rows and columns only.
#pragma once

#include <QString>
#include <optional>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct BalanceResult;

inline constexpr const char* kNseTemplate = "Supervision_Sec.csv";

// NSE_EXPORT fills the sheet "SuperVision_Sec" and names the file
// <member id>_<Mmm>_<yy>_C_<NN>.csv; NSE_EXPORT_NEW fills "Sheet2" (the template must also
// hold "Sheet1") and writes the month in capitals. The number is drawn, the file written
// and the counter advanced in one transaction; a number whose file already exists is
// passed over. The written path, or nullopt after a message (missing template, empty
// member id, a grid of another exchange or date). Other errors are thrown.
std::optional<QString> NSE_EXPORT(Session& session, const BalanceResult& shown);
std::optional<QString> NSE_EXPORT_NEW(Session& session, const BalanceResult& shown);

// The next file number of today for "NSE": the highest RECORD of today plus 1 (1 when none).
qint64 RECORD(Session& session);
// The file number as the name shows it: at least two digits ("01", "99", "100").
QString recordText(qint64 number);
// Records `number` as today's last "NSE" number: today's rows are replaced by one.
void RECORD_UPDATE(Session& session, qint64 number);

}  // namespace tamvex::fundsec
