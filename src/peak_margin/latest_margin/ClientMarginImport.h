// The client margin file (NMASS file) of the "Latest Margin" screen's "NMASS files" area into
// EN_NMASS, for one date and segment. The file's name tells its layout and date: a "CM" file
// begins with "CMMrgnDtlsLevel3_CM", another segment's with "ClientMargin_" and the segment
// (15 characters compared), and the last 12 characters begin with the date as ddmmyyyy.
// The first line is the heading; empty lines, "All amounts in Rs." notes and the "Total" line
// are passed over; each other line is a client: field 4 the code (never blank), 5 cash, 6
// non-cash, 10 ("CM") or 11 the total margin; a line of more fields than the heading (a number
// written "1,234.50") is refused. A client without a row of the date and segment gets one; a
// client that has rows keeps their cash and gets the non-cash and total margin; rows without
// a client that earlier runs of the same file left go. Every line is checked first: one
// transaction under the date's and segment's lock; a file without a client changes nothing.
#pragma once

#include <QDate>
#include <QString>

#include "core/import/ImportFrame.h"

namespace tamvex::peak {

enum class NmassFileFit { Fits, WrongFile, WrongDate };
// Whether the file name (without folder) fits the segment and the date.
NmassFileFit nmassFileFit(const QString& name, const QString& segment, const QDate& date);

struct NmassImportResult {
    kit::ImportStatus status = kit::ImportStatus::Imported;
    bool dateRefused = false;  // the date box, not the file box, is to be corrected
};

// The success text of one of the "NMASS files" imports: "File imported Successfully" and a
// line naming the import and its file, so that the frame's boxes tell apart.
QString nmassImportedText(const QString& what, const QString& path);

NmassImportResult importClientMargin(Session& session, const kit::ImportRequest& request, const QString& segment);

// The latest bill date before `date` (COBILL in commodity mode, else FOBILL); null when none.
QDate previousBillDate(Session& session, const QDate& date);

}  // namespace tamvex::peak
