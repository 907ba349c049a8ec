#include "supervision/trial/CommodityBalances.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSources.h"
#include "supervision/collateral/CollateralBalances.h"

namespace tamvex {

void rebuildCommodityBalances(Session& session, const BalanceOptions& options)
{
    balance::Context ctx(session, options);
    balance::ComFigureOptions figures;
    figures.withoutMarginScrips = true;
    if (session.companyLike(QStringLiteral("VAND"))) {
        QStringList posted;
        const QString codes =
            balance::settingCodes(session, QLatin1String(kVanduEtaxClientsKey), QStringLiteral("VE"), figures.binds);
        if (!codes.isEmpty()) posted << QStringLiteral("NVL(B.ETAX_CLIENT, 'A') IN (%1)").arg(codes);
        const QString user = session.settings().value(QLatin1String(kVanduTransferUserKey)).trimmed();
        if (!user.isEmpty()) {
            figures.binds.push_back({QStringLiteral("VUSER"), user});
            posted << QStringLiteral("NVL(B.USERID, 'A') = :VUSER");
        }
        figures.postedBank = posted.join(QStringLiteral(" OR "));
    }
    balance::buildComFigures(ctx, figures);

    const balance::ComParts com(ctx);
    const QString cashMargin = QStringLiteral("C.CASHMARGINACCOUNTCODE"), fdr = QStringLiteral("A.FDRCODE");
    // The cash-margin and fixed-deposit accounts count under their client only.
    // Each table's parts in one statement: they read the small figures table only.
    const QStringList amounts = balance::comBalanceColumns().mid(2);
    const std::vector<balance::Part> posting = {com.own("XALL", true), com.folded(cashMargin, "XALL"), com.folded(fdr, "XALL")};
    balance::replaceDate(ctx, QStringLiteral("DRCRCODE"), QStringLiteral("TRIAL_DRCR_TEMP"), balance::collection(posting, amounts),
                         balance::comBalanceColumns());

    std::vector<balance::Part> real = {com.own("XNB", false), com.ownRows("XRV")};
    if (!figures.postedBank.isEmpty()) real.push_back(com.ownRows("XPB"));
    real.push_back(com.folded(fdr, "XALL"));
    real.push_back(com.folded(cashMargin, "XALL"));
    balance::replaceDate(ctx, QStringLiteral("DRCRCODE_REAL"), QStringLiteral("TRIAL_REAL_TEMP"), balance::collection(real, amounts),
                         balance::comBalanceColumns());

    balance::replaceComMarginTables(ctx);
    ctx.dropLedgerFigures();
}

}  // namespace tamvex
