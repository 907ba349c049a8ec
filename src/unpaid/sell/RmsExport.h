// "Export RMS": the pay-in date's "T_S" rows as a bulk sell-order file for a trading terminal,
// Now_ddmmyyyy.txt (limit orders at the stored rate) or Odin_ddmmyyyy.txt (market orders):
// UTF-16LE with a byte-order mark, CRLF, no heading, commas, no quoting.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {

class Session;

namespace unpaid {

enum class RmsLayout { Now, Odin };

// "Now_05012024.txt", "Odin_05012024.txt".
QString rmsFileName(RmsLayout layout, const QDate& payin);

// The order lines of the date, by client, scrip and settlement; each row needs the NSE
// station's row (STNMAST, STN_CODE "N").
QStringList rmsLines(Session& session, const QDate& payin, RmsLayout layout);

// Writes the lines into the program folder and returns the path; without lines it writes
// nothing (an earlier file stays) and returns an empty path.
QString exportRms(Session& session, const QDate& payin, RmsLayout layout);

}  // namespace unpaid
}  // namespace tamvex
