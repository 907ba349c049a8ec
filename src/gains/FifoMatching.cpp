#include "gains/FifoMatching.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

namespace tamvex::gains {

namespace {

bool isDelivery(const FifoRow& r) { return r.brokType == QLatin1String("DL"); }

// `r` matched for `qty` against the purchase of `purchaseDate` at `purchaseRate`, `days` apart.
void markMatched(FifoRow& r, qint64 qty, const Decimal8& purchaseRate, const QDate& purchaseDate, qint64 days)
{
    r.transFlag = QStringLiteral("M");
    r.qty = qty;
    r.balQty = qty;
    r.badlaRate = purchaseRate;
    r.sdate = purchaseDate;
    r.days = days;
}

// Purchases and sales of one client and scrip, in the order date, serial, rate.
void matchScrip(std::vector<FifoRow>& rows, std::vector<std::size_t> idx, std::vector<bool>& gone)
{
    // An empty serial sorts last, as NULL does.
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        const FifoRow& x = rows[a];
        const FifoRow& y = rows[b];
        const bool xNone = x.slNo.isEmpty(), yNone = y.slNo.isEmpty();
        return std::tie(x.date, xNone, x.slNo, x.rate) < std::tie(y.date, yNone, y.slNo, y.rate);
    });
    std::vector<std::size_t> purchases, sales;
    for (const std::size_t i : idx) {
        if (rows[i].qty > 0) purchases.push_back(i);
        else if (rows[i].qty < 0) sales.push_back(i);
    }
    // Sales before `first` are matched or dated before every purchase still to come.
    std::size_t first = 0;
    for (const std::size_t p : purchases) {
        FifoRow& P = rows[p];
        if (P.transFlag == QLatin1String("M")) continue;
        const QDate pDate = P.date;
        const Decimal8 pRate = P.rate;
        qint64 left = P.qty;
        bool exact = false;
        while (first < sales.size()) {
            const FifoRow& s = rows[sales[first]];
            if ((s.transFlag.isEmpty() && s.qty < 0) && !(s.date < pDate)) break;
            ++first;
        }
        for (std::size_t k = first; k < sales.size() && left > 0; ++k) {
            FifoRow& S = rows[sales[k]];
            if (!S.transFlag.isEmpty() || S.qty >= 0 || S.date < pDate) continue;
            const qint64 q = -S.qty;
            const qint64 days = pDate.daysTo(S.date);
            if (q < left) {
                P.qty = left - q;
                markMatched(S, q, pRate, pDate, days);
                left -= q;
            } else if (q > left) {
                S.qty += left;
                markMatched(P, left, pRate, pDate, days);
                P.rate = S.rate;
                P.date = S.date;
                left = 0;
            } else {
                markMatched(S, left, pRate, pDate, days);
                gone[p] = true;
                left = 0;
                exact = true;
            }
        }
        if (!exact && P.transFlag.isEmpty()) P.transFlag = QStringLiteral("D");
    }
}

}  // namespace

std::vector<FifoRow> matchFifo(std::vector<FifoRow> rows)
{
    // Clients and scrips are independent: the groups are matched in any order.
    QHash<std::pair<QString, QString>, std::vector<std::size_t>> groups;
    groups.reserve(qsizetype(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (isDelivery(rows[i])) groups[{rows[i].client, rows[i].scrip}].push_back(i);
    std::vector<bool> gone(rows.size(), false);
    for (auto it = groups.begin(); it != groups.end(); ++it) matchScrip(rows, std::move(it.value()), gone);

    std::vector<FifoRow> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (gone[i]) continue;
        FifoRow& r = rows[i];
        if (isDelivery(r) && r.transFlag == QLatin1String("D")) {
            r.balQty = r.qty;
            r.badlaRate = r.rate;
            r.sdate = r.date;
            r.qty = 0;
            r.rate = Decimal8();
            r.date = QDate();
        } else if (isDelivery(r) && r.transFlag.isEmpty()) {
            r.qty = r.qty < 0 ? -r.qty : r.qty;
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<FifoRow> jobbingRows(const std::vector<JobbingTrade>& trades)
{
    struct Day {
        qint64 bought = 0, sold = 0;
        Decimal8 boughtValue, soldValue;
    };
    std::vector<FifoRow> out;
    std::vector<Day> days;
    std::map<std::tuple<QString, QString, QDate, QString>, std::size_t> at;
    for (const JobbingTrade& t : trades) {
        const auto [it, added] = at.try_emplace({t.client, t.scrip, t.date, t.transFlag}, out.size());
        if (added) {
            FifoRow r;
            r.client = t.client;
            r.scrip = t.scrip;
            r.transFlag = t.transFlag;
            r.brokType = QStringLiteral("NN");
            r.date = r.sdate = t.date;
            r.settNo = QStringLiteral("NN");
            r.slNo = QStringLiteral("1");
            out.push_back(r);
            days.emplace_back();
        }
        Day& d = days[it->second];
        if (t.qty > 0) {
            d.bought += t.qty;
            d.boughtValue += Decimal8(t.qty) * t.rate;
        } else if (t.qty < 0) {
            d.sold -= t.qty;
            d.soldValue += Decimal8(-t.qty) * t.rate;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Day& d = days[i];
        out[i].qty = d.sold;
        out[i].rate = d.sold ? d.soldValue.dividedBy(Decimal8(d.sold), 4) : Decimal8();
        out[i].balQty = d.bought;
        out[i].badlaRate = d.bought ? d.boughtValue.dividedBy(Decimal8(d.bought), 4) : Decimal8();
    }
    return out;
}

std::pair<QString, QString> settlementCandidates(const QString& delvSettNo)
{
    const QString head = delvSettNo.left(2);
    const QString rest = delvSettNo.mid(2, 4);
    for (const SettlementPrefix& p : kSettlementPrefixes)
        if (head == QLatin1String(p.head)) return {QLatin1String(p.first) + rest, QLatin1String(p.second) + rest};
    const QString other = QLatin1String(kOtherSettlementPrefix) + rest;
    return {other, other};
}

}  // namespace tamvex::gains
