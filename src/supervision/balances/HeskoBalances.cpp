#include "supervision/balances/HeskoBalances.h"

#include "core/session/Session.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSources.h"
#include "supervision/balances/ClientBalanceParts.h"

namespace tamvex {

using namespace balance;

namespace {

const QString A = QStringLiteral("A");

// The TM test of these builders looks at the branch alone.
constexpr unsigned kFull = kAllFilters & ~NoTmBranch;
constexpr unsigned kShort = kShortFilters & ~NoTmBranch;

class Hesko {
public:
    Hesko(Context& ctx, bool margin) : ctx_(ctx), margin_(margin)
    {
        const Session& s = ctx.session();
        mgnFin_ = s.gMgnFin == QLatin1String("Y");
        clients_ = NotMarginAccount | (mgnFin_ ? NotMgnCode : 0u);
    }

    std::vector<Part> parts() const
    {
        const Session& s = ctx_.session();
        std::vector<Part> out;
        // SCX: rows without a margin scrip code.
        const QString figures = QStringLiteral("SCX");
        if (!margin_) {
            ViaFigures own(figures);
            own.outerJoin().exchange(kAllExch).excluding(clients_).andWhere(tm());
            own.filters = kFull;
            out.push_back(viaFigures(ctx_, own));
            if (ctx_.options().tvn) out.push_back(openingMove());
        } else {
            out.push_back(ownWithoutSecurityBills());
            out.push_back(foDailyMargin());
        }
        out.push_back(folded(figures, "MARGINACCOUNT"));
        if (mgnFin_) {
            out.push_back(folded(figures, "MGNCODE"));
            out.push_back(folded(figures, "COLLCODE"));
        }
        if (hasCurrency(ctx_)) {
            out.push_back(linked(ctx_.at(QStringLiteral("CUPARTYMST"), s.gCurrLink, s.gCurrDbUser),
                                 ctx_.at(QStringLiteral("PARTYTRN"), s.gCurrLink, s.gCurrDbUser), kShort,
                                 scrips({QStringLiteral("CDSMAR")}), exchangeIs({{NSE, "NSE"}, {BSE, "BSE"}, {MCX, "MCX"}})));
            if (margin_) out.push_back(currencyDailyMargin());
        }
        if (hasCommodity(ctx_))
            out.push_back(linked(ctx_.at(QStringLiteral("PARTYMST"), s.gComLink, s.gComDbUser),
                                 ctx_.at(QStringLiteral("PARTYTRN"), s.gComLink, s.gComDbUser), kShort,
                                 scrips({QStringLiteral("F&OMAR")}),
                                 exchangeIs({{MCXCOM, "MCX"}, {NCDEX, "NCDEX"}, {NMCE, "NMCE"}, {ICEX, "ICEX"}})));
        if (hasFo(ctx_))
            out.push_back(linked(ctx_.at(QStringLiteral("PARTYMST"), s.gFoLink, s.USER),
                                 ctx_.at(QStringLiteral("PARTYTRN"), s.gFoLink, s.USER), kFull, scrips(kMarginScrips),
                                 splitColumns(B, kCashExch)));
        if (hasBse(ctx_)) {
            std::array<QString, kExchCount> exch;
            exch[BSE] = QStringLiteral("1 = 1");
            out.push_back(linked(ctx_.at(QStringLiteral("PARTYMST"), s.gBseLink, s.USER),
                                 ctx_.at(QStringLiteral("PARTYTRN"), s.gBseLink, s.USER), kFull, scrips(kMarginScrips), exch));
        }
        return out;
    }

private:
    QString tm() const { return tmBranch(ctx_, A); }
    QString clientConditions(unsigned filters) const { return ctx_.clientScope(A) + ctx_.filters(A, filters) + tm(); }

    // The separate ledgers leave the codes out in the plain table only.
    QString scrips(const QStringList& codes) const
    {
        return margin_ ? QString() : QStringLiteral(" AND ") + scripNotIn(B, codes);
    }

    // Own ledger of the margin table: every scrip code, "F&OSEC" bills out.
    Part ownWithoutSecurityBills() const
    {
        Source src;
        src.master = ctx_.t(QStringLiteral("PARTYMST"));
        src.ledger = ctx_.t(QStringLiteral("PARTYTRN"));
        src.outer = true;
        src.joins = ctx_.exclusionJoin(A, clients_, QStringLiteral("X"));
        src.scope = clientConditions(kFull) + ctx_.exclusionWhere(clients_, QStringLiteral("X"));
        src.rows = QStringLiteral(" AND NVL(B.BILLNO, 'A') <> 'F&OSEC'");
        src.exch = splitColumns(B, kAllExch);
        return source(ctx_, src);
    }

    // The client's F&O daily margin account, when not its own code, booked under the client.
    Part foDailyMargin() const
    {
        Direct d;
        d.from = QStringLiteral("FROM %1 A%2 JOIN %3 B ON B.PARTY_CD = A.FODAILYMARGINCODE")
                     .arg(ctx_.t(QStringLiteral("PARTYMST")), ctx_.exclusionJoin(A, clients_, QStringLiteral("X")),
                          ctx_.t(QStringLiteral("PARTYTRN")));
        d.where = QStringLiteral("A.FODAILYMARGINCODE <> A.PAR_CODE AND B.WDATE <= :ASON AND NVL(B.BILLNO, 'A') <> 'F&OSEC' AND ") +
                  clientConditions(kFull) + ctx_.exclusionWhere(clients_, QStringLiteral("X"));
        d.exch = splitColumns(B, kAllExch);
        return direct(ctx_, d);
    }

    // "TVN": BSEOPBAL + BSEFOOPBAL moves from NSE to BSE.
    Part openingMove() const
    {
        Part p;
        p.bal = QStringLiteral("0");
        p.exch[NSE] = QStringLiteral("0 - (A.BSEOPBAL + A.BSEFOOPBAL)");
        p.exch[BSE] = QStringLiteral("A.BSEOPBAL + A.BSEFOOPBAL");
        p.from = QStringLiteral("FROM %1 A%2 WHERE %3%4")
                     .arg(ctx_.t(QStringLiteral("PARTYMST")), ctx_.exclusionJoin(A, clients_, QStringLiteral("X")),
                          clientConditions(kFull), ctx_.exclusionWhere(clients_, QStringLiteral("X")));
        return p;
    }

    // An account linked to the client (margin, MGN, collateral), as cash, NSE, BSE and MCX.
    Part folded(const QString& figures, const char* column) const
    {
        ViaFigures v(figures);
        v.through(QLatin1String(column)).asCash().exchange(kCashExch).andWhere(tm());
        v.filters = kFull;
        return viaFigures(ctx_, v);
    }

    Part linked(const QString& master, const QString& trn, unsigned filters, const QString& rows,
                const std::array<QString, kExchCount>& exch) const
    {
        return source(ctx_, sourceOf(master, trn, clientConditions(filters), rows, exch));
    }

    // The currency clients' daily margin accounts per exchange (CUPARTYMST_FIXES).
    Part currencyDailyMargin() const
    {
        const Session& s = ctx_.session();
        auto cur = [&](const char* table) { return ctx_.at(QLatin1String(table), s.gCurrLink, s.gCurrDbUser); };
        Direct d;
        d.from = QStringLiteral("FROM %1 C JOIN %2 A ON C.PARTY_CD = A.PAR_CODE"
                                " JOIN %3 B ON B.PARTY_CD = C.DAILYMARGINACCOUNTCODE AND B.EXCHANGE = C.EXCHANGE")
                     .arg(cur("CUPARTYMST_FIXES"), cur("CUPARTYMST"), cur("PARTYTRN"));
        d.where = QStringLiteral("C.DAILYMARGINACCOUNTCODE <> C.PARTY_CD AND B.WDATE <= :ASON AND ") + clientConditions(kShort);
        d.exch = exchangeIs({{NSE, "NSE"}, {BSE, "BSE"}, {MCX, "MCX"}});
        return direct(ctx_, d);
    }

    Context& ctx_;
    bool margin_;
    bool mgnFin_ = false;
    unsigned clients_ = 0;  // linked accounts that are no clients
};

void build(Session& session, const BalanceOptions& options, bool margin)
{
    Context ctx(session, options);
    ctx.buildLedgerFigures({{QStringLiteral("SCX"), QStringLiteral("SC IS NULL")}}, false, false);
    const QStringList columns = balanceColumns();
    replaceRows(ctx, margin ? QStringLiteral("DRCRCODE_MARGIN_HSK") : QStringLiteral("DRCRCODE_HSK"), QStringLiteral("DRCR_HSK_TEMP"),
                columns, collection(Hesko(ctx, margin).parts(), columns.mid(2)), ctx.binds());
    ctx.dropLedgerFigures();
}

}  // namespace

void DRCRCODE_HESKO(Session& session, const BalanceOptions& options) { build(session, options, false); }

void DRCRCODE_MARGIN_HESKO(Session& session, const BalanceOptions& options) { build(session, options, true); }

}  // namespace tamvex
