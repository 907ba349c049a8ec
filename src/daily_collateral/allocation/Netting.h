// The shortfall netting of a report date: per client, the deposit of each segment against
// its margin, and the moves of deposit from the client's surplus segments into its
// shortfall segments. The day nets the allocated report rows against ALLO_MRG into
// EN_DAILY_SHORT; the peak nets the day-netted rows against ALLO_PEAKMRG into EN_DAILY_PEAK.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "daily_collateral/allocation/Segments.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

enum class NettingRun { Day, Peak };

// One position of a client: a segment label, its margin and deposit, and after the netting
// the position left and the deposit moved in (+) or out (-); kUnset where nothing was set.
struct NetPosition {
    QString label;
    allo::Money mrg = 0;
    allo::Money depo = 0;
    allo::Money shortAmt = 0;  // depo less mrg: below 0 a shortfall, above 0 a surplus
    allo::Money netShort = allo::kUnset;
    allo::Money netDepo = allo::kUnset;
};

// The fixed order of a client's positions: CM, FO, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB, then
// any other label ascending.
bool positionBefore(const QString& a, const QString& b);

// Nets one client's positions: each shortfall, in the fixed order, draws on the surpluses,
// largest current surplus first (equal ones in the fixed order), until it is covered or they
// are used up. The positions' order in the vector does not matter.
void netClient(std::vector<NetPosition>& positions);

struct NettingCounts {
    qint64 shortfalls = 0;  // rows of the shortfall list
    qint64 positions = 0;   // rows of the netting table
};

// Replaces the date's rows of the run's shortfall list and netting table (one transaction,
// a savepoint inside the caller's). The tables must exist.
NettingCounts netShortfalls(Session& session, const QDate& date, NettingRun run);

}  // namespace tamvex::daily
