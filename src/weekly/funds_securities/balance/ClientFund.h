// The one-row-per-client work table of the weekly balance, VEVEVED_CLIENTFUND, a temporary
// table of this connection: the client's fund balance on the exchange and across
// exchanges from the per-date balance table, its securities of the date from SECURITY_FUND,
// (commodity layouts) its physical commodities, and its last balance-settlement date.
//
// Columns: CODE (the client code, or with EN_7DAYS_CLIENT other than "Y" its short code,
// falling back to the client code), PAR_NAME, ITAXNO, EMAILNO (up to the first ";"),
// MOBILENOS, the exchange's balance (named `exchangeAs`), BAL, ISIN (distinct ISINs), QTY,
// QTYPLEDGE, VALUE (value of the pledged rows), TRDATE, BRANCHIND, ISINPLEDGE, [COM_SHARE,]
// ORG_CODE (the client code).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

inline constexpr const char* kClientFundTable = "VEVEVED_CLIENTFUND";

struct ClientFundSource {
    QDate asOn;
    QString balanceTable;    // the owner's DRCRCODE, DRCRCODE_REAL, DRCRCODE_MARGIN or DRCRCODE_REAL_MARGIN
    QString exchangeColumn;  // its column of the exchange, e.g. "BSEBAL"
    QString exchangeAs;      // the work table's name for it: "NSEBAL" or "MCXBAL"

    enum class Quantity { All, HeldOnly } quantity = Quantity::All;
    // Pledged rows: counted in full, value halved, value 0, or not at all.
    enum class Pledged { Full, HalfValue, NoValue, None } pledged = Pledged::Full;
    bool comShare = false;   // a COM_SHARE column (commodity layouts)
    bool physical = false;   // COM_SHARE from this connection's VEVEVED_PHY

    QString master;          // the client master P ("OWNER.PARTYMST")
    QString fixes;           // PARTYMST_FIXES that must hold the client's row P2 for `fixesExchange`; empty: none
    QString fixesExchange;
    bool fixesNotClosed = false;  // P2's ENABLEFLAG, empty counting as "Enable", other than "Closed"
    QString shortName;       // "P.SHORTNM" or "P2.SHORTCODE"
    bool clientCodes = true; // EN_7DAYS_CLIENT "Y"
    QStringList conditions;  // further conditions on P (and P2)
    Binds binds;             // their binds

    QString settledTable;    // CM_SETTLED_CLIENTS or COM_SETTLED_CLIENTS of the owner
    QDate settledDefault;    // TRDATE when the client has no settlement (invalid: null)
};

// Rebuilds the work table in one statement. DbError on failure.
void buildClientFund(Session& session, const ClientFundSource& fund);

// Reads the rows of the work table (every column but ORG_CODE) one by one into `each`;
// returns their number. A row is nil when every measure is zero: the
// exchange's balance, BAL, ISIN, QTY, ISINPLEDGE, QTYPLEDGE, VALUE and COM_SHARE. Balance
// rows are the others; nil rows count only when their ORG_CODE is in this connection's
// MAXTRDATE. The balance rows come first, then the nil rows, each by CODE; `byCode` orders
// both kinds together by CODE.
qint64 readClientFund(Session& session, const ClientFundSource& fund, bool balanceRows, bool nilRows, bool byCode,
                      const std::function<void(const Row&)>& each);

// The positions of the work table's columns in a row of it (-1 for one it lacks), found once.
struct FundColumns {
    explicit FundColumns(const Row& row, const QString& exchangeAs);
    int code, name, pan, email, mobile, exchange, bal, isin, qty, isinPledge, qtyPledge, value, trdate, branch, comShare;
};

}  // namespace tamvex::fundsec
