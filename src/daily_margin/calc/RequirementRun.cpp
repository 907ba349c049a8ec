#include "daily_margin/calc/RequirementRun.h"

#include <algorithm>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/calc/DepositAllocation.h"
#include "daily_margin/calc/DepositRows.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

namespace {

struct Bal {
    Amt total, delvT1, totalPeak, peak, delv, unrelStk, epi, commPlg;
    bool delvT1Changed = false;
};

class Calc : public DepositRowSet {
public:
    Calc(std::vector<DepRow> rows, std::map<QString, Bal>& bal, const DailyMarginOptions& o)
        : DepositRowSet(std::move(rows)), bal_(bal), o_(o)
    {
    }

    void carryBack()  // steps 2 and 3
    {
        if (!o_.t1Date.isValid()) return;
        for (DepRow& r : rows_) {
            if (r.wdate != o_.t1Date || !r[SHORT_MTM] || *r[SHORT_MTM] >= 0) continue;
            const auto b = bal_.find(r.client);
            if (b != bal_.end() && z(b->second.total) > 0) r[DEPO_MTMT1] = toPaisa(std::abs(*r[SHORT_MTM]));
        }
        for (auto& [client, b] : bal_) {
            if (client.isEmpty() || z(b.total) <= 0) continue;
            std::vector<int> sel = pick(o_.t1Date, client, [](const DepRow& r) { return z(r[SHORT_DELV]) < 0; }, mainRank);
            std::vector<double> amounts;
            for (int i : sel) amounts.push_back(std::abs(z(rows_[i][SHORT_DELV])));
            const auto walk = simpleWalk(amounts, *b.total);
            for (size_t k = 0; k < sel.size(); ++k) {
                writeGroup(sel[k], DEPO_DELVT1, toPaisa(walk[k].allocation));
                b.delvT1 = toPaisa(z(b.delvT1) + walk[k].allocation);
                b.delvT1Changed = true;
            }
        }
    }

    void clientAmounts(const std::map<QString, double>& peakReq)  // steps 4 to 9
    {
        for (DepRow& r : today()) {
            const auto b = bal_.find(r.client);
            const Bal* bal = b == bal_.end() ? nullptr : &b->second;
            r[TOT_DEP] = !bal || !bal->total ? Amt() : *bal->total < 0 ? 0.0 : toPaisa(*bal->total - z(bal->delvT1));
            if (bal && bal->totalPeak && bal->peak && bal->delv && bal->unrelStk) {
                const double sum = *bal->totalPeak + *bal->peak + *bal->delv + *bal->unrelStk;
                r[TOT_PEAK] = sum < 0 ? 0.0 : toPaisa(sum);
            } else {
                r[TOT_PEAK] = {};
            }
            if (r.exch == QLatin1String("NSE")) r[EPI] = bal ? bal->epi : Amt();
            if (r.exch == QLatin1String("MCX") || r.exch == QLatin1String("NCDEX")) r[COMM_PLG] = bal ? bal->commPlg : Amt();
            const auto p = peakReq.find(r.client);
            r[PEAK_REQ] = p == peakReq.end() ? Amt() : Amt(toPaisa(p->second));
        }
        // The early pay-in counts towards the peak collateral up to the NSE peak margin; with two
        // NSE rows (two trading codes) the lesser values of both are added.
        for (auto& [key, idx] : groups_) {
            if (key.first != o_.runDate) continue;
            double add = 0;
            for (int i : idx)
                if (rows_[i].exch == QLatin1String("NSE") && rows_[i][PEAK] && rows_[i][EPI])
                    add += std::min(*rows_[i][PEAK], *rows_[i][EPI]);
            for (int i : idx)
                if (rows_[i][TOT_PEAK]) rows_[i][TOT_PEAK] = toPaisa(*rows_[i][TOT_PEAK] + add);
        }
    }

    void allocate()  // steps 10 to 12
    {
        for (auto& [key, idx] : groups_) {
            if (key.first != o_.runDate || key.second.isEmpty()) continue;
            const QString& client = key.second;
            double deposit = 0;
            bool any = false;
            for (int i : idx)
                if (rows_[i][TOT_DEP]) deposit = any ? std::max(deposit, *rows_[i][TOT_DEP]) : *rows_[i][TOT_DEP], any = true;
            std::vector<int> sel = pick(o_.runDate, client, [](const DepRow& r) { return z(r[TOTAL]) + z(r[TOTALMGN]) != 0; }, mainRank);
            std::vector<RequirementRow> req;
            for (int i : sel) req.push_back({rows_[i].exch, z(rows_[i][TOTAL])});
            const auto dep = depositWalk(req, deposit, 0);
            for (size_t k = 0; k < sel.size(); ++k) {
                writeGroup(sel[k], DEPOSIT, toPaisa(dep[k].allocation));
                writeGroup(sel[k], REM_DEP, toPaisa(dep[k].remaining));
            }
            if (!sel.empty()) {
                const Amt left = least(sel, REM_DEP);
                walkAmounts(client, [](const DepRow& r) { return z(r[DELVMGN]) != 0; }, DELVMGN, z(left), DEPOSIT_DELV, REM_DEP_DELV);
            }
            std::vector<int> withDelv = pick(o_.runDate, client, [](const DepRow& r) {
                return z(r[TOTAL]) + z(r[TOTALMGN]) + z(r[DELVMGN]) != 0;
            }, mainRank);
            if (!withDelv.empty()) {
                Amt left = least(withDelv, REM_DEP_DELV);
                if (!left) left = least(withDelv, REM_DEP);
                walkAmounts(client, [](const DepRow& r) { return z(r[MTMLOSS]) > 0; }, MTMLOSS, z(left), DEPOSIT_MTM, REM_DEP_MTM);
            }
        }
    }

    void peaks()  // steps 13 to 15
    {
        for (DepRow& r : today())
            if (z(r[TOT_PEAK]) >= z(r[PEAK_REQ])) r[PEAK_DEPOSIT] = r[PEAK];
        for (auto& [key, idx] : groups_) {
            if (key.first != o_.runDate || key.second.isEmpty()) continue;
            Amt maxTotPeak;
            double sum = 0;
            bool anyDeposit = false;
            for (int i : idx) {
                if (rows_[i][TOT_PEAK]) maxTotPeak = std::max(z(maxTotPeak), *rows_[i][TOT_PEAK]);
                if (rows_[i][PEAK_DEPOSIT]) sum += *rows_[i][PEAK_DEPOSIT], anyDeposit = true;
            }
            if (!anyDeposit || !maxTotPeak || *maxTotPeak - sum <= 0) continue;
            const double surplus = *maxTotPeak - sum;
            const QString first = firstExchange(idx);
            for (int i : idx)
                if (rows_[i].exch == first && rows_[i][PEAK_DEPOSIT]) rows_[i][PEAK_DEPOSIT] = toPaisa(*rows_[i][PEAK_DEPOSIT] + surplus);
        }
        for (auto& [key, idx] : groups_) {
            if (key.first != o_.runDate || key.second.isEmpty()) continue;
            bool short_ = false;
            for (int i : idx)
                if (z(rows_[i][TOT_PEAK]) < z(rows_[i][PEAK_REQ])) short_ = true;
            if (!short_) continue;
            const double req = maxOf(idx, PEAK_REQ), have = maxOf(idx, TOT_PEAK);
            for (int i : idx) rows_[i][PEAK_DEPOSIT] = rows_[i][PEAK];
            std::vector<int> sel = pick(o_.runDate, key.second, [](const DepRow& r) { return z(r[PEAK]) != 0; }, peakRank);
            std::vector<double> pk;
            for (int i : sel) pk.push_back(z(rows_[i][PEAK]));
            const auto charges = peakWalk(pk, req - have);
            for (size_t k = 0; k < charges.size(); ++k)
                for (int j : idx)
                    if (rows_[j].exch == rows_[sel[k]].exch && rows_[j][PEAK_DEPOSIT])
                        rows_[j][PEAK_DEPOSIT] = charges[k].zero ? 0.0 : toPaisa(*rows_[j][PEAK_DEPOSIT] - charges[k].less);
        }
    }

    void shortfalls()  // steps 16 to 19
    {
        for (DepRow& r : today()) {
            for (Col c : {DEPOSIT, DEPOSIT_MTM, DEPOSIT_DELV})
                if (!r[c]) r[c] = 0.0;
            const auto pos = [](double v) { return v < 0 ? 0.0 : v; };
            r[SHORT_MARGIN] = r[TOTAL] ? Amt(toPaisa(pos(*r[DEPOSIT]) - *r[TOTAL])) : Amt();
            r[SHORT_PEAK] = r[PEAK_DEPOSIT] && r[PEAK] ? Amt(toPaisa(pos(*r[PEAK_DEPOSIT]) - *r[PEAK])) : Amt();
            r[SHORT_MTM] = r[MTMLOSS] ? Amt(toPaisa(pos(*r[DEPOSIT_MTM]) - pos(*r[MTMLOSS]))) : Amt();
            r[SHORT_DELV] = r[DELVMGN] ? Amt(toPaisa(pos(*r[DEPOSIT_DELV]) - *r[DELVMGN])) : Amt();
        }
    }

    void finals()  // steps 20 to 25, over the range
    {
        if (!o_.t1Date.isValid()) return;
        const auto inRange = [&](const DepRow& r) { return r.wdate >= o_.t1Date && r.wdate <= o_.runDate; };
        for (DepRow& r : rows_) {
            if (!inRange(r)) continue;
            if (r[DEPOSIT] && r[DEPOSIT_MTM] && r[DEPOSIT_DELV])
                r[DEPOSIT_FINAL] = toPaisa(*r[DEPOSIT] + *r[DEPOSIT_MTM] + *r[DEPOSIT_DELV] + z(r[DEPO_MTMT1]) + z(r[DEPO_DELVT1]));
            else
                r[DEPOSIT_FINAL] = {};
            if (r[DEPOSIT_FINAL] && *r[DEPOSIT_FINAL] < 0) r[DEPOSIT_FINAL] = 0.0;
            if (r[SHORT_PEAK] && *r[SHORT_PEAK] > 0) r[SHORT_PEAK] = 0.0;
        }
        for (auto& [key, idx] : groups_) {
            if (key.first < o_.t1Date || key.first > o_.runDate || key.second.isEmpty()) continue;
            Amt least_;
            const auto rem = [&](const DepRow& r) { return r[REM_DEP_MTM] ? r[REM_DEP_MTM] : r[REM_DEP_DELV] ? r[REM_DEP_DELV] : r[REM_DEP]; };
            for (int i : idx)
                if (z(rows_[i][TOTALMGN]) != 0 && rem(rows_[i])) least_ = least_ ? std::min(*least_, *rem(rows_[i])) : *rem(rows_[i]);
            if (!least_) continue;
            for (int i : idx) {
                DepRow& r = rows_[i];
                if (z(r[TOTALMGN]) != 0 && rem(r) && *rem(r) == *least_ && r[DEPOSIT_FINAL]) r[DEPOSIT_FINAL] = toPaisa(*r[DEPOSIT_FINAL] + *least_);
            }
        }
        ownAccounts(o_.t1Date, o_.runDate, o_.proClients);
        for (auto& [key, idx] : groups_) {
            if (key.first < o_.t1Date || key.first > o_.runDate || key.second.isEmpty()) continue;
            double sum = 0;
            for (int i : idx) sum += z(rows_[i][TOTALMGN]);
            if (toPaisa(sum) != 0) continue;
            const double dep = maxOf(idx, TOT_DEP);
            const QString first = firstExchange(idx);
            for (int i : idx)
                if (rows_[i].exch == first) rows_[i][DEPOSIT_FINAL] = dep;
        }
    }

private:
    std::vector<std::reference_wrapper<DepRow>> today()
    {
        std::vector<std::reference_wrapper<DepRow>> out;
        for (DepRow& r : rows_)
            if (r.wdate == o_.runDate) out.push_back(r);
        return out;
    }

    template <class Filter>
    void walkAmounts(const QString& client, Filter f, Col amount, double deposit, Col alloc, Col remaining)
    {
        std::vector<int> sel = pick(o_.runDate, client, f, mainRank);
        std::vector<double> amounts;
        for (int i : sel) amounts.push_back(z(rows_[i][amount]));
        const auto walk = simpleWalk(amounts, deposit);
        for (size_t k = 0; k < sel.size(); ++k) {
            writeGroup(sel[k], alloc, toPaisa(walk[k].allocation));
            writeGroup(sel[k], remaining, toPaisa(walk[k].remaining));
        }
    }

    std::map<QString, Bal>& bal_;
    const DailyMarginOptions& o_;
};

QVariant v(const Amt& a) { return a ? QVariant(*a) : QVariant(); }

}  // namespace

qint64 SHOWDATA(Session& s, const DailyMarginOptions& o, RowReplace& replace)
{
    Db& db = s.db();
    const Binds day{{QStringLiteral("D"), o.runDate}};
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CLIENTCD, ACTUALCODE, INIT, PEAK, T1_MTM, T1_DELV, T2_MTM, T2_OTH, TOTAL,"
                           " SPANMARGIN, MTMLOSS, MTMVALUE, DELVMGN, TOTALMGN, VAR_ELM)"
                           " SELECT :D, X.EXCH, X.CLIENTCD, X.ACTUALCODE, ROUND(SUM(X.REQ), 2), ROUND(SUM(X.PK), 2), 0, 0, 0, 0,"
                           " ROUND(SUM(X.REQ), 2), ROUND(SUM(X.SPAN), 2), ROUND(SUM(X.ML), 2), ROUND(SUM(X.MV), 2),"
                           " ROUND(SUM(X.DM), 2), ROUND(SUM(X.TM), 2), ROUND(SUM(X.VE), 2)"
                           " FROM (%2) X GROUP BY X.EXCH, X.CLIENTCD, X.ACTUALCODE")
                .arg(kDepositTable, requirementSources(s, false)),
            day);

    // The range: the previous bill date (locked with the run date) to the run date.
    const QDate from = o.t1Date.isValid() && o.t1Date < o.runDate ? o.t1Date : o.runDate;
    replace.lockPeriod(kDepositTable, from, o.runDate);
    const Binds range{{QStringLiteral("F"), from}, {QStringLiteral("T"), o.runDate}};
    std::vector<DepRow> rows = readDepositRows(db, from, o.runDate);

    std::map<QString, Bal> bal;
    for (const auto& b : db.rows(QStringLiteral("SELECT CLIENTCD, TOTAL, DELV_T1, TOTAL_PEAK, PEAK, DELV, UNREL_STK, EPI, COMM_PLG"
                                                " FROM SYSADM.MARGIN_BAL WHERE WDATE = :D"),
                                 day)) {
        const auto amt = [&](int i) { return b.isNull(i) ? Amt() : Amt(b.num(i)); };
        bal[b.text(0)] = Bal{amt(1), amt(2), amt(3), amt(4), amt(5), amt(6), amt(7), amt(8)};
    }
    std::map<QString, double> peakReq;
    for (const auto& p : db.rows(QStringLiteral("SELECT CODE, MAX(S) FROM (SELECT CODE, FILENO, SUM(PEAK) AS S FROM SYSADM.PEAK_MAX_NEW"
                                                " WHERE WDATE = :D GROUP BY CODE, FILENO) X GROUP BY CODE"),
                                 day))
        if (!p.isNull(1)) peakReq[p.text(0)] = p.num(1);

    Calc calc(std::move(rows), bal, o);
    calc.carryBack();
    calc.clientAmounts(peakReq);
    calc.allocate();
    calc.peaks();
    calc.shortfalls();
    calc.finals();

    // The period was locked before it was read; the rewrite goes through the same replace.
    replace.replacePeriod(kDepositTable, from, o.runDate, QStringLiteral("WDATE BETWEEN :F AND :T"), range);
    const qint64 today = writeDepositRows(db, calc.rows(), o.runDate);
    for (const auto& [client, b] : bal)
        if (b.delvT1Changed)
            db.exec(QStringLiteral("UPDATE SYSADM.MARGIN_BAL SET DELV_T1 = :V WHERE WDATE = :D AND CLIENTCD = :C"),
                    {{QStringLiteral("V"), v(b.delvT1)}, {QStringLiteral("D"), o.runDate}, {QStringLiteral("C"), client}});
    return today;
}

}  // namespace tamvex::dmargin
