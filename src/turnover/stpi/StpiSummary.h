// The STPI summary: brokerage, turnover and charges of a period per market segment, the
// clients' business apart from the firm's own, in one statement over the capital-market
// tables of SYSADM and the currency tables of CURR. At most seventeen rows; the four equity
// rows always.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::stpi {

struct StpiOptions {
    QDate from, to;          // both included; an invalid date matches nothing
    QString proClientCodes;  // PRO_CLIENT: the firm's equity codes, comma-separated, parts not trimmed
};

// One summary row. An amount is empty (nullopt) where the statement summed nothing.
struct StpiRow {
    QString segment;     // "EQUITY_NSE", "CDS_BSEIRF", "FNO_NSE", ...
    QString clientType;  // "CLIENT", "PROP" (equity), "PRO", "CLIENT_CUST"
    std::optional<double> brok, turnover, nsetax, clearingCharges, sebiFee, ipf;
};

struct StpiQuery {
    QString sql;
    Binds binds;
};

// The result's columns, in order.
QStringList stpiColumns();

// PRO_CLIENT of the owner's PARA; empty without a row or value.
QString loadProClientCodes(Session& session);

// The summary statement, its values bound.
StpiQuery stpiSummaryQuery(Session& session, const StpiOptions& options);

// Runs the statement; rows in the order the database returns them. The exclusion table must
// exist (ensureStpiExclusions).
std::vector<StpiRow> stpiSummary(Session& session, const StpiOptions& options);

}  // namespace tamvex::stpi
