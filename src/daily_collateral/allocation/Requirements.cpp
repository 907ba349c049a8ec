#include "daily_collateral/allocation/Requirements.h"

#include <QHash>
#include <memory>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/BulkRows.h"
#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/allocation/Waterfall.h"
#include "daily_collateral/chain/DayRows.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

using namespace allo;

namespace {

// The 65-field screen's rate boxes hold dates (dd-mm-yyyy), the 51-field screen's settlements.
valuation::RateKey requirementRates(const RequirementOptions& o)
{
    if (!o.ratesByDate) return valuation::RateKey::ofSettlements(o.nseRate, o.bseRate);
    const QString dmy = QStringLiteral("dd-MM-yyyy");
    return valuation::RateKey::onDates(QDate::fromString(o.nseRate, dmy), QDate::fromString(o.bseRate, dmy));
}

LegOptions requirementLegs(const Session& s, const RequirementOptions& o)
{
    LegOptions l;
    l.date = o.date;
    l.peak = true;
    l.balanceTable = o.balanceTable;
    l.trimEarlyPrefix = !o.ratesByDate;
    if (!s.gComLink.isEmpty()) l.pledges = o.ratesByDate && o.pledgeFile ? PledgeLegs::File : PledgeLegs::Linked;
    l.rates = requirementRates(o);
    l.percentage = valuePctSql(o.valuePct);
    return l;
}

QStringList requirementColumns()
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD")};
    for (Seg seg : kFoFirst) cols << segCode(seg);
    cols << QStringLiteral("EARLY");
    for (Seg seg : kFoFirst) cols << segCode(seg) + QStringLiteral("_PLG");
    cols << QStringLiteral("COM_PLG") << QStringLiteral("DEPO");
    for (Seg seg : kFoFirst) cols << (seg == FO ? QStringLiteral("NFO_D") : segCode(seg) + QStringLiteral("_D"));
    return cols;
}

// Replaces the date's rows of a requirement table.
class RequirementWriter {
public:
    RequirementWriter(Session& s, const OwnTable& table, const QDate& date)
        : date_(date), rows_(clearedDate(s, table, date), s.table(QString::fromLatin1(table.name)), requirementColumns())
    {
    }
    void add(const QString& client, const SegAmounts& margin, const RequirementLegs& l)
    {
        rows_.put(date_);
        rows_.put(client);
        for (Seg seg : kFoFirst) rows_.put(rupees(margin[seg]));
        rows_.put(rupees(l.early));
        SegAmounts plg;
        for (Seg seg : kFoFirst) rows_.put(rupees(plg[seg] = std::abs(l.repledged[seg])));
        rows_.put(rupees(l.pledged));
        rows_.put(rupees(l.depo));
        for (Seg seg : kFoFirst) {
            const Money left = margin[seg] - plg[seg] - (seg == MCX ? l.pledged : 0);
            rows_.put(rupees(std::max<Money>(left, 0)));
        }
        rows_.add();
    }
    qint64 finish() { return rows_.finish(); }

private:
    static Db& clearedDate(Session& s, const OwnTable& table, const QDate& date)
    {
        RowReplace(s, {QStringLiteral("Calc"), runDateText(date)}).replaceDate(s.table(QString::fromLatin1(table.name)), QStringLiteral("WDATE"), date);
        return s.db();
    }
    QDate date_;
    BulkRows rows_;
};

}  // namespace

RequirementCounts rebuildRequirements(Session& session, const RequirementOptions& o)
{
    const LegMap legs = buildRequirementLegs(session, requirementLegs(session, o));

    // Clients in code order, so that the rows go in the same order every run.
    QStringList clients = legs.keys();
    clients.sort();
    const QSet<QString> pro(o.proCodes.begin(), o.proCodes.end());

    Transaction tx(session.db());
    RequirementCounts n;
    for (const bool peak : {false, true}) {
        RequirementWriter w(session, peak ? kAlloPeakMrg : kAlloMrg, o.date);
        for (const QString& c : clients) {
            const RequirementLegs& l = legs.find(c).value();
            const SegAmounts& margin = peak ? l.peak : l.day;
            if (total(margin) != 0 && !pro.contains(c)) w.add(c, margin, l);
        }
        (peak ? n.peak : n.day) = w.finish();
        describeDayRows(session, (peak ? kAlloPeakMrg : kAlloMrg).name, {QStringLiteral("CLIENTCD")});
    }
    tx.commit();
    return n;
}

}  // namespace tamvex::daily
