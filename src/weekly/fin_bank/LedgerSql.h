// What the ledger builds of the screen "Financial and Bank Book Export" share: the balance
// tables they read, the active clients, the last settlement date of each client and day,
// and the information rows from the saved supervision lines.
#pragma once

#include <QString>

#include "weekly/fin_bank/FinBankRequest.h"

namespace tamvex {
class Session;
}

namespace tamvex::finbank {

struct LedgerFile;

// The owner's balance tables by role: A (with the margin accounts), B (clear) and their
// proprietary copies.
struct BalanceTables {
    QString a, aPro, b, bPro;
};
// A from DRCRCODE when `aByPostingDate` (a firm rule), else DRCRCODE_MARGIN; B from DRCRCODE
// when CLIENT_POSTINGDATE is "Y", else DRCRCODE_REAL.
BalanceTables balanceTables(Session& session, bool aByPostingDate, const FinBankParameters& parameters);

// Sort and hash memory of the last settlement dates, of the client rows' grouping (by
// sorting: hashed, PostgreSQL keeps a large state for each numeric sum of each group) and of
// the file's order (MB).
inline constexpr int kLedgerWorkMemory = 256;

// Rebuilds MAXTRDATE: the clients active from twelve months before the From date. Capital
// market: bills, movements and vouchers up to the To date, commodity bills of gComDbUser
// with INCL_COM "Y"; commodity: every source up to the From date; clients opened up to the
// From date in both.
void rebuildActiveClients(Session& session, const FinBankRequest& request, const FinBankParameters& parameters);

// CM_SETTLED_CLIENTS, or COM_SETTLED_CLIENTS in the commodity back office.
QString settledClientsTable(Session& session);

// Rebuilds this connection's CM_MAX (TDATE, CODE, MXDATE) from the settled-clients table:
// a row per client and settlement date of the period (TDATE the date), and a row for its
// latest settlement before the period (TDATE the first day), so that the greatest MXDATE
// of a client's rows with TDATE on or before a day is its latest settlement on or before
// that day. One statement; a period without days leaves it empty.
void fillLastSettlementDays(Session& session, const FinBankRequest& request);
// That greatest MXDATE, for the SQL of a client code and a day.
QString lastSettlementOf(const QString& code, const QString& day);
// The same as " LEFT JOIN (...) alias" whose alias.MXDATE is that date (null when none), for
// statements that give it to many rows.
QString lastSettlementJoin(const QString& alias, const QString& code, const QString& day);

// The information rows of each date of the period from TRIAL_LIST: member PAN, date, "NA"
// in `naCells` cells, the type and its amount, then `emptyCells` empty cells.
void addInformationRows(Session& session, const FinBankRequest& request, const QString& memberPan, int naCells,
                        int emptyCells, LedgerFile& file);

// "GROUPCODE LIKE 'Sun%' AND GROUPLEVEL1 LIKE 'Sun%'" of a party alias: a client account.
QString clientAccount(const QString& alias);

}  // namespace tamvex::finbank
