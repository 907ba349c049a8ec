#include "gains/older/ClientFifo.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "gains/older/RowPairing.h"

namespace tamvex::gains {

namespace {

constexpr int kFurtherPasses = 5;

// A sale's place in its list: dated ones first, by date, then as read.
using SaleOrder = std::tuple<int, qint64, qint64>;
using ScripKey = std::pair<QString, QString>;

class ClientFifo : PairedRows {
public:
    ClientFifo(std::vector<LongTermRow>& rows, SaleDate saleDate) : PairedRows(rows), saleDate_(saleDate)
    {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (isOpenSale(rows_[i])) sales_[{rows_[i].client, rows_[i].scrip}].emplace(saleOrder(int(i)), int(i));
    }

    ClientFifoOutcome run()
    {
        ClientFifoOutcome out;
        // On or before, the first selection is the later one (open purchases only).
        bool first = saleDate_ == SaleDate::OnOrAfter;
        std::vector<int> scan = purchases(first);
        if (scan.empty()) return out;
        out.ran = true;
        int further = 0;
        bool split = false;
        std::size_t pos = 0;
        while (pos < scan.size()) {
            const int p = scan[pos];
            if (rows_[p].transFlag == QLatin1String("M")) {
                ++pos;
            } else {
                const ScripKey key{pairingCode(rows_[p].client), pairingCode(rows_[p].scrip)};
                const auto list = sales_.find(key);
                const bool hadSales = list != sales_.end() && !list->second.empty();
                const int rest = hadSales ? visit(p, list->second, out) : -1;
                if (rows_[p].transFlag.isEmpty()) rows_[p].transFlag = QStringLiteral("D");
                if (rest >= 0) split = true;
                const bool last = pos + 1 == scan.size();
                ++pos;
                bool restarted = false;
                if (last && hadSales) {
                    if (first && !split) {
                        // Would visit the same purchases, pair none and end here again.
                        if (further < kFurtherPasses) {
                            ++further;
                            scan = purchases(true);
                            pos = 0;
                            restarted = true;
                        }
                    } else if (!first) {
                        // Every open purchase but this one's rest has been visited.
                        scan = rest >= 0 ? std::vector<int>{rest} : purchases(false);
                        pos = 0;
                        restarted = true;
                    } else {
                        pos = 0;  // read again, then at once replaced by the selection after the split
                        restarted = true;
                    }
                }
                if (split && pos < scan.size()) {
                    split = false;
                    if (first) {
                        first = false;
                        scan = purchases(false);
                        pos = 0;
                    } else if (rest >= 0 && !restarted) {
                        scan[--pos] = rest;  // the rest at its purchase's place, then those not visited
                    }
                }
            }
            if (pos >= scan.size() && further < kFurtherPasses) {
                first = false;
                scan = purchases(false);
                pos = 0;
                ++further;
            }
        }
        for (LongTermRow& r : rows_)
            if (r.transFlag == QLatin1String("D")) r.transFlag.clear();
        return out;
    }

private:
    static bool isOpenSale(const LongTermRow& r) { return r.qty < 0 && r.transFlag.isEmpty(); }

    SaleOrder saleOrder(int i) const
    {
        const QDate& d = rows_[i].date;
        return {d.isValid() ? 0 : 1, d.isValid() ? d.toJulianDay() : 0, place_[i]};
    }

    // Purchases: any flag (the first selection of on-or-after) or an empty one, in their places.
    std::vector<int> purchases(bool anyFlag) const
    {
        return PairedRows::purchases([anyFlag](const LongTermRow& r) { return anyFlag || r.transFlag.isEmpty(); });
    }

    // The first sale of the list that passes the date test; end() when none does.
    std::map<SaleOrder, int>::iterator candidate(std::map<SaleOrder, int>& open, const QDate& d)
    {
        if (!d.isValid()) return open.end();
        if (saleDate_ == SaleDate::OnOrAfter) {
            const auto it = open.lower_bound({0, d.toJulianDay(), std::numeric_limits<qint64>::min()});
            return it != open.end() && std::get<0>(it->first) == 0 ? it : open.end();
        }
        const auto it = open.begin();
        return std::get<0>(it->first) == 0 && std::get<1>(it->first) <= d.toJulianDay() ? it : open.end();
    }

    // Pairs purchase p with its candidate sale; the rest of the purchase, or -1.
    int visit(int p, std::map<SaleOrder, int>& open, ClientFifoOutcome& out)
    {
        const QDate d = rows_[p].date;
        const auto found = candidate(open, d);
        if (found == open.end()) return -1;
        const int s = found->second;
        const QDate e = rows_[s].date;
        const Split split = pair(p, s);
        if (split.saleRest >= 0)
            found->second = split.saleRest;
        else
            open.erase(found);
        LongTermRow& P = rows_[p];
        P.transFlag = QStringLiteral("M");
        P.sdate = e;
        P.days = d.daysTo(e);
        rows_[s].transFlag = QStringLiteral("M");
        ++out.pairs;
        return split.purchaseRest;
    }

    const SaleDate saleDate_;
    std::map<ScripKey, std::map<SaleOrder, int>> sales_;  // open sales of a client and scrip
};

}  // namespace

ClientFifoOutcome matchClientFifo(std::vector<LongTermRow>& rows, SaleDate saleDate)
{
    return ClientFifo(rows, saleDate).run();
}

ClientFifoRun runClientFifo(Session& session, const QString& clientBox, SaleDate saleDate)
{
    ClientFifoRun result;
    // The whole table: the marks cleared at the end are every client's.
    result.done = runLongTermPairing(
        session, clientBox, {QStringLiteral("the FIFO pairing"), QStringLiteral("BROKTYPE = 'DL'"), true},
        [&](std::vector<LongTermRow>& rows) {
            static_cast<ClientFifoOutcome&>(result) = matchClientFifo(rows, saleDate);
            return result.ran;
        },
        [](Db& db) { db.exec(QStringLiteral("UPDATE %1 SET TRANS_FLAG = NULL WHERE TRANS_FLAG = 'D'").arg(longTermTable())); });
    return result;
}

}  // namespace tamvex::gains
