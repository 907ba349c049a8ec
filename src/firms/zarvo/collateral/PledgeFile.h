// The firm's pledge file, loaded as it is into PLEDGE_TEMP (45 text columns, one row per
// line, the first line included), and the pledge detail: each client's pledged holding in
// the securities ledger beside the collateral report of one date and segment.
#pragma once

#include <QDate>
#include <QString>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::collateral {

extern const OwnTable kPledgeTemp;

// Replaces PLEDGE_TEMP by the file's lines (comma-separated, fields optionally in double
// quotes, missing trailing fields NULL, empty lines passed over). A file without a line
// after its heading, or a line that cannot be loaded, changes nothing and the user is told
// why ("import Aborted" with the file, line and reason); "Trade Imported Successfully" with
// the lines read and rows stored after the commit. True when loaded.
bool loadPledgeFile(Session& session, const QString& path);

// The detail rows of the date: SEC_PLEDGE when `exchange` is exactly "FO", else CSEC_PLEDGE,
// joined to the client pledges (TRXTYPE 'M') of DEMATLGR by code and ISIN. Columns TDATE,
// CLIENTCODE, ISINCODE, PLG_HOLDING, PLG_IN_EXCH, PRICE, VALUE, HAIRCUT, NET_VALUE,
// OVERALL_QTY, MEMBER_QTY, EFFECTIVE_PLG_QTY, EXCESS_PLG_QTY.
Result pledgeDetail(Session& session, const QString& exchange, const QDate& date);

// "PLG_Details_<date without ->.xlsx".
QString pledgeDetailFileName(const QString& dateText);

}  // namespace tamvex::zarvo::collateral
