// The pay-in/pay-out shortage file: the firm's shortage list (settlement, client, scrip
// and quantities, comma-separated, one heading line) imported into PAYIN_PAYOUT_IMP, and
// the exchange's shortage reporting file written from it for a pay-in date: NSE
// "Shortage_reporting_<ddmmyyyy>.T01" with a header record "10" and detail records "20",
// BSE "Shortage_reporting_<dd-mm-yyyy>_<member id>.csv" with a heading line.
#pragma once

#include <QDate>
#include <QString>

#include "core/import/ImportFields.h"
#include "core/screen/Refusal.h"

namespace tamvex {

class Session;

namespace exports {

// A line of the shortage list that cannot be imported; the table is left as it was.
class ShortageLineError : public kit::Refusal {
public:
    ShortageLineError(qint64 line, const QString& reason);  // text(): "Line <n>: <reason>"
    explicit ShortageLineError(const kit::FieldRefusal& refusal);  // its text: the file, the line, the field
    qint64 line() const { return line_; }

private:
    qint64 line_;
};

// Checks every line of the file (eight fields, each read by its column: codes to their
// width, quantities 14,3, the type a whole number of 14 digits) and replaces the table's
// rows with them in one transaction. Throws ShortageLineError naming the file, the first bad
// line and its field (a line of more than eight fields is one: a quantity written "1,234.5"
// gives one); the table then keeps its rows. Blank lines are passed over. Returns the rows
// loaded; with none (an empty file, a heading alone) the table keeps its rows too. A row the
// database refuses throws kit::Refusal without the database's text; nothing is changed.
qint64 importShortageFile(Session& session, const QString& path);
// The "Validate" message of a shortage list that gave no row.
QString shortageNothingImportedText(const QString& path);

struct ShortageExportOptions {
    QString exchange;  // "NSE" exactly gives the NSE file; any other text the BSE file
    QDate payinDate;   // an invalid date selects no row
    bool actualCode = true;  // "Actual Code": the client's code; "Short Code": its SHORTNM
};

// The market type and the exchange's settlement number for a back-office settlement
// number and the exchange's own number of that settlement.
struct ShortageSettlement {
    QString marketType;
    QString settlementNo;
};
ShortageSettlement shortageSettlement(const QString& settNo, const QString& nseSettNo);

// The file's name: "Shortage_reporting_<ddmmyyyy pay-in>.T01" (NSE), else
// "Shortage_reporting_<dd-mm-yyyy today>_<BSE member id>.csv".
QString shortageFileName(Session& session, const ShortageExportOptions& options);

// Writes the file into the folder and returns its path (and, when asked, its detail lines);
// returns empty text (and writes nothing) when no row is selected.
QString writeShortageFile(Session& session, const ShortageExportOptions& options, const QString& folder,
                          qsizetype* lines = nullptr);

}  // namespace exports
}  // namespace tamvex
