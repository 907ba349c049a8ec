#include "weekly/holding/builders/HoldingSource.h"

#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "weekly/holding/builders/HeskoHoldings.h"
#include "weekly/holding/builders/NewSystemHoldings.h"
#include "weekly/holding/builders/OldSystemHoldings.h"

namespace tamvex::holding {

HoldingContext loadHoldingContext(Session& session)
{
    HoldingContext c;
    LoadStationDetails(session, QStringLiteral("B"));
    c.bseMemberId = session.gMemberId;
    LoadStationDetails(session, QStringLiteral("M"));
    LoadStationDetails(session, QStringLiteral("N"));
    c.memberId = session.gMemberId;
    c.cmId = session.gCmId;
    return c;
}

void HoldingSource::startLinesOn(const QDate& day)
{
    day_ = day;
    whole_ = linesOn(day);
    handed_ = false;
}

bool HoldingSource::nextLines(std::vector<HoldingLine>& piece)
{
    if (handed_) return false;
    handed_ = true;
    piece.swap(whole_);
    whole_.clear();
    return !piece.empty();
}

std::unique_ptr<HoldingSource> makeHoldingSource(Session& session, const HoldingRunOptions& o, Builder builder,
                                                 const HoldingContext& context)
{
    switch (builder) {
    case Builder::Hesko: return makeHeskoHoldings(session, o);
    case Builder::Hold: return makeNewSystemHoldings(session, o, false);
    case Builder::HoldNew: return makeNewSystemHoldings(session, o, true);
    case Builder::Holding: break;
    }
    return makeOldSystemHoldings(session, o, context);
}

}  // namespace tamvex::holding
