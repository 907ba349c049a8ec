// The clearing member's maps of who is a trading member (TM_MAST) or a custodial participant
// (CL_MAST) in which segment, and the party map built on them (ZRV_MAST: PAR_CODE, SHORTNM,
// EX, TYPE1 "TM" or "CL"): this connection's TEMP tables, each row once.
#pragma once

#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class CalcRun;

namespace assembly {

inline constexpr const char* kPartyMap = "ZRV_MAST";

// The clients' short names give segment "FO", and on the standard 65-field run also "NCOM"
// and "BCOM".
bool mapsCommoditySegments(const CalcRun& run);

void buildClearingMemberMaps(CalcRun& run);

// Each party and segment that the maps give two or more codes at the clearing corporation,
// in words ("TM1 in FO: T1, T9"); empty when every pair has one code.
QStringList ambiguousMapPairs(const CalcRun& run);

// The back-office tables the maps read, as (owner, table); an empty owner is the session's.
QList<QPair<QString, QString>> clearingMemberMapSources();

}  // namespace assembly
}  // namespace tamvex::daily
