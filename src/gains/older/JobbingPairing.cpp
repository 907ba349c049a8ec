#include "gains/older/JobbingPairing.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "gains/older/LongTermTables.h"

namespace tamvex::gains {

namespace {

constexpr int kFurtherScans = 5;

QString trimmedBlanks(const QString& code)
{
    qsizetype from = 0, to = code.size();
    while (from < to && code[from] == QLatin1Char(' ')) ++from;
    while (to > from && code[to - 1] == QLatin1Char(' ')) --to;
    return code.mid(from, to - from);
}

using DayKey = std::tuple<QString, QString, qint64>;  // client, scrip, day

class Jobbing {
public:
    explicit Jobbing(std::vector<LongTermRow>& rows) : rows_(rows)
    {
        // A row's place in the order: its place as read; a rest takes the place of the row it
        // was split from.
        for (std::size_t i = 0; i < rows_.size(); ++i) place_.push_back(qint64(i));
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const LongTermRow& r = rows_[i];
            if (r.qty < 0 && r.brokType.isEmpty() && r.date.isValid())
                sales_[{r.client, r.scrip, r.date.toJulianDay()}].push_back(int(i));
        }
    }

    JobbingOutcome run()
    {
        JobbingOutcome out;
        std::vector<int> scan = purchases();
        if (scan.empty()) return out;
        out.ran = true;
        int further = 0;
        bool split = false;
        std::size_t pos = 0;
        while (pos < scan.size()) {
            const int p = scan[pos];
            out.client = trimmedBlanks(rows_[p].client);
            out.scrip = trimmedBlanks(rows_[p].scrip);
            const int rest = visit(p, out);
            if (rest >= 0) split = true;
            ++pos;
            if (split && pos < scan.size()) {
                // The purchases read again: the rest at its purchase's place, then those not visited.
                split = false;
                if (rest >= 0) scan[--pos] = rest;
            }
            if (pos >= scan.size() && further < kFurtherScans) {
                scan = purchases();
                pos = 0;
                ++further;
            }
        }
        return out;
    }

private:
    // Purchases of an empty type, in their places.
    std::vector<int> purchases() const
    {
        std::vector<int> out;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].qty > 0 && rows_[i].brokType.isEmpty()) out.push_back(int(i));
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return place_[a] < place_[b]; });
        return out;
    }

    int copyOf(int i)
    {
        const LongTermRow copy = rows_[i];
        rows_.push_back(copy);
        place_.push_back(place_[i]);
        return int(rows_.size() - 1);
    }

    // Pairs purchase p with the first sale of its day; the rest of the purchase, or -1.
    int visit(int p, JobbingOutcome& out)
    {
        int rest = -1;
        const QDate d = rows_[p].date;
        const auto found = d.isValid() ? sales_.find({pairingCode(rows_[p].client), pairingCode(rows_[p].scrip), d.toJulianDay()})
                                       : sales_.end();
        if (found != sales_.end() && !found->second.empty()) {
            std::deque<int>& open = found->second;
            const int s = open.front();
            const qint64 q = rows_[p].qty;
            const qint64 sold = -rows_[s].qty;
            const std::optional<double> r = rows_[s].rate;
            qint64 paired = sold;
            if (sold < q) {
                rows_[p].qty = q - sold;
                rest = copyOf(p);
                open.pop_front();
            } else if (sold > q) {
                rows_[s].qty += q;
                open.front() = copyOf(s);
                rows_[s].qty = -q;
                paired = q;
            } else {
                open.pop_front();
            }
            LongTermRow& P = rows_[p];
            P.brokType = QStringLiteral("NN");
            P.qty = paired;
            P.balQty = paired;
            P.badlaRate = r;
            P.sdate = d;
            LongTermRow& S = rows_[s];
            S.brokType = QStringLiteral("NN");
            S.sdate = d;
            ++out.pairs;
        }
        if (rows_[p].brokType.isEmpty()) rows_[p].brokType = QStringLiteral("DL");
        return rest;
    }

    std::vector<LongTermRow>& rows_;
    std::vector<qint64> place_;
    std::map<DayKey, std::deque<int>> sales_;  // open sales of a day, in their order
};

}  // namespace

JobbingOutcome pairJobbing(std::vector<LongTermRow>& rows) { return Jobbing(rows).run(); }

JobbingRun runJobbing(Session& session, const QString& clientBox)
{
    JobbingRun result;
    if (!longTermConnected(session)) return result;
    Db& db = session.db();
    ensureLongTermTables(db);
    const QString client = longTermClient(clientBox);
    QString where = QStringLiteral("BROKTYPE IS NULL");
    if (!client.isEmpty()) where += QStringLiteral(" AND ") + clientCondition(client);
    const Binds binds = clientBinds(client);

    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the jobbing pairing"), client});
    // Locked before the read, so that the rows written back are the rows read.
    replace.lock(longTermTable(), client);
    std::vector<LongTermRow> rows = loadLongTerm(db, where, binds);
    static_cast<JobbingOutcome&>(result) = pairJobbing(rows);
    if (result.ran) {
        replaceLongTerm(replace, client, where, binds);
        writeLongTerm(db, rows);
    }
    tx.commit();
    result.done = true;
    return result;
}

}  // namespace tamvex::gains
