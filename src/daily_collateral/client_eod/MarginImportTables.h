// The latest-margin import's tables that the client end of day reads: the clearing
// corporation's figures per date, client and segment. They are filled by the "MARGIN Import"
// screen; the end of day only makes sure they exist before it reads them.
//
//   COLL_MARGIN  the cash the clearing corporation holds per client and segment
//   EN_SA        the imported segment-allocation (SA) file, per segment
//   EN_NMASS     the clearing corporation's collateral and margin per client and segment; the
//                NMASS calculation adds rows of its own (ACTUAL_CODE and FILENAME empty)
//   EN_ASMOTM    additional (ASM/OTM) margins per client, counted in FO
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kCollMargin;
extern const OwnTable kEnSa;
extern const OwnTable kEnNmass;
extern const OwnTable kEnAsmotm;

}  // namespace tamvex::daily
