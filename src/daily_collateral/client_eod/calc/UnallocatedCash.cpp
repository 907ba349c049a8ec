#include "daily_collateral/client_eod/calc/UnallocatedCash.h"

#include "core/lookups/MasterLookups.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/BulkRows.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/margin_detail/passes/PassInputs.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

using margin::Amount;
using margin::SegAmounts;
using allo::Seg;

namespace {

// SUM of each S_A over the date's rows of `table` (empty where every row's is).
SegAmounts placedOfDate(Session& session, const OwnTable& table, const QDate& date)
{
    QStringList sums;
    for (Seg s : allo::kFoFirst) sums << QStringLiteral("SUM(%1_A)").arg(allo::segCode(s));
    const auto row = session.db().first(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D")
                                            .arg(sums.join(QStringLiteral(", ")), session.table(QString::fromLatin1(table.name))),
                                        {{QStringLiteral("D"), date}});
    SegAmounts placed{};
    if (row)
        for (Seg s : allo::kFoFirst)
            if (!row->isNull(s)) placed[size_t(s)] = row->num(s);
    return placed;
}

}  // namespace

qint64 calcFinal(Session& session, const QDate& date, bool commodity)
{
    const QString firm = commodity ? GetTradingMemberId(session, QStringLiteral("MCX")) : GetMemberId(session, QStringLiteral("N"));
    const QString table = session.table(QString::fromLatin1(allocationCollPro1().name));
    RowReplace(session, {QStringLiteral("Calc"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);

    SegAmounts left{};
    if (const auto cash = margin::readBrokerCash(session, date, cashAllocateColl())) {
        left = cash->cash;
        for (Seg s : allo::kFoFirst)
            if (s != allo::FO && s != allo::CM && s != allo::CD && !left[size_t(s)]) left[size_t(s)] = 0.0;
    }
    for (const OwnTable* t : {&allocationCollMrg(), &allocationCollMrg1(), &allocationCollPro()}) {
        const SegAmounts placed = placedOfDate(session, *t, date);
        for (Seg s : allo::kFoFirst) {
            const Amount& p = placed[size_t(s)];
            Amount& l = left[size_t(s)];
            if (p) l = margin::orZero(l) - *p;
        }
    }

    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD")};
    for (Seg s : allo::kFoFirst) cols << allo::segCode(s) + QStringLiteral("_A");
    allo::BulkRows out(session.db(), table, cols);
    out.put(date);
    out.put(firm);
    for (Seg s : allo::kFoFirst) out.put(margin::columnValue(margin::stored(s, left[size_t(s)])));
    out.add();
    return out.finish();
}

}  // namespace tamvex::daily
