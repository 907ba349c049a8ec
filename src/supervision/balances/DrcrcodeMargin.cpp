#include "supervision/balances/DrcrcodeMargin.h"

#include "core/session/Session.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSql.h"
#include "supervision/balances/ClientBalanceParts.h"

namespace tamvex {

using namespace balance;

namespace {

// The client's F&O daily margin account, when it is not the client's own code.
Part foDailyMargin(const Context& ctx, const QString& figures, unsigned x3)
{
    return viaFigures(ctx, ViaFigures(figures)
                               .through(QStringLiteral("FODAILYMARGINCODE"))
                               .exchange(kAllExch)
                               .excluding(NotMarginAccount | NotFoLink | x3)
                               .andWhere(QStringLiteral(" AND A.FODAILYMARGINCODE <> A.PAR_CODE")));
}

Part linkedAccount(const Context& ctx, const char* account, const QString& figures, unsigned columns,
                   const QString& where = {})
{
    return viaFigures(ctx, ViaFigures(figures).through(QLatin1String(account)).asCash().exchange(columns).andWhere(where));
}

}  // namespace

void DRCRCODE_MARGIN(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const bool mgnFin = session.gMgnFin == QLatin1String("Y");
    const unsigned x3 = mgnFin ? NotMgnCode : 0u;

    // ALL: every row; LNK: a linked account's rows, "SLBMAR" counting and the other margin
    // scrip codes not.
    ctx.buildLedgerFigures({{QStringLiteral("ALL"), {}, kAllExch},
                            {QStringLiteral("LNK"), QStringLiteral("SC IS NULL OR SC = 'SLBMAR'"), kCashExch}},
                           false, false);
    const QString all = QStringLiteral("ALL"), lnk = QStringLiteral("LNK");

    ctx.buildClients();
    std::vector<Part> parts;
    parts.push_back(viaFigures(ctx, ViaFigures(all).outerJoin().exchange(kAllExch).excluding(NotMarginAccount | NotFoLink | x3)));
    parts.push_back(foDailyMargin(ctx, all, x3));
    if (options.tvn) parts.push_back(bseOpeningShift(ctx, NotMarginAccount | NotFoLink | x3));
    parts.push_back(linkedAccount(ctx, "MARGINACCOUNT", lnk, kCashExch));
    parts.push_back(linkedAccount(ctx, "FOLINKCODE", lnk, kCashExch));
    if (mgnFin) {
        parts.push_back(linkedAccount(ctx, "MGNCODE", lnk, kCashExch));
        parts.push_back(linkedAccount(ctx, "COLLCODE", lnk, kCashExch));
    }
    if (hasCurrency(ctx)) {
        parts.push_back(currencyLedger(ctx, {}));
        parts.push_back(currencyDailyMargin(ctx));
    }
    if (hasCommodity(ctx)) parts.push_back(commodityLedger(ctx, {}, kShortFilters));
    if (hasFo(ctx)) parts.push_back(foLedger(ctx, {}));
    if (hasBse(ctx)) parts.push_back(bseLedger(ctx, {}));

    const QStringList columns = balanceColumns();
    replaceDate(ctx, QStringLiteral("DRCRCODE_MARGIN"), QStringLiteral("DRCR_M_TEMP"), parts,
                columns);
    ctx.dropLedgerFigures();
}

void DRCRCODE_REAL_MARGIN(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const bool ownRealDate = realDateOwnRow(ctx);
    const bool mgnFin = session.gMgnFin == QLatin1String("Y");
    const unsigned x3 = mgnFin ? NotMgnCode : 0u;
    const QString B = QStringLiteral("B");

    // OWN: the client's own ledger without bank vouchers; ALL: every row by posting date;
    // BV: the bank voucher rows real by the date.
    ctx.buildLedgerFigures({{QStringLiteral("OWN"), QStringLiteral("BK = 0")}, {QStringLiteral("ALL"), {}}}, true, false);
    const unsigned bankColumns = ownRealDate ? kAllExch : kAllExch & ~bit(NMCE);
    ctx.buildRealVoucherFigures({QStringLiteral("BV"), {}, bankColumns}, ownRealDate);
    const QString own = QStringLiteral("OWN"), all = QStringLiteral("ALL");

    ctx.buildClients();
    std::vector<Part> parts;
    parts.push_back(viaFigures(ctx, ViaFigures(own).outerJoin().exchange(kAllExch).excluding(NotMarginAccount | NotFoLink)));
    parts.push_back(foDailyMargin(ctx, all, x3));
    if (options.tvn) parts.push_back(bseOpeningShift(ctx, NotMarginAccount));
    parts.push_back(viaFigures(ctx, ViaFigures(QStringLiteral("BV"))
                                        .in(kRealVoucherTable)
                                        .exchange(bankColumns)
                                        .excluding(NotMarginAccount)));
    parts.push_back(linkedAccount(ctx, "MARGINACCOUNT", all, kAllExch));
    parts.push_back(linkedAccount(ctx, "FOLINKCODE", all, kAllExch));
    if (mgnFin) {
        parts.push_back(linkedAccount(ctx, "MGNCODE", all, kAllExch));
        parts.push_back(linkedAccount(ctx, "COLLCODE", all, kCashExch));
    }
    if (hasCurrency(ctx)) {
        parts.push_back(currencyLedger(ctx, notBankVoucher(B)));
        parts.push_back(currencyDailyMargin(ctx));
        parts.push_back(currencyBankVouchers(ctx, {}, true));
    }
    if (hasCommodity(ctx)) parts.push_back(commodityLedger(ctx, {}, kAllFilters));
    if (hasFo(ctx)) parts.push_back(foLedger(ctx, {}));
    if (hasBse(ctx)) parts.push_back(bseLedger(ctx, {}));

    const QStringList columns = balanceColumns();
    replaceDate(ctx, QStringLiteral("DRCRCODE_REAL_MARGIN"), QStringLiteral("DRCR_TEMP"), parts,
                columns);
    ctx.dropLedgerFigures();
}

}  // namespace tamvex
