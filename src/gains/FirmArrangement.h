// The FIFO work table (LONGTERMTEMP_M) as the firm capital gain statements read it: the
// rows of one client, each kind laid out and marked the way those statements select them.
#pragma once

#include <QString>

#include "platform/db/Db.h"

namespace tamvex::gains {

// The name the firm queries read in place of LONGTERMTEMP_M.
inline constexpr const char* kFirmRows = "LONGTERM_FIRM";

// Common table expressions for a WITH clause ("WITH " + sql + " SELECT ... FROM LONGTERM_FIRM"),
// bound on FIRM_CLIENT. LONGTERM_FIRM has the columns of LONGTERMTEMP_M plus FLG1 and FLG2:
//   FLG1 "NW": matched parcels ("DL"/"M") with the sides swapped back: buy date, quantity and
//     rate in TRN_DATE, TRN_QTY, TRN_MKTRATE; sale date, quantity and rate in TRN_SDATE,
//     TRN_BALQTY, BADLA_RATE;
//   FLG1 "O": jobbing rows (BROKTYPE other than "DL", not empty) as they are;
//   FLG2 "N": stock rows ("DL"/"D") as open buys (buy date, quantity and rate on the
//     TRN_ side, the other side 0, 0, no date) and unmatched sales ("DL", no flag) as open
//     sales with TRN_QTY negative.
// Other rows are left out; FLG1 or FLG2 is null where the other one marks the row.
struct FirmArrangement {
    QString sql;
    Binds binds;
};

// Makes sure of this connection's work table (an empty one before any matching run), then
// returns the arrangement of `client`'s rows.
FirmArrangement firmArrangement(Db& db, const QString& client);

}  // namespace tamvex::gains
