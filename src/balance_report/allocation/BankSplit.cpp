#include "balance_report/allocation/BankSplit.h"

#include <QPair>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "balance_report/allocation/BalanceWork.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::balance {

namespace {

const TempTable kBankParts{"WK_BAL_BANK", "EXCH VARCHAR2(10), CLIENTCD VARCHAR2(25), BANK NUMBER(14,2)", {{"WK_BAL_BANK_IX1", "EXCH, CLIENTCD"}}};

struct Share {
    QString exch, client;
    Decimal8 allo;
    std::optional<Decimal8> bank;
};

// Gives `remaining` to the shares in order, each its whole share or what is left; the row
// that empties it is the last (a share of 0 or less is written whole on the first row).
void assign(std::vector<Share*>& shares, Decimal8 remaining)
{
    for (Share* s : shares) {
        if (s->allo > remaining) {
            s->bank = remaining;
            remaining = Decimal8();
        } else {
            s->bank = s->allo;
            remaining -= s->allo;
        }
        if (remaining.isZero()) return;
    }
}

}  // namespace

void FINALALLO(Session& session, const QDate& date, const QDate& mtmT1)
{
    ensureTable(session, kEnPeakUnallo);
    Db& db = session.db();
    const QString peak = session.table(kEnPeakBalN.name);
    const Binds d{{QStringLiteral("D"), date}};

    // 1. Each segment's unallocated cash on the last bill date.
    struct Segment {
        Decimal8 unallo;
        std::optional<Decimal8> bankBal, ratio, bankAllo;
    };
    std::map<QString, Segment> segments;
    const std::optional<BrokerCash> cash = brokerCash(session, mtmT1);
    for (const Row& r : db.rows(QStringLiteral("SELECT EXCH, SUM(NVL(BAL_FINAL, 0)) FROM %1 WHERE WDATE = :D AND EXCH IS NOT NULL"
                                               " GROUP BY EXCH")
                                    .arg(peak),
                                d)) {
        Segment s;
        s.unallo = (cash ? cash->cash.value(r.text(0)) : Decimal8()) - paise(r.value(1));
        s.bankBal = cash ? cash->bankBalance : std::optional<Decimal8>(Decimal8());
        segments.emplace(r.text(0), s);
    }
    if (segments.empty()) return;

    // 2, 3. The bank balance by the segments' shortfalls, or by the master when none falls short.
    Decimal8 shortfall;
    for (const auto& [exch, s] : segments)
        if (s.unallo.sign() < 0) shortfall += s.unallo;
    std::map<QString, Decimal8> master;
    if (shortfall.isZero())
        for (const Row& r : db.rows(QStringLiteral("SELECT EXC, MAX(BAL_RATIO) FROM %1 WHERE BAL_RATIO IS NOT NULL GROUP BY EXC")
                                        .arg(session.table(kEnBalRatio.name))))
            master.emplace(r.text(0), paise(r.value(1)));
    for (auto& [exch, s] : segments) {
        if (!shortfall.isZero()) s.ratio = s.unallo.sign() < 0 ? (s.unallo.abs() * Decimal8(100)).dividedBy(shortfall.abs(), 2) : Decimal8();
        else if (master.count(exch)) s.ratio = master.at(exch);
        if (s.ratio) s.ratio = s.ratio->rounded(2);
        if (s.ratio && s.bankBal) s.bankAllo = (*s.ratio * *s.bankBal).dividedBy(Decimal8(100), 2);
    }
    {
        auto rows = db.bulkInsert(session.table(kEnPeakUnallo.name), {QStringLiteral("WDATE"), QStringLiteral("EXCH"),
                                                                      QStringLiteral("UNALLO_FUND"), QStringLiteral("BANK_BAL"),
                                                                      QStringLiteral("RATIO"), QStringLiteral("BANK_ALLO")});
        const auto v = [](const std::optional<Decimal8>& x) { return x ? QVariant(x->toDouble()) : QVariant(); };
        for (const auto& [exch, s] : segments)
            rows->add({date, exch, s.unallo.toDouble(), v(s.bankBal), v(s.ratio), v(s.bankAllo)});
        rows->finish();
    }

    // 4. Within each segment, largest share first (equal shares by client code): each
    // segment's shares are read in that order only as far as its part reaches (the running
    // total before a share, with a rupee to spare, bounds the read; the exact part decides).
    std::vector<Share> shares;
    Decimal8 given, assigned;
    for (const auto& [exch, s] : segments) {
        const Decimal8 share = s.bankAllo.value_or(Decimal8());
        given += share;
        Decimal8 remaining = share;
        const Decimal8 bound = (share.sign() > 0 ? share : Decimal8()) + Decimal8(1);
        Result r = db.query(QStringLiteral("SELECT CLIENTCD, BAL_ALLO FROM (SELECT CLIENTCD, BAL_ALLO,"
                                           " SUM(BAL_ALLO) OVER (ORDER BY BAL_ALLO DESC, CLIENTCD ROWS UNBOUNDED PRECEDING) - BAL_ALLO BEFORE_IT"
                                           " FROM %1 WHERE WDATE = :D AND EXCH = :S AND BAL_ALLO > 0) X WHERE X.BEFORE_IT <= :B"
                                           " ORDER BY BAL_ALLO DESC, CLIENTCD")
                                .arg(peak),
                            {{QStringLiteral("D"), date}, {QStringLiteral("S"), exch}, {QStringLiteral("B"), bound.toDouble()}});
        while (r.next()) {
            Share x{exch, r.row().text(0), paise(r.row().value(1)), std::nullopt};
            if (x.allo > remaining) {
                x.bank = remaining;
                remaining = Decimal8();
            } else {
                x.bank = x.allo;
                remaining -= x.allo;
            }
            assigned += *x.bank;
            shares.push_back(x);
            if (remaining.isZero()) break;
        }
    }

    // 5. What a segment could not take goes to the largest shares still without bank money
    // (every share read for it).
    const Decimal8 left = given - assigned;
    if (left.sign() > 0) {
        QSet<QPair<QString, QString>> read;
        for (const Share& x : shares) read.insert({x.exch, x.client});
        std::vector<Share> more;
        for (const Row& r : db.rows(QStringLiteral("SELECT EXCH, CLIENTCD, BAL_ALLO FROM %1 WHERE WDATE = :D AND BAL_ALLO > 0"
                                                   " ORDER BY EXCH, BAL_ALLO DESC, CLIENTCD")
                                        .arg(peak),
                                    d))
            if (!read.contains({r.text(0), r.text(1)})) more.push_back({r.text(0), r.text(1), paise(r.value(2)), std::nullopt});
        shares.reserve(shares.size() + more.size());
        for (Share& x : more) shares.push_back(std::move(x));
        std::vector<Share*> rest;
        for (Share& x : shares)
            if (!x.bank || x.bank->isZero()) rest.push_back(&x);
        std::stable_sort(rest.begin(), rest.end(), [](const Share* a, const Share* b) {
            if (a->allo != b->allo) return a->allo > b->allo;
            if (a->client != b->client) return a->client < b->client;
            return a->exch < b->exch;
        });
        assign(rest, left);
    }

    // The bank parts, and the share of each row that has one less its bank part.
    emptyTempTable(db, kBankParts);
    {
        auto rows = db.bulkInsert(QString::fromLatin1(kBankParts.name),
                                  {QStringLiteral("EXCH"), QStringLiteral("CLIENTCD"), QStringLiteral("BANK")});
        for (const Share& x : shares)
            if (x.bank) rows->add({x.exch, x.client, x.bank->toDouble()});
        rows->finish();
    }
    indexTempTable(db, kBankParts);
    const QString parts = QString::fromLatin1(kBankParts.name), row = QString::fromLatin1(kEnPeakBalN.name);
    db.exec(QStringLiteral("UPDATE %1 SET BANK = W.BANK, BAL_FINAL = BAL_ALLO - W.BANK + BAL_DEPOSIT FROM %2 W WHERE %3.WDATE = :D"
                           " AND %3.CLIENTCD IN (SELECT CLIENTCD FROM %2) AND W.EXCH = %3.EXCH AND W.CLIENTCD = %3.CLIENTCD")
                .arg(peak, parts, row),
            d);
}

}  // namespace tamvex::balance
