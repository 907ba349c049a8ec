// The day's pay-in obligations per client (capital market, F&O, currency, MCX, NCDEX bills)
// against the client's real-date ledger balance (DRCRCODE_REAL of the clearing date): what
// the client's money covers and what the firm pays in for the client. Or, for the charges
// view, the day's bill charges summed per segment. The sheet is what the screen shows and
// what the export writes.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::updown {

struct UpDownOptions {
    QString dateText;     // the bill date, dd-mm-yyyy
    QString clrDateText;  // the date of the ledger balances, dd-mm-yyyy
    bool expenses = false;
    QStringList excludedCodes;  // UPDOWN_EXCLUDED_CODES
    QString ownTradingMember;   // OWN_TRADING_MEMBER_CODE: its balance counts 0
    bool operator==(const UpDownOptions&) const = default;
};

// One client of the obligation report, amounts in paise.
struct UpDownLine {
    QString code;
    qint64 cm = 0, fo = 0, cur = 0, mcx = 0, ncdex = 0, total = 0, clrBal = 0, clientPayin = 0, proPayin = 0;
};

// The grid's texts: a header row and the rows under it (the obligation report ends with an
// empty row and the total line).
struct UpDownSheet {
    QStringList header;
    std::vector<QStringList> rows;
    int listed = 0;  // clients (obligations) or segments with bills (charges)
};

// The latest FOMARGIN date before `date`; the date itself when there is none.
QDate clrDateFor(Session& session, const QDate& date);

// The message naming the run that builds the balances when DRCRCODE_REAL has no rows for
// the clearing date (DbError when the table is missing); nullopt when it has.
std::optional<QString> missingBalances(Session& session, const QDate& clrDate);

// The client's pay-in split of an obligation (total < 0) against a balance.
void splitPayin(UpDownLine& line);

// The obligation lines of the date, in code order; DbError naming the run that builds the
// balances when DRCRCODE_REAL has no rows for the clearing date.
std::vector<UpDownLine> upDownLines(Session& session, const QDate& date, const QDate& clrDate, const UpDownOptions& options);

// Show: checks the dates (a "Validate" message and nullopt), then builds the sheet; a date
// without obligations or charges says so and gives nullopt.
std::optional<UpDownSheet> showUpDown(Session& session, const UpDownOptions& options);

// "<program folder>/UPDOWN_<dd-mm-yyyy>.csv".
QString upDownExportPath(Session& session, const QString& dateText);
// The sheet as CSV (Windows-1252, CRLF), written whole or not at all.
void writeUpDownCsv(const UpDownSheet& sheet, const QString& path);

}  // namespace tamvex::updown
