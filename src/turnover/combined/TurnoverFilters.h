// SQL pieces the turnover row sets share: the common client conditions, the settlement
// types left out, the derivative turnover price and the exchange labels. Every value typed
// is bound; a bind used by several row sets is added once.
#pragma once

#include <QString>

#include "platform/db/Db.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex::turnover {

// Adds {name, value} unless a bind of that name is there already.
void bindOnce(Binds& binds, const QString& name, const QVariant& value);

// " AND ..." on the client master `p`: client, branch, RM ("RM" when empty) and Without TM
// (branch "HO" when empty), each only when its box is not blank.
QString clientConditions(const TurnoverOptions& o, const QString& p, Binds& binds);

// " AND SUBSTR(<column>, 1, 2) NOT IN (...)" for the codes of "Ignore Settletype", each code as
// typed between the commas; empty codes are dropped (an empty code would bind NULL and empty
// the list's test). Empty text when no code is left.
QString settlementTypeCondition(const TurnoverOptions& o, const QString& column, Binds& binds);

// " AND <column> NOT IN (SELECT <code> FROM <table> WHERE <code> IS NOT NULL)": a NULL code
// in the list would otherwise leave every row out.
QString notAmong(const QString& column, const QString& table, const QString& code);

// The derivative turnover price of alias `t`: STRIKEPRICE + TRADEPRICE for "S+P" (for the
// firm Sorlen only on "EX" trades), else TRADEPRICE.
QString turnoverPrice(const TurnoverOptions& o, const QString& t);

// The cash label: "All", or "NSE", "BSE", "MCX-EQ" by the first letter of the settlement
// number (NULL for any other letter).
QString cashLabel(const TurnoverOptions& o, const QString& settColumn);

// Trade date from the range (binds DFROM and DTO).
QString dateRange(const TurnoverOptions& o, const QString& column, Binds& binds);

}  // namespace tamvex::turnover
