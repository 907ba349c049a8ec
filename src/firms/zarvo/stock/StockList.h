// The pledged-stock snapshot of "Stock Report New": for every calendar day of a range the
// valued net pledged holding of each Sundry client, stored in SYSADM.STOCKLIST_ZRV (a day's
// rows replaced), then the stored rows of the range with the member id under which the client
// is mapped in the segment; and the NSDL/CDSL listing of the members' own pledges.
#pragma once

#include <QDate>
#include <QString>

#include "core/schema/OwnTable.h"
#include "firms/zarvo/stock/StockListings.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::stock {

extern const OwnTable kStockList;

struct StockListOptions {
    QString from;           // Text1, dd-mm-yyyy
    QString to;             // Text4
    QString client;         // Text2
    QString exchange = QStringLiteral("ALL");  // Combo1: "ALL", "FO", "COM", "CURR"
    bool noElmVar = false;  // Check1
};

// The rate date of a day: PERIODFROM of the latest NG settlement of the owner's SETTFILE
// that starts before it; invalid when there is none.
QDate stockRateDate(Session& session, const QDate& day);

struct StockListRun {
    Listing rows;
    QString lastRateDate;  // "dd-mm-yyyy" of the last day, empty when it has none
    int days = 0;
};

// Replaces the snapshot of every day of the range in one transaction and gives the report.
// DbError for a date that is not one.
StockListRun runStockList(Session& session, const StockListOptions& o);

// The NSDL/CDSL listing of the pledges under a member's own trading code ("PRO", empty, or
// the member id) as at the day.
Listing memberHoldings(Session& session, const QDate& day);

}  // namespace tamvex::zarvo::stock
