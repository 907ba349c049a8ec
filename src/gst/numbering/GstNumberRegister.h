// The GST invoice numbers given so far, and the last serial of each financial year (April to
// March) and dealing state. A number once given stays given: a rerun finds a bill's number
// here and keeps it, a new bill continues after the last serial of its year and state, and a
// bill deleted later leaves its number used. Unique indexes make a number given twice in one
// year and state, or two numbers for one bill, impossible.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::gst {

struct NumberingRun;

// One row per number: FINYEAR (the year the financial year begins in), STATECD (the dealing
// state, "*" for bills without one), GSTBILLNO, SERIAL, and the bill it went to: SERIES (the
// kind of bill), CODE, TDATE, ITEMREF (the rest of the bill's key, "-" when none).
extern const OwnTable kGstInvoiceNo;
// One row per financial year and dealing state: LAST_SERIAL.
extern const OwnTable kGstInvoiceSerial;

// The longest invoice number a tax invoice may carry.
inline constexpr int kGstNumberWidth = 16;

// The year a financial year begins in: 2026 for 01-04-2026 to 31-03-2027.
int gstFinancialYear(const QDate& date);

// The serial at the end of a number ("INV27DEC26/31" -> 31); 0 when it ends in no digits.
qint64 gstTrailingSerial(const QString& number);

// Makes the two tables and their unique indexes. Before a unique index is made, rows that
// would break it are named in a refusal (kit::Refusal) and nothing is deleted.
void ensureGstNumberTables(Session& session);

// What the runs of one Update gave.
struct GstIssued {
    qint64 numbered = 0;  // bills that got a new number
    qint64 kept = 0;      // bills that already had one
    QStringList ranges;   // "INV27DEC26/31 to INV27DEC26/42" per year and state of the new ones
};

// Gives every bill of the work table its number. The work table holds one row per bill with
// CODE, TDATE, DEALING_STATECD, ITEMREF, ITEMNO (the order new serials follow), OLDNO and
// OLDSR (a number the bill's rows carry from before, or empty), and GSTBILLNO, GSTNO empty.
// A bill of `series` found in the register takes its number; one not found that carries a
// number from before keeps it (bills of one client may share one: an invoice of a day's
// charges; refused, naming the numbers, when another client's bill holds it too); the others
// get the next serials of their year and state, the number text made
// of `prefix` (SQL over the work table's columns, `binds` its values), the state, the month
// and the serial. A text longer than kGstNumberWidth or with other characters than letters,
// digits, '-' and '/' is refused, naming the number. Locks each year and state it numbers in.
void issueGstNumbers(const NumberingRun& run, const char* work, const QString& series, const QString& prefix,
                     const Binds& binds = {});

}  // namespace tamvex::gst
