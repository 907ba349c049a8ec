#include "gains/older/RowPairing.h"

#include <algorithm>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "gains/older/LongTermTables.h"

namespace tamvex::gains {

PairedRows::PairedRows(std::vector<LongTermRow>& rows) : rows_(rows)
{
    for (std::size_t i = 0; i < rows_.size(); ++i) place_.push_back(qint64(i));
}

std::vector<int> PairedRows::purchases(const std::function<bool(const LongTermRow&)>& take) const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].qty > 0 && take(rows_[i])) out.push_back(int(i));
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return place_[a] < place_[b]; });
    return out;
}

int PairedRows::copyOf(int i)
{
    const LongTermRow copy = rows_[i];
    rows_.push_back(copy);
    place_.push_back(place_[i]);
    return int(rows_.size() - 1);
}

PairedRows::Split PairedRows::pair(int p, int s)
{
    Split out;
    const qint64 q = rows_[p].qty;
    const qint64 sold = -rows_[s].qty;
    const std::optional<double> r = rows_[s].rate;
    qint64 paired = sold;
    if (sold < q) {
        rows_[p].qty = q - sold;
        out.purchaseRest = copyOf(p);
    } else if (sold > q) {
        rows_[s].qty += q;
        out.saleRest = copyOf(s);
        rows_[s].qty = -q;
        paired = q;
    }
    LongTermRow& P = rows_[p];
    P.qty = paired;
    P.balQty = paired;
    P.badlaRate = r;
    rows_[s].sdate = P.date;
    return out;
}

bool runLongTermPairing(Session& session, const QString& clientBox, const LongTermPairing& pairing,
                        const std::function<bool(std::vector<LongTermRow>&)>& pair, const std::function<void(Db&)>& afterWrite)
{
    if (!longTermConnected(session)) return false;
    Db& db = session.db();
    ensureLongTermTables(db);
    const QString client = longTermClient(clientBox);
    QString where = pairing.condition;
    if (!client.isEmpty()) where += QStringLiteral(" AND ") + clientCondition(client);
    const Binds binds = clientBinds(client);
    const QString locked = pairing.wholeTable ? QString() : client;

    Transaction tx(db);
    RowReplace replace(session, {pairing.what, client});
    replace.lock(longTermTable(), locked);
    std::vector<LongTermRow> rows = loadLongTerm(db, where, binds);
    if (pair(rows)) {
        replaceLongTerm(replace, locked, where, binds);
        writeLongTerm(db, rows);
        if (afterWrite) afterWrite(db);
    }
    tx.commit();
    return true;
}

}  // namespace tamvex::gains
