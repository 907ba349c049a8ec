// The early pay-in value of each client of a settlement: the quantity delivered early, capped at
// the quantity sold in the settlement, at the client's average selling rate there. Two builders
// return the one query from different sources; neither runs anything.
#pragma once

#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::early_payin {

struct ValueOptions {
    QString settNo;          // as typed; the sell rates use it trimmed
    QString creditDate;      // dd-mm-yyyy
    bool scrollDate = false; // DEMATLGR rows by SCROLLDATE instead of DDATE
    bool scripWise = false;  // one row per client and scrip (CODE, SCRIPCD, QTY, AVG)
    bool fileImport = false; // SHOW_PELKO only: quantities from EARLY_PAYIN
};

struct ValueQuery {
    QString sql;
    Binds binds;
};

// Per client CODE, AMT, PER_80, PER_20 (all null when nothing delivered was sold), the value
// rounded to the paisa before it is split, so PER_80 + PER_20 is AMT in the full variant.
ValueQuery SHOW_PELKO(const Session& session, const ValueOptions& options);  // imported file or EXPFLAG "1" rows
ValueQuery SHOW_BLOCK(const Session& session, const ValueOptions& options);  // EDIS/CUSA/DP89 and unmarked rows

// The 80 % variant: firm Kavro, or a settlement beginning "BG", "BU", "NG" or "NU".
bool eightyPercentVariant(const Session& session, const QString& settNo);

}  // namespace tamvex::early_payin
