// The listings of the Stock Report screen over the pledge ledger DEMATLGR_FO ("M" pledges
// received from clients, "R" re-pledges to a clearing corporation): the holding snapshot
// (Stk, and the per-client mail layout), the approved-stock, mismatch, detail and CDSL
// re-pledge mismatch listings. Each gives the statement whose rows fill the grid.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::stock {

struct StockOptions {
    QDate date;        // Text1: ledger rows dated on or before it
    QDate rateDate;    // Text3
    QString tmId;      // Text2
    QString tradingCode;  // Text4
    QString type = QStringLiteral("BOTH");  // Combo1: "BOTH", "NSDL", "CDSL"
    QString code;      // Text5
    QString scrollNo;  // Text6
    QString isin;      // Text7
    bool onlyPledge = false;      // Check1
    bool includeSegment = false;  // Check2
    bool includeTmId = false;     // Check3
};

struct Listing {
    QString sql;
    Binds binds;
};

// The snapshot's per-connection table.
inline constexpr const char* kHoldingTable = "HOLDING_ZRV";

// Rebuilds this connection's HOLDING_ZRV in the Stk layout (re-pledges split by segment)
// and gives its rows.
Listing stkSnapshot(Session& session, const StockOptions& o);
// Rebuilds HOLDING_ZRV in the mail layout (re-pledges split by the clearing corporation's
// pledge account; rows without a client dropped) and gives its rows.
Listing mailSnapshot(Session& session, const StockOptions& o);
// The rows of one client in the mail layout last built, in the order mailSnapshot gives them.
Listing mailSlice(const QString& code);

// "Stk_Apprvoed": pledged, re-pledged and free quantity per client, exchange and scrip with
// the values after haircut and the approval on the date.
Listing approvedListing(Session& session, const StockOptions& o);
// "Mismatch": rows of a second computation that the approved listing does not reproduce.
Listing mismatchListing(Session& session, const StockOptions& o);
// "Stk_detail": pledged stock per client and scrip with value, value after haircut, approval.
Listing stockDetail(Session& session, const StockOptions& o);
// "R-Mismatch*": ISINs whose CDSL re-pledge in the ledger differs from the CDSL holding file.
Listing cdslRepledgeMismatch(Session& session, const StockOptions& o);

// The trading-member map of the three back offices (commodity members active or unmarked,
// the owner's members without UCCODE with NFO as FO and B as CM, the currency NSE members as
// CD), as a CTE named TM_MAST with TMID, CLIENTID, EXCHANGE.
QString tmMastCte(Session& session);

}  // namespace tamvex::zarvo::stock
