#include "supervision/balances/ClientBalanceParts.h"

#include "core/session/Session.h"

namespace tamvex::balance {

namespace {

QString rowsUpToDate(const QString& rows)
{
    return rows.isEmpty() ? QStringLiteral("B.WDATE <= :ASON") : QStringLiteral("B.WDATE <= :ASON AND ") + rows;
}

std::array<QString, kExchCount> byExchange(std::initializer_list<std::pair<Exch, const char*>> columns)
{
    std::array<QString, kExchCount> out;
    for (const auto& [column, exchange] : columns)
        out[size_t(column)] = QStringLiteral("B.EXCHANGE = '%1'").arg(QLatin1String(exchange));
    return out;
}

// A separate database's client master A with its ledger B.
Direct separate(const Context& ctx, const QString& master, const QString& link, const QString& owner)
{
    Direct d;
    d.from = QStringLiteral("FROM %1 A JOIN %2 B ON B.PARTY_CD = A.PAR_CODE")
                 .arg(ctx.at(master, link, owner), ctx.at(QStringLiteral("PARTYTRN"), link, owner));
    return d;
}

// A separate database's ledger rows up to the date, of the clients in scope.
Direct separateLedger(const Context& ctx, const QString& master, const QString& link, const QString& owner,
                      const QString& rows, unsigned filters)
{
    Direct d = separate(ctx, master, link, owner);
    d.where = rowsUpToDate(rows) + QStringLiteral(" AND ") + ctx.clientScope(QStringLiteral("A")) +
              ctx.filters(QStringLiteral("A"), filters);
    return d;
}

}  // namespace

Part bseOpeningShift(const Context& ctx, unsigned exclusions)
{
    Part p;
    p.bal = QStringLiteral("0");
    p.exch[NSE] = QStringLiteral("0 - (A.BSEOPBAL + A.BSEFOOPBAL)");
    p.exch[BSE] = QStringLiteral("A.BSEOPBAL + A.BSEFOOPBAL");
    if (ctx.hasClients()) {
        p.from = QStringLiteral("FROM %1 A WHERE A.PAR_CODE IS NOT NULL%2")
                     .arg(QLatin1String(kClientsTable), Context::exclusionFlags(QStringLiteral("A"), exclusions));
        return p;
    }
    p.from = QStringLiteral("FROM %1 A%2 WHERE %3%4%5")
                 .arg(ctx.t(QStringLiteral("PARTYMST")), ctx.exclusionJoin(QStringLiteral("A"), exclusions, QStringLiteral("X")),
                      ctx.clientScope(QStringLiteral("A")), ctx.filters(QStringLiteral("A"), kAllFilters),
                      ctx.exclusionWhere(exclusions, QStringLiteral("X")));
    return p;
}

bool realDateOwnRow(const Context& ctx)
{
    const Session& s = ctx.session();
    return s.companyLike(QStringLiteral("KAVRO")) || s.companyLike(QStringLiteral("PELKO"));
}

bool hasCurrency(const Context& ctx) { return !ctx.session().gCurrLink.isEmpty(); }

Part currencyLedger(const Context& ctx, const QString& rows)
{
    const Session& s = ctx.session();
    Direct d = separateLedger(ctx, QStringLiteral("CUPARTYMST"), s.gCurrLink, s.gCurrDbUser, rows, kShortFilters);
    d.exch = byExchange({{NSE, "NSE"}, {BSE, "BSE"}, {MCX, "MCX"}});
    return direct(ctx, d);
}

Part currencyDailyMargin(const Context& ctx)
{
    const Session& s = ctx.session();
    auto cur = [&](const char* table) { return ctx.at(QLatin1String(table), s.gCurrLink, s.gCurrDbUser); };
    Direct d;
    d.from = QStringLiteral("FROM %1 C JOIN %2 A ON C.PARTY_CD = A.PAR_CODE"
                            " JOIN %3 B ON B.PARTY_CD = C.DAILYMARGINACCOUNTCODE AND B.EXCHANGE = C.EXCHANGE")
                 .arg(cur("CUPARTYMST_FIXES"), cur("CUPARTYMST"), cur("PARTYTRN"));
    d.where = QStringLiteral("C.DAILYMARGINACCOUNTCODE <> C.PARTY_CD AND B.WDATE <= :ASON AND ") +
              ctx.clientScope(QStringLiteral("A")) + ctx.filters(QStringLiteral("A"), kShortFilters);
    d.exch = byExchange({{NSE, "NSE"}, {BSE, "BSE"}, {MCX, "MCX"}});
    return direct(ctx, d);
}

Part currencyBankVouchers(const Context& ctx, const QString& scrip, bool mcxBySegment)
{
    const Session& s = ctx.session();
    const QString ledger = ctx.at(QStringLiteral("PARTYTRN"), s.gCurrLink, s.gCurrDbUser);
    Direct d = separate(ctx, QStringLiteral("CUPARTYMST"), s.gCurrLink, s.gCurrDbUser);
    d.where = bankVoucher(QStringLiteral("B")) + QStringLiteral(" AND ") +
              ctx.realByDate(QStringLiteral("B"), ledger, realDateOwnRow(ctx)) +
              (scrip.isEmpty() ? QString() : QStringLiteral(" AND ") + scrip) + QStringLiteral(" AND ") +
              ctx.clientScope(QStringLiteral("A")) + ctx.filters(QStringLiteral("A"), kShortFilters);
    d.exch[NSE] = split(NSE, QStringLiteral("B"));
    d.exch[BSE] = split(BSE, QStringLiteral("B"));
    d.exch[MCX] = mcxBySegment ? split(MCX, QStringLiteral("B"))
                               : QStringLiteral("(B.SETTNO LIKE 'M%' OR B.SETTNO LIKE 'Y%' OR B.EXCHANGE = 'MCX')");
    return direct(ctx, d);
}

bool hasCommodity(const Context& ctx)
{
    const Session& s = ctx.session();
    return s.gInclCom == QLatin1String("Y") && !s.gComLink.isEmpty();
}

Part commodityLedger(const Context& ctx, const QString& rows, unsigned filters)
{
    const Session& s = ctx.session();
    Direct d = separateLedger(ctx, QStringLiteral("PARTYMST"), s.gComLink, s.gComDbUser, rows, filters);
    d.exch = byExchange({{MCXCOM, "MCX"}, {NCDEX, "NCDEX"}, {NMCE, "NMCE"}, {ICEX, "ICEX"}});
    return direct(ctx, d);
}

bool hasFo(const Context& ctx) { return !ctx.session().gFoLink.isEmpty(); }

Part foLedger(const Context& ctx, const QString& rows)
{
    const Session& s = ctx.session();
    Direct d = separateLedger(ctx, QStringLiteral("PARTYMST"), s.gFoLink, s.USER, rows, kAllFilters);
    d.exch = splitColumns(QStringLiteral("B"), kCashExch);
    return direct(ctx, d);
}

bool hasBse(const Context& ctx) { return !ctx.session().gBseLink.isEmpty(); }

Part bseLedger(const Context& ctx, const QString& rows)
{
    const Session& s = ctx.session();
    Direct d = separateLedger(ctx, QStringLiteral("PARTYMST"), s.gBseLink, s.USER, rows, kAllFilters);
    d.exch[BSE] = QStringLiteral("1 = 1");
    return direct(ctx, d);
}

}  // namespace tamvex::balance
