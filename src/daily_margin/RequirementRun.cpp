#include "daily_margin/RequirementRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_margin/DailyMarginOptions.h"
#include "daily_margin/DepositAllocation.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

namespace {

using Amt = std::optional<double>;

enum Col {
    INIT, PEAK, T1_MTM, T1_DELV, T2_MTM, T2_OTH, TOTAL, DEPOSIT, TOT_DEP, REM_DEP, PEAK_DEPOSIT, TOT_PEAK, REM_PEAK,
    POOL, COMM_PLG, SHORT_MARGIN, SHORT_FINAL, DEPOSIT_FINAL, SHORT_PEAK, SPANMARGIN, MTMLOSS, MTMVALUE, DELVMGN,
    TOTALMGN, VAR_ELM, EPI, DEPOSIT_MTM, REM_DEP_MTM, SHORT_MTM, DEPO_MTMT1, DEPOSIT_DELV, REM_DEP_DELV, SHORT_DELV,
    DEPO_DELVT1, PEAK_REQ, kAmountCols
};
const char* const kNames[kAmountCols] = {
    "INIT", "PEAK", "T1_MTM", "T1_DELV", "T2_MTM", "T2_OTH", "TOTAL", "DEPOSIT", "TOT_DEP", "REM_DEP", "PEAK_DEPOSIT",
    "TOT_PEAK", "REM_PEAK", "POOL", "COMM_PLG", "SHORT_MARGIN", "SHORT_FINAL", "DEPOSIT_FINAL", "SHORT_PEAK",
    "SPANMARGIN", "MTMLOSS", "MTMVALUE", "DELVMGN", "TOTALMGN", "VAR_ELM", "EPI", "DEPOSIT_MTM", "REM_DEP_MTM",
    "SHORT_MTM", "DEPO_MTMT1", "DEPOSIT_DELV", "REM_DEP_DELV", "SHORT_DELV", "DEPO_DELVT1", "PEAK_REQ"};

const QString kTable = QStringLiteral("SYSADM.MARGIN_DEPOSIT");

// As NUMBER(14,2) stores it (half away from zero).
double r2(double v) { return std::round(v * 100.0) / 100.0; }
double z(const Amt& a) { return a.value_or(0); }

struct DepRow {
    QDate wdate;
    QString exch, client, actual, actype;
    std::array<Amt, kAmountCols> a{};
    Amt& operator[](Col c) { return a[c]; }
    const Amt& operator[](Col c) const { return a[c]; }
};

struct Bal {
    Amt total, delvT1, totalPeak, peak, delv, unrelStk, epi, commPlg;
    bool delvT1Changed = false;
};

// The margin tables' rows of the run date that exist in this data source (a back office
// without the currency or commodity side has none of its tables).
QString requirementSources(Session& s)
{
    Catalog cat(s.db());
    const auto has = [&](const QString& owner, const char* t) {
        return cat.tableExists(owner.isEmpty() ? s.USER : owner, QString::fromLatin1(t));
    };
    const auto at = [&](const QString& owner, const char* t) {
        return s.table(QString::fromLatin1(t), QString(), owner.isEmpty() ? s.USER : owner);
    };
    QStringList parts;
    parts << QStringLiteral("SELECT EXCHANGE AS EXCH, CLIENTCD, ACTUALCODE, INITMARGIN + MTMVALUE AS REQ, PEAKMGN AS PK, MARGIN AS SPAN,"
                            " MTMLOSS AS ML, MTMVALUE AS MV, NVL(DELVMGN, 0) + NVL(ADLMGN, 0) AS DM, TOTALMGN AS TM, VAR_ELM AS VE"
                            " FROM %1 WHERE WDATE = :D")
                 .arg(s.table(QStringLiteral("FOMARGIN")));
    if (has(s.gCurrDbUser, "CUMARGIN"))
        parts << QStringLiteral("SELECT CONCAT(EXCHANGE, 'SX'), CLIENTCD, ACTUALCODE, INITMARGIN + MTMVALUE, PEAKMGN, INITMARGIN, MTMLOSS,"
                                " MTMVALUE, 0, TOTALMGN, 0 FROM %1 WHERE WDATE = :D")
                     .arg(at(s.gCurrDbUser, "CUMARGIN"));
    if (has(s.gComDbUser, "FOMARGIN_MC"))
        parts << QStringLiteral("SELECT EXCHANGE, CODE, TR_CODE, INITMARGIN, PEAKMGN, INITMARGIN, MTM, 0, OTHMARGIN,"
                                " INITMARGIN + MTM + OTHMARGIN, 0 FROM %1 WHERE WDATE = :D")
                     .arg(at(s.gComDbUser, "FOMARGIN_MC"));
    if (has(s.gComDbUser, "FOMARGIN_NC"))
        parts << QStringLiteral("SELECT EXCHANGE, CODE, TR_CODE, CASE WHEN INITMARGIN < 0 THEN 0 ELSE INITMARGIN END, PEAKMGN, INITMARGIN,"
                                " MTM, 0, OTHMARGIN, INITMARGIN + CASE WHEN MTM < 0 THEN 0 ELSE MTM END + OTHMARGIN, 0"
                                " FROM %1 WHERE WDATE = :D")
                     .arg(at(s.gComDbUser, "FOMARGIN_NC"));
    if (!s.gComDbUser.isEmpty() && s.gComDbUser != s.USER && has(s.gComDbUser, "FOMARGIN"))
        parts << QStringLiteral("SELECT EXCHANGE, CLIENTCD, ACTUALCODE, CASE WHEN INITMARGIN < 0 THEN 0 ELSE INITMARGIN END, PEAKMGN,"
                                " 0, 0, 0, 0, 0, 0 FROM %1 WHERE WDATE = :D AND EXCHANGE = 'ICEX'")
                     .arg(at(s.gComDbUser, "FOMARGIN"));
    parts << QStringLiteral("SELECT 'SLB', CLIENTCD, CLIENTCD, MARGIN_TOTAL, 0, 0, 0, 0, 0, MARGIN_TOTAL, 0 FROM %1"
                            " WHERE MARGIN_DATE = :D AND RECORD_TYPE = '20'")
                 .arg(s.table(QStringLiteral("SLB_MG02")));
    return parts.join(QStringLiteral(" UNION ALL "));
}

class Calc {
public:
    Calc(std::vector<DepRow> rows, std::map<QString, Bal>& bal, const DailyMarginOptions& o)
        : rows_(std::move(rows)), bal_(bal), o_(o)
    {
        for (int i = 0; i < int(rows_.size()); ++i) groups_[{rows_[i].wdate, rows_[i].client}].push_back(i);
    }
    std::vector<DepRow>& rows() { return rows_; }

    void carryBack()  // steps 2 and 3
    {
        if (!o_.t1Date.isValid()) return;
        for (DepRow& r : rows_) {
            if (r.wdate != o_.t1Date || !r[SHORT_MTM] || *r[SHORT_MTM] >= 0) continue;
            const auto b = bal_.find(r.client);
            if (b != bal_.end() && z(b->second.total) > 0) r[DEPO_MTMT1] = r2(std::abs(*r[SHORT_MTM]));
        }
        for (auto& [client, b] : bal_) {
            if (client.isEmpty() || z(b.total) <= 0) continue;
            std::vector<int> sel = pick(o_.t1Date, client, [](const DepRow& r) { return z(r[SHORT_DELV]) < 0; }, mainRank);
            std::vector<double> amounts;
            for (int i : sel) amounts.push_back(std::abs(z(rows_[i][SHORT_DELV])));
            const auto walk = simpleWalk(amounts, *b.total);
            for (size_t k = 0; k < sel.size(); ++k) {
                writeGroup(sel[k], DEPO_DELVT1, r2(walk[k].allocation));
                b.delvT1 = r2(z(b.delvT1) + walk[k].allocation);
                b.delvT1Changed = true;
            }
        }
    }

    void clientAmounts(const std::map<QString, double>& peakReq)  // steps 4 to 9
    {
        for (DepRow& r : today()) {
            const auto b = bal_.find(r.client);
            const Bal* bal = b == bal_.end() ? nullptr : &b->second;
            r[TOT_DEP] = !bal || !bal->total ? Amt() : *bal->total < 0 ? 0.0 : r2(*bal->total - z(bal->delvT1));
            if (bal && bal->totalPeak && bal->peak && bal->delv && bal->unrelStk) {
                const double sum = *bal->totalPeak + *bal->peak + *bal->delv + *bal->unrelStk;
                r[TOT_PEAK] = sum < 0 ? 0.0 : r2(sum);
            } else {
                r[TOT_PEAK] = {};
            }
            if (r.exch == QLatin1String("NSE")) r[EPI] = bal ? bal->epi : Amt();
            if (r.exch == QLatin1String("MCX") || r.exch == QLatin1String("NCDEX")) r[COMM_PLG] = bal ? bal->commPlg : Amt();
            const auto p = peakReq.find(r.client);
            r[PEAK_REQ] = p == peakReq.end() ? Amt() : Amt(r2(p->second));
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
                if (rows_[i][TOT_PEAK]) rows_[i][TOT_PEAK] = r2(*rows_[i][TOT_PEAK] + add);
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
                writeGroup(sel[k], DEPOSIT, r2(dep[k].allocation));
                writeGroup(sel[k], REM_DEP, r2(dep[k].remaining));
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
                if (rows_[i].exch == first && rows_[i][PEAK_DEPOSIT]) rows_[i][PEAK_DEPOSIT] = r2(*rows_[i][PEAK_DEPOSIT] + surplus);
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
                        rows_[j][PEAK_DEPOSIT] = charges[k].zero ? 0.0 : r2(*rows_[j][PEAK_DEPOSIT] - charges[k].less);
        }
    }

    void shortfalls()  // steps 16 to 19
    {
        for (DepRow& r : today()) {
            for (Col c : {DEPOSIT, DEPOSIT_MTM, DEPOSIT_DELV})
                if (!r[c]) r[c] = 0.0;
            const auto pos = [](double v) { return v < 0 ? 0.0 : v; };
            r[SHORT_MARGIN] = r[TOTAL] ? Amt(r2(pos(*r[DEPOSIT]) - *r[TOTAL])) : Amt();
            r[SHORT_PEAK] = r[PEAK_DEPOSIT] && r[PEAK] ? Amt(r2(pos(*r[PEAK_DEPOSIT]) - *r[PEAK])) : Amt();
            r[SHORT_MTM] = r[MTMLOSS] ? Amt(r2(pos(*r[DEPOSIT_MTM]) - pos(*r[MTMLOSS]))) : Amt();
            r[SHORT_DELV] = r[DELVMGN] ? Amt(r2(pos(*r[DEPOSIT_DELV]) - *r[DELVMGN])) : Amt();
        }
    }

    void finals()  // steps 20 to 25, over the range
    {
        if (!o_.t1Date.isValid()) return;
        const auto inRange = [&](const DepRow& r) { return r.wdate >= o_.t1Date && r.wdate <= o_.runDate; };
        for (DepRow& r : rows_) {
            if (!inRange(r)) continue;
            if (r[DEPOSIT] && r[DEPOSIT_MTM] && r[DEPOSIT_DELV])
                r[DEPOSIT_FINAL] = r2(*r[DEPOSIT] + *r[DEPOSIT_MTM] + *r[DEPOSIT_DELV] + z(r[DEPO_MTMT1]) + z(r[DEPO_DELVT1]));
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
                if (z(r[TOTALMGN]) != 0 && rem(r) && *rem(r) == *least_ && r[DEPOSIT_FINAL]) r[DEPOSIT_FINAL] = r2(*r[DEPOSIT_FINAL] + *least_);
            }
        }
        for (DepRow& r : rows_) {
            if (!inRange(r) || !o_.proClients.contains(r.client)) continue;
            r[DEPOSIT_FINAL] = r[TOTALMGN];
            r[PEAK_DEPOSIT] = r[PEAK];
            r[SHORT_PEAK] = r[SHORT_MARGIN] = r[SHORT_FINAL] = 0.0;
            r.actype = QStringLiteral("P");
        }
        for (auto& [key, idx] : groups_) {
            if (key.first < o_.t1Date || key.first > o_.runDate || key.second.isEmpty()) continue;
            double sum = 0;
            for (int i : idx) sum += z(rows_[i][TOTALMGN]);
            if (r2(sum) != 0) continue;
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
    std::vector<int> pick(const QDate& d, const QString& client, Filter f, QString (*rank)(const QString&))
    {
        std::vector<int> out;
        const auto g = groups_.find({d, client});
        if (g == groups_.end()) return out;
        for (int i : g->second)
            if (f(rows_[i])) out.push_back(i);
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            const QString ra = rank(rows_[a].exch), rb = rank(rows_[b].exch);
            return ra != rb ? ra < rb : rows_[a].actual < rows_[b].actual;
        });
        return out;
    }

    // A write addresses the rows by date, client and exchange: every trading code gets it.
    void writeGroup(int i, Col c, Amt v)
    {
        for (int j : groups_[{rows_[i].wdate, rows_[i].client}])
            if (rows_[j].exch == rows_[i].exch) rows_[j][c] = v;
    }

    template <class Filter>
    void walkAmounts(const QString& client, Filter f, Col amount, double deposit, Col alloc, Col remaining)
    {
        std::vector<int> sel = pick(o_.runDate, client, f, mainRank);
        std::vector<double> amounts;
        for (int i : sel) amounts.push_back(z(rows_[i][amount]));
        const auto walk = simpleWalk(amounts, deposit);
        for (size_t k = 0; k < sel.size(); ++k) {
            writeGroup(sel[k], alloc, r2(walk[k].allocation));
            writeGroup(sel[k], remaining, r2(walk[k].remaining));
        }
    }

    Amt least(const std::vector<int>& idx, Col c) const
    {
        Amt out;
        for (int i : idx)
            if (rows_[i][c]) out = out ? std::min(*out, *rows_[i][c]) : *rows_[i][c];
        return out;
    }
    double maxOf(const std::vector<int>& idx, Col c) const
    {
        Amt out;
        for (int i : idx)
            if (rows_[i][c]) out = out ? std::max(*out, *rows_[i][c]) : *rows_[i][c];
        return z(out);
    }
    QString firstExchange(const std::vector<int>& idx) const
    {
        QString best, exch;
        for (int i : idx) {
            const QString r = firstRank(rows_[i].exch);
            if (exch.isEmpty() || r < best) best = r, exch = rows_[i].exch;
        }
        return exch;
    }

    std::vector<DepRow> rows_;
    std::map<QString, Bal>& bal_;
    const DailyMarginOptions& o_;
    std::map<std::pair<QDate, QString>, std::vector<int>> groups_;
};

QVariant v(const Amt& a) { return a ? QVariant(*a) : QVariant(); }
QVariant v(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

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
                .arg(kTable, requirementSources(s)),
            day);

    // The range: the previous bill date (locked with the run date) to the run date.
    const QDate from = o.t1Date.isValid() && o.t1Date < o.runDate ? o.t1Date : o.runDate;
    replace.lockPeriod(kTable, from, o.runDate);
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("EXCH"), QStringLiteral("CLIENTCD"), QStringLiteral("ACTUALCODE"),
                     QStringLiteral("ACTYPE")};
    for (const char* n : kNames) cols << QLatin1String(n);
    const Binds range{{QStringLiteral("F"), from}, {QStringLiteral("T"), o.runDate}};
    std::vector<DepRow> rows;
    for (const tamvex::Row& dbRow : db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE BETWEEN :F AND :T").arg(cols.join(QStringLiteral(", ")), kTable),
                                    range)) {
        DepRow r;
        r.wdate = dbRow.date(0);
        r.exch = dbRow.text(1);
        r.client = dbRow.text(2);
        r.actual = dbRow.text(3);
        r.actype = dbRow.text(4);
        for (int c = 0; c < kAmountCols; ++c)
            if (!dbRow.isNull(5 + c)) r.a[c] = dbRow.num(5 + c);
        rows.push_back(std::move(r));
    }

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
    replace.replacePeriod(kTable, from, o.runDate, QStringLiteral("WDATE BETWEEN :F AND :T"), range);
    qint64 today = 0;
    {
        auto out = db.bulkInsert(kTable, cols);
        for (const DepRow& r : calc.rows()) {
            QVariantList values{r.wdate, v(r.exch), v(r.client), v(r.actual), v(r.actype)};
            for (const Amt& a : r.a) values << v(a);
            out->add(values);
            if (r.wdate == o.runDate) ++today;
        }
        out->finish();
    }
    for (const auto& [client, b] : bal)
        if (b.delvT1Changed)
            db.exec(QStringLiteral("UPDATE SYSADM.MARGIN_BAL SET DELV_T1 = :V WHERE WDATE = :D AND CLIENTCD = :C"),
                    {{QStringLiteral("V"), v(b.delvT1)}, {QStringLiteral("D"), o.runDate}, {QStringLiteral("C"), client}});
    return today;
}

}  // namespace tamvex::dmargin
