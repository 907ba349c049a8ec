#include "weekly/holding/HoldingOptions.h"

#include <utility>

#include "core/session/Session.h"

namespace tamvex::holding {

Layout chooseLayout(const HoldingRunOptions& o)
{
    if (o.reporting) return Layout::Report;
    if (o.tmReport) return Layout::TradingMember;
    if (o.layout16012021) return Layout::Layout16012021;
    if (o.newFormat) return Layout::NewFormat;
    return Layout::Exchange;
}

Builder chooseBuilder(const Session& session, const HoldingRunOptions& o, Layout layout)
{
    // The Hesko builder answers to "HESK" in the per-date layouts and to "1" in the
    // layouts that gather a run; the trading-member report never takes it.
    const bool perDate = layout == Layout::Exchange || layout == Layout::Report;
    if (layout != Layout::TradingMember && session.companyLike(perDate ? QStringLiteral("HESK") : QStringLiteral("1")))
        return Builder::Hesko;
    if (!o.newSystem) return Builder::Holding;
    if (session.companyLike(QStringLiteral("CORV")) || session.companyLike(QStringLiteral("VANDU"))) return Builder::Hold;
    return Builder::HoldNew;
}

std::optional<QString> missingSetting(const HoldingRunOptions& o, Builder builder)
{
    if (builder == Builder::Hesko) return std::nullopt;
    const exports::HoldingParameters& p = o.params;
    const bool old = builder == Builder::Holding;
    const std::pair<bool, const char*> tests[] = {
        {true, "PRO CODE is Missing"}, {old, "MemberAcNO is Missing"},   {old, "PROAcNO is Missing"},
        {true, "POOLAcNO N is Missing"}, {true, "POOLAcNO B is Missing"}, {old, "COLLAcNO is Missing"},
        {old, "CM COLLAcNO is Missing"},
    };
    const QString* const values[] = {&p.proCode, &p.nBene, &p.pro, &p.nNpool, &p.bNpool, &p.coll, &p.cmColl};
    for (size_t i = 0; i < std::size(tests); ++i)
        if (tests[i].first && values[i]->isEmpty()) return QString::fromLatin1(tests[i].second);
    return std::nullopt;
}

}  // namespace tamvex::holding
