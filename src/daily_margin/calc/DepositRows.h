// MARGIN_DEPOSIT's rows of a period as the requirement runs work them: read once, worked
// client by client in memory (a write reaching every trading code of the client's exchange
// on the date, as the rows are addressed) and written back in one bulk insert; and the
// margin tables' rows that make the requirement of a date.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/numbers/Rounding.h"

namespace tamvex {
class Db;
class Session;
}  // namespace tamvex

namespace tamvex::dmargin {

using Amt = std::optional<double>;

enum Col {
    INIT, PEAK, T1_MTM, T1_DELV, T2_MTM, T2_OTH, TOTAL, DEPOSIT, TOT_DEP, REM_DEP, PEAK_DEPOSIT, TOT_PEAK, REM_PEAK,
    POOL, COMM_PLG, SHORT_MARGIN, SHORT_FINAL, DEPOSIT_FINAL, SHORT_PEAK, SPANMARGIN, MTMLOSS, MTMVALUE, DELVMGN,
    TOTALMGN, VAR_ELM, EPI, DEPOSIT_MTM, REM_DEP_MTM, SHORT_MTM, DEPO_MTMT1, DEPOSIT_DELV, REM_DEP_DELV, SHORT_DELV,
    DEPO_DELVT1, PEAK_REQ, SHORT_CARRIED, kAmountCols
};

extern const QString kDepositTable;  // SYSADM.MARGIN_DEPOSIT

// As NUMBER(14,2) stores it (half away from zero).
inline double z(const Amt& a) { return a.value_or(0); }

struct DepRow {
    QDate wdate;
    QString exch, client, actual, actype;
    std::array<Amt, kAmountCols> a{};
    Amt& operator[](Col c) { return a[c]; }
    const Amt& operator[](Col c) const { return a[c]; }
};

std::vector<DepRow> readDepositRows(Db& db, const QDate& from, const QDate& to);
// Inserts the rows (the caller removed the period's rows under its lock); rows of `countDate`.
qint64 writeDepositRows(Db& db, const std::vector<DepRow>& rows, const QDate& countDate);

class DepositRowSet {
public:
    explicit DepositRowSet(std::vector<DepRow> rows);
    std::vector<DepRow>& rows() { return rows_; }

protected:
    using Key = std::pair<QDate, QString>;  // date, client

    // The client's rows of the date that pass `f`, ordered by `rank` (then trading code).
    template <class Filter>
    std::vector<int> pick(const QDate& d, const QString& client, Filter f, QString (*rank)(const QString&)) const
    {
        std::vector<int> out;
        const auto g = groups_.find({d, client});
        if (g == groups_.end()) return out;
        for (int i : g->second)
            if (f(rows_[i])) out.push_back(i);
        sortBy(out, rank);
        return out;
    }
    // A write addresses the rows by date, client and exchange: every trading code gets it.
    void writeGroup(int i, Col c, Amt v);
    Amt least(const std::vector<int>& idx, Col c) const;
    double maxOf(const std::vector<int>& idx, Col c) const;  // 0 when all empty
    QString firstExchange(const std::vector<int>& idx) const;
    // The firm's own accounts over the period: their whole margin counts as covered.
    void ownAccounts(const QDate& from, const QDate& to, const QStringList& proClients);

    std::vector<DepRow> rows_;
    std::map<Key, std::vector<int>> groups_;

private:
    void sortBy(std::vector<int>& idx, QString (*rank)(const QString&)) const;
};

// The margin tables' rows of the run date (:D), one SELECT per source that exists, as
// EXCH, CLIENTCD, ACTUALCODE, REQ, PK, SPAN, ML, MV, DM, TM, VE, T1M, T1D, T2M, T2O. The
// earlier run adds the previous bill date's (:T1) and the older bill date's (:T2) MTM and
// margins, and takes no total margin from the securities lending rows.
QString requirementSources(Session& s, bool earlierRun);

}  // namespace tamvex::dmargin
