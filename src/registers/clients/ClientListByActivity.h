// The client list by account opening and activity: the firm's clients (sundry debtors and
// creditors, without the "SM-", "DM-" and "MTM-" accounts), optionally only those opened in a
// range, those who traded (or did not trade) in the cash market in a period, enabled or
// disabled accounts, and with each client's cash turnover of the period; printed as the
// report "ClientList_Ins_RP".
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Report;
class Session;

namespace registers {

struct ClientListOptions {
    QDate openFrom, openTo;      // "A/c Open Date"; invalid when the box is empty
    QDate activeFrom, activeTo;  // "Active For the Period"
    bool openDateBasis = false;  // only accounts opened from openFrom to openTo
    bool activeOnly = false;     // only clients with a cash trade in the period
    bool inactiveOnly = false;   // only clients without one
    bool includeTurnover = false;
    QString filter;  // "Enabled", "Disabled"; anything else keeps every status
};

struct ClientListQuery {
    QString sql;
    Binds binds;
};

// One row per client: opendate1, opendate2, ACTDATE1, ACTDATE2, opendateflag, activeflag,
// par_code, Name, Address, bankname1, bankacno1, itaxno, Branch, introdate, shortcode,
// MOBILENOS, EMAILNO, dpcode, dpaccountno, and TURN with the turnover; ordered by code.
ClientListQuery clientListQuery(Session& session, const ClientListOptions& o);

// The report over the query's rows (read to their end).
Report clientListReport(Session& session, const ClientListOptions& o, Result& rows);

}  // namespace registers
}  // namespace tamvex
