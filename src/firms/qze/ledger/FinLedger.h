// The client financial ledger statement: for a date range and a range of account codes (or
// every account), per client and segment an opening balance and the period's entries, first of
// the client's own account (A), its margin entries (B), then of the accounts its master row
// links in FOLINKCODE (C), MARGINACCOUNT (D), FODAILYDIFFCODE (E) and FODAILYMARGINCODE (F).
#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "platform/db/Db.h"
#include "platform/ui/Report.h"

namespace tamvex {
class Session;
}

namespace tamvex::qze::ledger {

struct FinLedgerOptions {
    QDate from;        // required
    QDate to;          // invalid: no period entries
    QString fromCode;  // empty: every account, whatever toCode holds
    QString toCode;    // empty with a from code: no account
};

struct FinLedgerQuery {
    QString sql;
    Binds binds;
};

// Disc_Day: FINDAY_INDISC of the first PARAMETERS row, 30 when empty; throws when the table
// has no row.
int discDays(Session& session);
// The "Financial Ledger" footer of REPORTMSG; empty when there is none.
QString ledgerFooter(Session& session);

// The statement's 23 fields, ordered by client, section, segment and date (opening first).
FinLedgerQuery finLedgerQuery(Session& session, const FinLedgerOptions& options);

// The statement laid out for the report window (FinLed): one page group per client, one
// group per section's segment, a running balance; printer and paper from the settings.
std::unique_ptr<Report> finLedReport(Session& session, Result& rows);
// ShowfinBook: the query run and laid out.
std::unique_ptr<Report> ShowfinBook(Session& session, const FinLedgerOptions& options);

// "Printers/FinLed" (empty: the default printer) and "Reports/FinLed Paper" ("240 x 350"
// millimetres unless set; "A4" and "W x H" are read).
QString finLedPrinter(Session& session);
ReportPaper finLedPaper(Session& session);

}  // namespace tamvex::qze::ledger
