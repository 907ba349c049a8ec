// The stock workbook (Stock_<ddmmyyyy>.xlsx from the template Stock.xlsx, the last full Stk
// snapshot written by column name) and the holding mail: every trading member or custodial
// participant of the snapshot gets its own holding file, HOLDING_<ddmmyyyy>_<code>.xlsx.
#pragma once

#include <QString>
#include <QStringList>

#include "firms/zarvo/stock/StockListings.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::stock {

// PRO_CLIENT of the owner's first PARA row (empty when there is none).
QString firmOwnClients(Session& session);

// The program folder's HOLDING_<date without "-">_<code>.xlsx.
QString holdingFilePath(Session& session, const QString& dateText, const QString& code);
QString stockWorkbookPath(Session& session, const QString& dateText);

// The 25 columns of the Stk snapshot that the workbook takes, in the order of its headings.
QStringList stockWorkbookColumns();

// Writes this connection's Stk snapshot (HOLDING_ZRV) into a copy of Stock.xlsx and says so;
// refuses ("Validate") a snapshot that lacks one of the 25 columns. Returns the rows written
// (-1 when refused).
int exportStockWorkbook(Session& session, const QString& dateText);

// The members (a CLIENTID of SYSADM.TMMASTER) of this connection's snapshot with their mail
// address: only `code` when given, none of the firm's own clients (a comma-separated list).
struct Recipient {
    QString code;
    QString email;
};
std::vector<Recipient> holdingRecipients(Session& session, const QString& code, const QString& ownClients);

// Mails each recipient its holding file, the mail snapshot of its code with the screen's
// other boxes; members without an address are skipped and named in the summary. Returns the
// listing of the last snapshot built (empty when none).
Listing mailHoldings(Session& session, StockOptions o, const QString& dateText, const QString& ownClients);

}  // namespace tamvex::zarvo::stock
