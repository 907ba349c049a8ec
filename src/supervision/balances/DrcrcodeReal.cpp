#include "supervision/balances/DrcrcodeReal.h"

#include "core/session/Session.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSql.h"
#include "supervision/balances/ClientBalanceParts.h"

namespace tamvex {

using namespace balance;

void DRCRCODE_REAL(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const bool razorpay = session.companyLike(QStringLiteral("JAXM"));
    const bool ownRealDate = realDateOwnRow(ctx);
    const bool mgnFin = session.gMgnFin == QLatin1String("Y");
    const QString B = QStringLiteral("B");
    const unsigned noNmce = kAllExch & ~bit(NMCE);

    // OWN: the client's own ledger without bank vouchers; LNK: every row by posting date;
    // BV: the bank voucher rows real by the date. Margin scrip codes never count.
    ctx.buildLedgerFigures({{QStringLiteral("OWN"), razorpay ? QStringLiteral("SC IS NULL AND BK = 0 AND JX = 0")
                                                             : QStringLiteral("SC IS NULL AND BK = 0"),
                             noNmce},
                            {QStringLiteral("LNK"), QStringLiteral("SC IS NULL"), kCashExch}},
                           true, razorpay);
    ctx.buildRealVoucherFigures({QStringLiteral("BV"), QStringLiteral("SC IS NULL"), noNmce}, ownRealDate);

    ctx.buildClients();
    std::vector<Part> parts;
    ViaFigures own(QStringLiteral("OWN"));
    if (!razorpay) own.outerJoin();
    parts.push_back(viaFigures(ctx, own.exchange(noNmce).excluding(NotMarginAccount | NotFoLink)));
    if (options.tvn) parts.push_back(bseOpeningShift(ctx, NotMarginAccount));
    parts.push_back(viaFigures(ctx, ViaFigures(QStringLiteral("BV"))
                                        .in(kRealVoucherTable)
                                        .exchange(noNmce)
                                        .excluding(ownRealDate ? NotMarginAccount : NotMarginAccount | NotFoLink)));
    auto account = [&](const char* column) {
        return ViaFigures(QStringLiteral("LNK")).through(QLatin1String(column)).asCash().exchange(kCashExch);
    };
    parts.push_back(viaFigures(ctx, account("MARGINACCOUNT")));
    parts.push_back(viaFigures(ctx, account("FOLINKCODE")));
    if (mgnFin) {
        // An MGN account counts with a balance of 0 or a credit.
        parts.push_back(viaFigures(ctx, account("MGNCODE").andWhere(QStringLiteral(" AND P.LNK_BAL >= 0"))));
        parts.push_back(viaFigures(ctx, account("COLLCODE")));
    }
    if (session.companyLike(QStringLiteral("KAVR"))) {
        // The firm's MTF accounts, each under its own code.
        const QString mtf = QStringLiteral("A.GROUPCODE = 'Sundry Debtors/Creditors' AND A.GROUPLEVEL1 = 'MTF'"
                                           " AND A.GROUPLEVEL3 IS NULL AND A.PAR_NAME NOT LIKE 'DM-%'"
                                           " AND A.PAR_NAME NOT LIKE 'SM-%' AND A.PAR_NAME NOT LIKE 'AP-%'"
                                           " AND A.PAR_NAME NOT LIKE 'SB-%'");
        parts.push_back(viaFigures(ctx, ViaFigures(QStringLiteral("LNK")).asCash().exchange(kCashExch).within(mtf)));
    }
    if (hasCurrency(ctx)) {
        parts.push_back(currencyLedger(ctx, scripNotIn(B, {QStringLiteral("CDSMAR")}) + QStringLiteral(" AND ") + notBankVoucher(B)));
        parts.push_back(currencyBankVouchers(ctx, scripNotIn(B, {QStringLiteral("CDSMAR")}), false));
    }
    if (hasCommodity(ctx)) parts.push_back(commodityLedger(ctx, scripNotIn(B, kMarginScrips), kAllFilters));
    if (hasFo(ctx)) parts.push_back(foLedger(ctx, scripNotIn(B, kMarginScrips)));
    if (hasBse(ctx)) parts.push_back(bseLedger(ctx, scripNotIn(B, kMarginScrips)));

    const QStringList columns = balanceColumns();
    replaceDate(ctx, QStringLiteral("DRCRCODE_REAL"), QStringLiteral("DRCR_R_TEMP"), parts, columns);
    ctx.dropLedgerFigures();
}

}  // namespace tamvex
