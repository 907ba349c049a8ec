#include "supervision/balances/Drcrcode.h"

#include "core/session/Session.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSql.h"
#include "supervision/balances/ClientBalanceParts.h"

namespace tamvex {

using namespace balance;

void DRCRCODE(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const bool razorpay = session.companyLike(QStringLiteral("JAXM"));  // the as-on day's RAZORPAY rows out of the own ledger
    const bool mgnFin = session.gMgnFin == QLatin1String("Y");
    const unsigned x3 = mgnFin ? NotMgnCode : 0u;
    const QString B = QStringLiteral("B");

    // OWN: the client's own ledger; LNK: a linked account's. Margin scrip codes never count.
    std::vector<FigureSet> sets = {{QStringLiteral("OWN"), razorpay ? QStringLiteral("SC IS NULL AND JX = 0")
                                                                    : QStringLiteral("SC IS NULL")}};
    if (razorpay) sets.push_back({QStringLiteral("LNK"), QStringLiteral("SC IS NULL"), kCashExch});
    const QString linked = razorpay ? QStringLiteral("LNK") : QStringLiteral("OWN");
    ctx.buildLedgerFigures(sets, false, razorpay);

    ctx.buildClients();
    std::vector<Part> parts;
    // Own ledger; without the switch a client with no rows up to the date gets zeros.
    ViaFigures own(QStringLiteral("OWN"));
    if (!razorpay) own.outerJoin();
    parts.push_back(viaFigures(ctx, own.exchange(kAllExch).excluding(NotMarginAccount | NotFoLink | x3)));
    if (options.tvn) parts.push_back(bseOpeningShift(ctx, NotMarginAccount | x3));
    auto account = [&](const char* column) {
        return ViaFigures(linked).through(QLatin1String(column)).asCash().exchange(kCashExch);
    };
    parts.push_back(viaFigures(ctx, account("MARGINACCOUNT")));
    parts.push_back(viaFigures(ctx, account("FOLINKCODE")));
    if (mgnFin) {
        // An MGN account counts only with a credit balance.
        parts.push_back(viaFigures(ctx, account("MGNCODE").andWhere(QStringLiteral(" AND P.%1_BAL > 0").arg(linked))));
        parts.push_back(viaFigures(ctx, account("COLLCODE")));
    }
    if (hasCurrency(ctx)) parts.push_back(currencyLedger(ctx, scripNotIn(B, {QStringLiteral("CDSMAR")})));
    if (hasCommodity(ctx)) parts.push_back(commodityLedger(ctx, scripNotIn(B, {QStringLiteral("F&OMAR")}), kShortFilters));
    if (hasFo(ctx)) parts.push_back(foLedger(ctx, scripNotIn(B, kMarginScrips)));
    if (hasBse(ctx)) parts.push_back(bseLedger(ctx, scripNotIn(B, kMarginScrips)));

    const QStringList columns = balanceColumns();
    replaceDate(ctx, QStringLiteral("DRCRCODE"), QStringLiteral("DRCR_P_TEMP"), parts, columns);
    ctx.dropLedgerFigures();
}

}  // namespace tamvex
