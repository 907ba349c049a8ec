// The quarterly settlement file of clients' running accounts: one line per settled-client
// row of a range of dates, in the comma layout (NSE, MCX) or the bar layout (BSE), written
// with its header as "Quat_Sett_<exchange>_<ddmmyyyy>.csv" in the program folder, one file per
// exchange. A field holding the separator or a double quote is quoted (RFC 4180).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::quarterly {

inline constexpr const char* kQuarterlyMenu = "quat_s";

enum class Layout { Comma, Bar };

// "NSE" and "MCX" write commas, anything else ("BSE") vertical bars.
Layout layoutFor(const QString& exchange);

// The header row of the layout.
QString headerLine(Layout layout);

struct QuarterlyOptions {
    QDate from, to;    // both included; an invalid one selects nothing
    QString exchange;  // "NSE", "BSE", "MCX"
};

// The record of every CM_SETTLED_CLIENTS row of the range whose amount retained plus paid is
// not 0, in date and client order. Banks and logs are looked up by the row's own TRADE_DATE;
// of several bank payments, statement and intimation log rows the latest gives the line. The
// mail screen's intimation logs are read in the fixed schema SYSADM, where it keeps them.
QStringList quarterlyLines(Session& session, const QuarterlyOptions& options);

// "Quat_Sett_" + the exchange + "_" + the date text without "-" + ".csv", made safe as a file name.
QString quarterlyFileName(const QString& fromText, const QString& exchange);

// Writes the exchange's header and the lines (Windows-1252, CRLF, each line as it is) to the
// file of the from-date text and exchange in the program folder, replacing an older one;
// returns its path. Writes nothing and returns empty text when there are no lines.
QString writeQuarterlyFile(Session& session, const QString& fromText, const QString& exchange, const QStringList& lines);

}  // namespace tamvex::quarterly
