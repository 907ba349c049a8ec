// What the firm's accounts keep in their linked margin accounts on a report date: COL_BAL the
// cash and fixed-deposit balance of each linked account per ledger segment, COL_SEC its
// securities with quantity, rate, full value and VAR value. A link type is the owner's PARTYMST
// column that names the linked account; LINKCODE is the owner, CODE the linked account.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::qze::collateral {

extern const OwnTable kColBal;
extern const OwnTable kColSec;

// Creates both tables in the owner's schema, or adds what an older layout lacks.
void ensureCollateralTables(Session& session);

// The link types of the balances: "Margin" gives FOLINKCODE alone, any other segment text the
// other three.
QStringList balanceLinkTypes(const QString& segmentText);
// Every link type, in the order the holdings are built.
QStringList allLinkTypes();

struct RebuildOptions {
    QDate date;                  // the report date
    QString segment;             // the segment box: "Margin" or anything else ("Capital")
    QString closingSettlement;   // RATEFILE.RATE_SETTNO that values the holdings
    QString clearingSettlement;  // CLGRATE.CLG_SETTNO, when a scrip has no closing rate
};

struct RebuildCounts {
    qint64 balances = 0;
    qint64 holdings = 0;
};

// The two statements that fill the tables for a date, with their binds.
struct Statement {
    QString sql;
    Binds binds;
};
Statement balanceInsert(Session& session, const RebuildOptions& options);
Statement holdingInsert(Session& session, const RebuildOptions& options);

// Replaces the date's rows of both tables in one transaction, under the date's lock; other
// dates are left alone. An invalid date throws before anything is changed.
RebuildCounts rebuildCollateral(Session& session, const RebuildOptions& options);

// The settlements that value the holdings of a date: the latest NN settlement with closing
// rates and the latest BR settlement with clearing rates that start on or before it.
struct RateSettlements {
    QString closing;
    QString clearing;
};
RateSettlements rateSettlements(Session& session, const QDate& date);

}  // namespace tamvex::qze::collateral
