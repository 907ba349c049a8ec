#include "daily_margin/calc/EarlierRequirementRun.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/calc/DepositAllocation.h"
#include "daily_margin/calc/DepositRows.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

namespace {

bool commodityExchange(const QString& exch)
{
    return exch == QLatin1String("MCX") || exch == QLatin1String("NCDEX") || exch == QLatin1String("ICEX");
}

struct EarlierBal {
    Amt total, totalPeak, peak, delv, unrelStk, epi, commPlg;
};

class EarlierCalc : public DepositRowSet {
public:
    EarlierCalc(std::vector<DepRow> rows, const std::map<QString, EarlierBal>& bal, const DailyMarginOptions& o)
        : DepositRowSet(std::move(rows)), bal_(bal), o_(o)
    {
    }

    void clientAmounts()  // steps 2 to 5
    {
        for (DepRow& r : rows_) {
            if (r.wdate != o_.runDate) continue;
            const auto b = bal_.find(r.client);
            const EarlierBal* bal = b == bal_.end() ? nullptr : &b->second;
            r[TOT_DEP] = !bal || !bal->total ? Amt() : *bal->total < 0 ? 0.0 : *bal->total;
            if (bal && bal->totalPeak && bal->peak && bal->delv && bal->unrelStk) {
                const double sum = *bal->totalPeak + *bal->peak + *bal->delv + *bal->unrelStk;
                r[TOT_PEAK] = sum < 0 ? 0.0 : toPaisa(sum);
            }
            if (r.exch == QLatin1String("NSE")) r[EPI] = bal ? bal->epi : Amt();
            if (r.exch == QLatin1String("MCX") || r.exch == QLatin1String("NCDEX")) r[COMM_PLG] = bal ? bal->commPlg : Amt();
        }
    }

    void allocate()  // steps 6 and 7
    {
        for (auto& [key, idx] : groups_) {
            if (key.first != o_.runDate || key.second.isEmpty()) continue;
            const double pledge = maxOf(idx, COMM_PLG);
            walk(key.second, [](const DepRow& r) { return z(r[TOTAL]) + z(r[TOTALMGN]) != 0; }, TOTAL, maxOf(idx, TOT_DEP), pledge,
                 std::nullopt, DEPOSIT, REM_DEP);
            walk(key.second, [](const DepRow& r) { return z(r[PEAK]) != 0; }, PEAK, maxOf(idx, TOT_PEAK), pledge, maxOf(idx, EPI),
                 PEAK_DEPOSIT, REM_PEAK);
        }
    }

    void shortfalls()  // steps 8 to 10
    {
        const auto pos = [](double v) { return v < 0 ? 0.0 : v; };
        std::vector<int> today;
        for (int i = 0; i < int(rows_.size()); ++i) {
            DepRow& r = rows_[i];
            if (r.wdate != o_.runDate) continue;
            today.push_back(i);
            if (!r[DEPOSIT]) r[DEPOSIT] = 0.0;
            r[SHORT_MARGIN] = r[TOTAL] ? Amt(toPaisa(pos(*r[DEPOSIT]) - *r[TOTAL])) : Amt();
            r[SHORT_PEAK] = r[PEAK_DEPOSIT] && r[PEAK] ? Amt(toPaisa(pos(*r[PEAK_DEPOSIT]) - *r[PEAK])) : Amt();
        }
        // A shortfall of at least the initial margin: the part beyond it goes back one bill date.
        std::set<std::pair<int, QString>> carriedThisRun;  // earlier rows' group (first index) per exchange
        for (int i : today) {
            const DepRow r = rows_[i];
            if (!r[TOTAL] || *r[DEPOSIT] >= *r[TOTAL] || !r[INIT]) continue;
            const double shortfall = pos(*r[DEPOSIT]) - *r[TOTAL];
            const double t1Short = *r[INIT] + shortfall;
            if (t1Short > 0) continue;
            const QDate back = commodityExchange(r.exch) ? o_.t2Date : o_.t1Date;
            const auto g = groups_.find({back, r.client});
            if (back.isValid() && g != groups_.end()) {
                for (int j : g->second) {
                    DepRow& e = rows_[j];
                    if (e.exch != r.exch) continue;
                    // The row's own shortfall: what is not an earlier carry.
                    const double own = e[SHORT_CARRIED] ? z(e[SHORT_FINAL]) - *e[SHORT_CARRIED] : z(e[SHORT_MARGIN]);
                    const bool again = !carriedThisRun.insert({j, r.exch}).second;
                    e[SHORT_CARRIED] = toPaisa((again ? z(e[SHORT_CARRIED]) : 0.0) + t1Short);
                    e[SHORT_FINAL] = toPaisa(own + *e[SHORT_CARRIED]);
                    e[SHORT_MARGIN] = 0.0;
                }
            }
            writeGroup(i, SHORT_FINAL, toPaisa(shortfall - t1Short));
            writeGroup(i, SHORT_MARGIN, 0.0);
        }
    }

    void finals()  // steps 11 to 18
    {
        std::set<int> fresh;
        for (int i = 0; i < int(rows_.size()); ++i) {
            DepRow& r = rows_[i];
            const bool today = r.wdate == o_.runDate;
            const bool prev = o_.t1Date.isValid() && r.wdate == o_.t1Date && !commodityExchange(r.exch);
            const bool older = o_.t2Date.isValid() && r.wdate == o_.t2Date && commodityExchange(r.exch);
            if (!today && !prev && !older) continue;
            const double sf = r[SHORT_FINAL] ? *r[SHORT_FINAL] : z(r[SHORT_MARGIN]);
            r[DEPOSIT_FINAL] = !r[DEPOSIT] ? Amt() : sf < 0 ? Amt(toPaisa(*r[DEPOSIT] + sf)) : r[DEPOSIT];
            fresh.insert(i);
        }
        if (!o_.t2Date.isValid()) return;
        const auto inRange = [&](const QDate& d) { return d >= o_.t2Date && d <= o_.runDate; };
        for (DepRow& r : rows_) {
            if (!inRange(r.wdate)) continue;
            if (r[DEPOSIT_FINAL] && *r[DEPOSIT_FINAL] < 0) r[DEPOSIT_FINAL] = 0.0;
            if (r[TOTALMGN] && *r[TOTALMGN] == 0) r[DEPOSIT_FINAL] = 0.0;
        }
        ownAccounts(o_.t2Date, o_.runDate, o_.proClients);
        for (auto& [key, idx] : groups_) {
            if (!inRange(key.first) || key.second.isEmpty()) continue;
            std::vector<int> margined, peaked;
            for (int i : idx) {
                if (z(rows_[i][TOTALMGN]) != 0) margined.push_back(i);
                if (z(rows_[i][PEAK]) != 0) peaked.push_back(i);
            }
            if (const Amt left = least(margined, REM_DEP))
                for (int i : margined)
                    if (fresh.count(i) && rows_[i][REM_DEP] == left && rows_[i][DEPOSIT_FINAL])
                        rows_[i][DEPOSIT_FINAL] = toPaisa(*rows_[i][DEPOSIT_FINAL] + *left);
            if (const Amt left = least(peaked, REM_PEAK))
                for (int i : peaked)
                    if (rows_[i][REM_PEAK] == left) {
                        if (rows_[i][PEAK_DEPOSIT]) rows_[i][PEAK_DEPOSIT] = toPaisa(*rows_[i][PEAK_DEPOSIT] + *left);
                        rows_[i][REM_PEAK] = 0.0;
                    }
        }
    }

private:
    template <class Filter>
    void walk(const QString& client, Filter f, Col amount, double deposit, double pledge, std::optional<double> epi, Col alloc,
              Col remaining)
    {
        const std::vector<int> sel = pick(o_.runDate, client, f, mainRank);
        std::vector<RequirementRow> req;
        for (int i : sel) req.push_back({rows_[i].exch, z(rows_[i][amount])});
        const auto out = depositWalk(req, deposit, pledge, epi);
        for (size_t k = 0; k < sel.size(); ++k) {
            writeGroup(sel[k], alloc, toPaisa(out[k].allocation));
            writeGroup(sel[k], remaining, toPaisa(out[k].remaining));
        }
    }

    const std::map<QString, EarlierBal>& bal_;
    const DailyMarginOptions& o_;
};

}  // namespace

qint64 earlierShowdata(Session& s, const DailyMarginOptions& o, RowReplace& replace)
{
    Db& db = s.db();
    const Binds dates{{QStringLiteral("D"), o.runDate}, {QStringLiteral("T1"), o.t1Date}, {QStringLiteral("T2"), o.t2Date}};
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CLIENTCD, ACTUALCODE, INIT, PEAK, T1_MTM, T1_DELV, T2_MTM, T2_OTH, TOTAL,"
                           " SPANMARGIN, MTMLOSS, MTMVALUE, DELVMGN, TOTALMGN, VAR_ELM)"
                           " SELECT :D, X.EXCH, X.CLIENTCD, X.ACTUALCODE,"
                           " ROUND(CASE X.EXCH WHEN 'NSE' THEN SUM(X.TM) ELSE SUM(X.REQ) END, 2), ROUND(SUM(X.PK), 2),"
                           " ROUND(SUM(X.T1M), 2), ROUND(SUM(X.T1D), 2), ROUND(SUM(X.T2M), 2), ROUND(SUM(X.T2O), 2),"
                           " ROUND(CASE X.EXCH WHEN 'NFO' THEN SUM(X.REQ) + SUM(X.T1M) + SUM(X.T1D) WHEN 'NSE' THEN SUM(X.TM)"
                           " WHEN 'NSESX' THEN SUM(X.REQ) + SUM(X.T1M) ELSE SUM(X.REQ) + SUM(X.T2M) + SUM(X.T2O) END, 2),"
                           " ROUND(SUM(X.SPAN), 2), ROUND(SUM(X.ML), 2), ROUND(SUM(X.MV), 2), ROUND(SUM(X.DM), 2),"
                           " ROUND(SUM(X.TM), 2), ROUND(SUM(X.VE), 2) FROM (%2) X GROUP BY X.EXCH, X.CLIENTCD, X.ACTUALCODE")
                .arg(kDepositTable, requirementSources(s, true)),
            dates);

    // The rows worked: from the older bill date (or the previous one) to the run date.
    QDate from = o.runDate;
    for (const QDate& d : {o.t1Date, o.t2Date})
        if (d.isValid() && d < from) from = d;
    replace.lockPeriod(kDepositTable, from, o.runDate);
    std::map<QString, EarlierBal> bal;
    for (const auto& b : db.rows(QStringLiteral("SELECT CLIENTCD, TOTAL, TOTAL_PEAK, PEAK, DELV, UNREL_STK, EPI, COMM_PLG"
                                                " FROM SYSADM.MARGIN_BAL WHERE WDATE = :D"),
                                 dates)) {
        const auto amt = [&](int i) { return b.isNull(i) ? Amt() : Amt(b.num(i)); };
        bal[b.text(0)] = EarlierBal{amt(1), amt(2), amt(3), amt(4), amt(5), amt(6), amt(7)};
    }
    EarlierCalc calc(readDepositRows(db, from, o.runDate), bal, o);
    calc.clientAmounts();
    calc.allocate();
    calc.shortfalls();
    calc.finals();
    replace.replacePeriod(kDepositTable, from, o.runDate, QStringLiteral("WDATE BETWEEN :F AND :T"),
                          {{QStringLiteral("F"), from}, {QStringLiteral("T"), o.runDate}});
    return writeDepositRows(db, calc.rows(), o.runDate);
}

}  // namespace tamvex::dmargin
