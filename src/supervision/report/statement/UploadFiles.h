// The exchanges' upload files of the statement, written into the program folder: the NSE
// workbook filled from the template "Supervision.xlsx", and the BSE, MCX and NCDEX CSV
// files from the date's stored statement row.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "supervision/report/statement/Statement.h"

namespace tamvex {

class Session;

namespace supv {

// What the statement grid shows: the date it was built for and its twelve value texts.
struct ShownStatement {
    QDate date;
    QStringList values;  // column 4 of rows 2 to 13
    bool isShown() const { return date.isValid() && values.size() == 12; }
};

// An amount as the CSV files and the history write it: plain decimal, "." as separator, no
// trailing zeros (250.5, 100, -20.25).
QString plainAmount(double value);

// The lines of each CSV file (without line ends).
QStringList bseUploadLines(const StatementItems& row);
QStringList mcxUploadLines(const QDate& date, const StatementItems& row);
QStringList ncdexUploadLines(const QString& memberId, const QString& companyName, const StatementItems& row);

// The file names (before safeFileName): the member id, the date as ddmmyyyy.
QString bseUploadName(const QString& memberId, const QDate& date);
QString mcxUploadName(const QString& memberId, const QDate& date);
QString ncdexUploadName(const QString& memberId, const QDate& date);

// "Export For Upload" for the exchange of the Exchange box ("BSE", "MCX", "NCDEX"; any
// other text writes the NSE workbook) and the As On Date in its box. Refused unless the
// statement grid shows the statement of that date; a missing template is refused with
// "Missing File ! - <path>". An existing file is replaced only when the user agrees.
// Returns the path written, or empty text when the user kept the existing file.
QString exportForUpload(Session& session, const QString& exchange, const QDate& asOnDate, const ShownStatement& shown);

}  // namespace supv
}  // namespace tamvex
