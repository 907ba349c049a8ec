// The client end of day's result tables, per date.
//
//   EN_COLREP        the NMASS calculation's figures per client (cash, non-cash, margin, the
//                    cash to report COL_REP)
//   EN_COLREP_ALLO   the same per client and segment, COL_REP placed on the segments
//   EN_COLREP_FINAL  "Show" with NMASS: EN_COLREP_ALLO's rows with COL_REP capped and the
//                    change to report (UD_VALUE, UD "D", "U" or "NA")
//   CLIENT_COLL      "Show": the collateral allocated per client and segment, its net against
//                    the requirement and the cash the clearing corporation holds
#pragma once

#include <QString>
#include <QStringList>

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kEnColrep;
extern const OwnTable kEnColrepAllo;
extern const OwnTable kEnColrepFinal;
const OwnTable& clientColl();  // built on first use from the segment list

// FO, CM, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB: the order of the end of day's columns.
const QStringList& eodSegments();

}  // namespace tamvex::daily
