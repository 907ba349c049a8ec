#include "gains/older/JobbingPairing.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "gains/older/RowPairing.h"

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

class Jobbing : PairedRows {
public:
    explicit Jobbing(std::vector<LongTermRow>& rows) : PairedRows(rows)
    {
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
        return PairedRows::purchases([](const LongTermRow& r) { return r.brokType.isEmpty(); });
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
            const Split split = pair(p, s);
            rest = split.purchaseRest;
            if (split.saleRest >= 0)
                open.front() = split.saleRest;
            else
                open.pop_front();
            LongTermRow& P = rows_[p];
            P.brokType = QStringLiteral("NN");
            P.sdate = d;
            rows_[s].brokType = QStringLiteral("NN");
            ++out.pairs;
        }
        if (rows_[p].brokType.isEmpty()) rows_[p].brokType = QStringLiteral("DL");
        return rest;
    }

    std::map<DayKey, std::deque<int>> sales_;  // open sales of a day, in their order
};

}  // namespace

JobbingOutcome pairJobbing(std::vector<LongTermRow>& rows) { return Jobbing(rows).run(); }

JobbingRun runJobbing(Session& session, const QString& clientBox)
{
    JobbingRun result;
    result.done = runLongTermPairing(session, clientBox,
                                     {QStringLiteral("the jobbing pairing"), QStringLiteral("BROKTYPE IS NULL"), false},
                                     [&](std::vector<LongTermRow>& rows) {
                                         static_cast<JobbingOutcome&>(result) = pairJobbing(rows);
                                         return result.ran;
                                     });
    return result;
}

}  // namespace tamvex::gains
