#include "supervision/balances/ProBalances.h"

#include "core/session/Session.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSources.h"
#include "supervision/balances/ClientBalanceParts.h"

namespace tamvex {

using namespace balance;

namespace {

enum class Kind { Posting, Margin, Real };

QString also(const QString& condition) { return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition; }

// An account of the PRO list in master A.
QString proScope(const Context& ctx) { return groupTest(QStringLiteral("A")) + proOnly(ctx, QStringLiteral("A")); }

Part ledger(const Context& ctx, const QString& master, const QString& trn, bool outer, const QString& rows,
            const std::array<QString, kExchCount>& exch)
{
    Source s = sourceOf(master, trn, proScope(ctx), rows, exch);
    s.outer = outer;
    return source(ctx, s);
}

// "TVN": BSEOPBAL + BSEFOOPBAL moves from NSE to BSE; margin accounts get no move.
Part openingMove(const Context& ctx)
{
    Part p;
    p.bal = QStringLiteral("0");
    p.exch[NSE] = QStringLiteral("0 - (A.BSEOPBAL + A.BSEFOOPBAL)");
    p.exch[BSE] = QStringLiteral("A.BSEOPBAL + A.BSEFOOPBAL");
    p.from = QStringLiteral("FROM %1 A%2 WHERE %3%4")
                 .arg(ctx.t(QStringLiteral("PARTYMST")), ctx.exclusionJoin(QStringLiteral("A"), NotMarginAccount, QStringLiteral("X")),
                      proScope(ctx), ctx.exclusionWhere(NotMarginAccount, QStringLiteral("X")));
    return p;
}

// Bank-voucher rows of a ledger counted when real by the as-on date, whatever their
// posting date.
Part bankVouchers(const Context& ctx, const QString& master, const QString& trn, const QString& scrip,
                  const std::array<QString, kExchCount>& exch)
{
    Direct d;
    d.from = QStringLiteral("FROM %1 A JOIN %2 B ON B.PARTY_CD = A.PAR_CODE").arg(master, trn);
    d.where = bankVoucher(B) + QStringLiteral(" AND ") + ctx.realByDate(B, trn, realDateOwnRow(ctx)) + also(scrip) +
              QStringLiteral(" AND ") + proScope(ctx);
    d.exch = exch;
    return direct(ctx, d);
}

std::vector<Part> capitalParts(const Context& ctx, Kind kind)
{
    const Session& s = ctx.session();
    const bool margin = kind == Kind::Margin, real = kind == Kind::Real;
    const QString allTags = margin ? QString() : QStringLiteral(" AND ") + scripNotIn(B, kMarginScrips);
    const QString cdsmar = margin ? QString() : QStringLiteral(" AND ") + scripNotIn(B, {QStringLiteral("CDSMAR")});
    const QString notBank = real ? QStringLiteral(" AND ") + notBankVoucher(B) : QString();
    auto own = [&](const char* table) { return ctx.t(QLatin1String(table)); };
    auto at = [&](const char* table, const QString& link, const QString& owner) { return ctx.at(QLatin1String(table), link, owner); };

    std::vector<Part> parts;
    parts.push_back(ledger(ctx, own("PARTYMST"), own("PARTYTRN"), true, allTags + notBank,
                           splitColumns(B, real ? kAllExch & ~(bit(NMCE) | bit(ICEX)) : kAllExch)));
    if (real) {
        if (ctx.options().tvn) parts.push_back(openingMove(ctx));
        parts.push_back(bankVouchers(ctx, own("PARTYMST"), own("PARTYTRN"), scripNotIn(B, kMarginScrips), splitColumns(B, kCashExch)));
    }
    if (hasCurrency(ctx)) {
        const QString master = at("CUPARTYMST", s.gCurrLink, s.gCurrDbUser), trn = at("PARTYTRN", s.gCurrLink, s.gCurrDbUser);
        parts.push_back(ledger(ctx, master, trn, false, cdsmar + notBank, exchangeIs({{NSE, "NSE"}, {BSE, "BSE"}, {MCX, "MCX"}})));
        if (real) {
            std::array<QString, kExchCount> exch;
            exch[NSE] = split(NSE, B);
            exch[BSE] = split(BSE, B);
            exch[MCX] = QStringLiteral("(B.SETTNO LIKE 'M%' OR B.SETTNO LIKE 'Y%' OR B.EXCHANGE = 'MCX')");
            parts.push_back(bankVouchers(ctx, master, trn, scripNotIn(B, {QStringLiteral("CDSMAR")}), exch));
        }
    }
    if (hasCommodity(ctx))
        parts.push_back(ledger(ctx, at("PARTYMST", s.gComLink, s.gComDbUser), at("PARTYTRN", s.gComLink, s.gComDbUser), false,
                               real ? allTags : cdsmar,
                               exchangeIs({{MCXCOM, "MCX"}, {NCDEX, "NCDEX"}, {NMCE, "NMCE"}, {ICEX, "ICEX"}})));
    if (hasFo(ctx))
        parts.push_back(ledger(ctx, at("PARTYMST", s.gFoLink, s.USER), at("PARTYTRN", s.gFoLink, s.USER), false, allTags,
                               splitColumns(B, kCashExch)));
    if (hasBse(ctx)) {
        std::array<QString, kExchCount> exch;
        exch[BSE] = QStringLiteral("1 = 1");
        parts.push_back(ledger(ctx, at("PARTYMST", s.gBseLink, s.USER), at("PARTYTRN", s.gBseLink, s.USER), false, allTags, exch));
    }
    return parts;
}

void buildCapital(Session& session, const BalanceOptions& options, Kind kind, const char* target)
{
    Context ctx(session, options);
    const QStringList columns = balanceColumns();
    replaceRows(ctx, QLatin1String(target), QStringLiteral("DRCR_PRO_TEMP"), columns,
                collection(capitalParts(ctx, kind), columns.mid(2)), ctx.binds());
}

// ---- commodity mode ----

// A PRO account A with its exchange registration C and ledger rows B of that exchange.
// `join` is the JOIN of B (its condition names the account); `where` adds conditions.
Part registered(const Context& ctx, const QString& join, const QString& where, bool cash)
{
    Direct d;
    d.from = QStringLiteral("FROM %1 A JOIN %2 C ON C.PARTY_CD = A.PAR_CODE %3")
                 .arg(ctx.t(QStringLiteral("PARTYMST")), ctx.t(QStringLiteral("PARTYMST_FIXES")), join);
    d.where = proScope(ctx) + where;
    d.cash = cash;
    d.exch = exchangeIs({{MCX, "MCX"}, {NCDEX, "NCDEX"}, {NMCE, "NMCE"}, {ICEX, "ICEX"}});
    return direct(ctx, d);
}

QString rowsOf(const Context& ctx, const QString& account, bool outer)
{
    return QStringLiteral("%1 %2 B ON B.PARTY_CD = %3 AND B.EXCHANGE = C.EXCHANGE AND B.WDATE <= :ASON")
        .arg(outer ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"), ctx.t(QStringLiteral("PARTYTRN")), account);
}

std::vector<Part> commodityParts(const Context& ctx, Kind kind)
{
    const Session& s = ctx.session();
    const QString tags = QStringLiteral(" AND ") + scripNotIn(B, kMarginScrips);
    std::vector<Part> parts;
    switch (kind) {
    case Kind::Posting: {
        // Own rows of accounts that are no cash-margin or fixed-deposit account.
        const QString notFolded = QStringLiteral(
                                      " AND NOT EXISTS (SELECT 1 FROM %1 ZC WHERE ZC.CASHMARGINACCOUNTCODE = A.PAR_CODE)"
                                      " AND NOT EXISTS (SELECT 1 FROM %2 ZF WHERE ZF.FDRCODE = A.PAR_CODE)")
                                      .arg(ctx.t(QStringLiteral("PARTYMST_FIXES")), ctx.t(QStringLiteral("PARTYMST")));
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("A.PAR_CODE"), true), tags + notFolded, false));
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("C.CASHMARGINACCOUNTCODE"), false), tags, true));
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("A.FDRCODE"), false), tags, true));
        break;
    }
    case Kind::Real: {
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("A.PAR_CODE"), true),
                                   tags + QStringLiteral(" AND ") + notBankVoucher(B), false));
        // Bank-voucher rows of the registered exchanges, when the voucher is real by the date.
        const QString trn = ctx.t(QStringLiteral("PARTYTRN"));
        parts.push_back(registered(ctx,
                                   QStringLiteral("JOIN %1 B ON B.PARTY_CD = A.PAR_CODE AND B.EXCHANGE = C.EXCHANGE").arg(trn),
                                   tags + QStringLiteral(" AND ") + bankVoucher(B) + QStringLiteral(" AND ") +
                                       ctx.realByDate(B, trn, false),
                                   false));
        break;
    }
    case Kind::Margin: {
        QString filters = ctx.filters(QStringLiteral("A"), PanNo | MobileNo | EmailNo) + tmBranch(ctx, QStringLiteral("A"));
        if (s.gInclClosed == QLatin1String("N")) filters += QStringLiteral(" AND NVL(C.ENABLEFLAG, 'Enable') <> 'Closed'");
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("A.PAR_CODE"), true), {}, false));
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("C.CASHMARGINACCOUNTCODE"), false), filters, true));
        parts.push_back(registered(ctx, rowsOf(ctx, QStringLiteral("A.FDRCODE"), false), filters, true));
        break;
    }
    }
    return parts;
}

}  // namespace

void DRCRCODE_PRO(Session& session, const BalanceOptions& options)
{
    buildCapital(session, options, Kind::Posting, "DRCRCODE_PRO");
}

void DRCRCODE_MARGIN_PRO(Session& session, const BalanceOptions& options)
{
    buildCapital(session, options, Kind::Margin, "DRCRCODE_MARGIN_PRO");
}

void DRCRCODE_REAL_PRO(Session& session, const BalanceOptions& options)
{
    buildCapital(session, options, Kind::Real, "DRCRCODE_REAL_PRO");
}

void DRCR_COM_PRO(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const std::pair<Kind, const char*> builds[] = {
        {Kind::Posting, "DRCRCODE_PRO"}, {Kind::Real, "DRCRCODE_REAL_PRO"}, {Kind::Margin, "DRCRCODE_MARGIN_PRO"}};
    for (const auto& [kind, target] : builds)
        replaceRows(ctx, QLatin1String(target), QStringLiteral("DRCR_PRO_TEMP"), comBalanceColumns(),
                    collection(commodityParts(ctx, kind), comBalanceColumns().mid(2)), ctx.binds());
}

}  // namespace tamvex
