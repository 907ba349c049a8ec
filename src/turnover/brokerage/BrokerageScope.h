// The trades a recalculation statement touches: the unposted institutional trades of the
// settlement, narrowed by the screen's selection (selective client and scrip, ignored
// clients, the station's own account of a clearing member).
#pragma once

#include <QString>

#include "platform/db/Db.h"
#include "turnover/brokerage/BrokerageOptions.h"

namespace tamvex::brokerage {

// The settlement's station as LoadStationDetails leaves it.
struct StationAccount {
    bool clearingMember = false;
    QString acCode;
};

struct Condition {
    QString sql;  // "A AND B ..." over the trade book's columns, each written `prefix` + name
    Binds binds;
};

// Unposted institutional trades of the settlement: TRN_SETTNO, TRN_CENTRE "I" (empty read as
// "A"), TRN_QTY = TRN_BALQTY, POST100 empty.
Condition unpostedInstitutional(const SettlementOptions& o, const QString& prefix = {});
// The same narrowed by the screen's selection.
Condition recalculationScope(const SettlementOptions& o, const StationAccount& station, const QString& prefix = {});

}  // namespace tamvex::brokerage
