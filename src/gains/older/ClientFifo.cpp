#include "gains/older/ClientFifo.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "gains/older/LongTermTables.h"

namespace tamvex::gains {

namespace {

constexpr int kFurtherPasses = 5;

// A sale's place in its list: dated ones first, by date, then as read.
using SaleOrder = std::tuple<int, qint64, qint64>;
using ScripKey = std::pair<QString, QString>;

class ClientFifo {
public:
    ClientFifo(std::vector<LongTermRow>& rows, SaleDate saleDate) : rows_(rows), saleDate_(saleDate)
    {
        // A row's place in the order: its place as read; a rest takes the place of the row it
        // was split from.
        for (std::size_t i = 0; i < rows_.size(); ++i) place_.push_back(qint64(i));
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
        std::vector<int> out;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].qty > 0 && (anyFlag || rows_[i].transFlag.isEmpty())) out.push_back(int(i));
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
        const qint64 q = rows_[p].qty;
        const qint64 sold = -rows_[s].qty;
        const std::optional<double> r = rows_[s].rate;
        int rest = -1;
        qint64 paired = sold;
        if (sold < q) {
            rows_[p].qty = q - sold;
            rest = copyOf(p);
            open.erase(found);
        } else if (sold > q) {
            rows_[s].qty += q;
            found->second = copyOf(s);
            rows_[s].qty = -q;
            paired = q;
        } else {
            open.erase(found);
        }
        LongTermRow& P = rows_[p];
        P.transFlag = QStringLiteral("M");
        P.qty = paired;
        P.balQty = paired;
        P.badlaRate = r;
        P.sdate = e;
        P.days = d.daysTo(e);
        LongTermRow& S = rows_[s];
        S.transFlag = QStringLiteral("M");
        S.sdate = d;
        ++out.pairs;
        return rest;
    }

    std::vector<LongTermRow>& rows_;
    const SaleDate saleDate_;
    std::vector<qint64> place_;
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
    if (!longTermConnected(session)) return result;
    Db& db = session.db();
    ensureLongTermTables(db);
    const QString client = longTermClient(clientBox);
    QString where = QStringLiteral("BROKTYPE = 'DL'");
    if (!client.isEmpty()) where += QStringLiteral(" AND ") + clientCondition(client);
    const Binds binds = clientBinds(client);

    Transaction tx(db);
    // The whole table: the marks cleared at the end are every client's.
    RowReplace replace(session, {QStringLiteral("the FIFO pairing"), client});
    replace.lock(longTermTable(), {});
    std::vector<LongTermRow> rows = loadLongTerm(db, where, binds);
    static_cast<ClientFifoOutcome&>(result) = matchClientFifo(rows, saleDate);
    if (result.ran) {
        replaceLongTerm(replace, {}, where, binds);
        writeLongTerm(db, rows);
        db.exec(QStringLiteral("UPDATE %1 SET TRANS_FLAG = NULL WHERE TRANS_FLAG = 'D'").arg(longTermTable()));
    }
    tx.commit();
    result.done = true;
    return result;
}

}  // namespace tamvex::gains
