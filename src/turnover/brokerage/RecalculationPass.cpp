#include "turnover/brokerage/RecalculationPass.h"

#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "turnover/brokerage/BrokerageRules.h"
#include "turnover/brokerage/SlabTerms.h"

namespace tamvex::brokerage {

namespace {

// The client's STAXFILE row for the station says kind "P" (`isP`) or another kind.
QString kindIs(Session& session, const QString& trades, bool isP)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 K WHERE K.CLIENTCD = %2.TRN_CLIENTCD AND K.STATION = :STATION"
                          " AND NVL(K.BROKERAGE, 'C') %3 'P')")
        .arg(session.table(QStringLiteral("STAXFILE")), trades, isP ? QStringLiteral("=") : QStringLiteral("<>"));
}

}  // namespace

PassResult BrokerageRecal(Session& session, const SettlementOptions& o)
{
    PassResult out;
    if (o.type == BrokerageType::SameDay || o.settNo.isEmpty()) return out;
    out.ran = true;
    Db& db = session.db();
    LoadStationDetails(session, o.settNo.left(1));
    const StationAccount station{session.gIsClearingMember, session.gStationAcCode};
    const QString trades = session.table(o.tradeTable);
    const QString bare = o.tradeTable;
    const Condition scope = recalculationScope(o, station);

    // Reset, and every trade in scope marked as a delivery trade.
    db.exec(QStringLiteral("UPDATE %1 SET TRN_BROKTYPE = 'DL', BROKRECAL = NULL, TRN_BROK = 0, TRN_NETRATE = TRN_MKTRATE,"
                           " BROKROUND = 0 WHERE %2")
                .arg(trades, scope.sql),
            scope.binds);

    out.slabStation = slabStationCode(session.gCompanyName, o.settNo);
    out.duplicates = DELV_NEW(session, o, station, out.slabStation);
    if (!out.duplicates.isEmpty()) return out;

    Binds binds = scope.binds;
    binds.push_back({QStringLiteral("STATION"), o.settNo.left(1)});
    // Net rates below 0: the smallest brokerage, 0.001 a unit, in the direction of the kind.
    for (const bool isP : {false, true}) {
        const char* sale = isP ? "+" : "-";
        const char* purchase = isP ? "-" : "+";
        db.exec(QStringLiteral("UPDATE %1 SET BROKROUND = 0.001, TRN_NETRATE = CASE WHEN TRN_QTY < 0"
                               " THEN ROUND(TRN_MKTRATE %2 0.001, 4) ELSE ROUND(TRN_MKTRATE %3 0.001, 4) END,"
                               " TRN_BROK = %4ABS(ROUND(TRN_QTY * 0.001, 2)), BROKRECAL = 'Y'"
                               " WHERE %5 AND TRN_NETRATE < 0 AND %6")
                    .arg(trades, QLatin1String(sale), QLatin1String(purchase), isP ? QStringLiteral("0 - ") : QString(),
                         scope.sql, kindIs(session, bare, isP)),
                binds);
    }
    // Vandu bills at least a paisa where a unit brokerage rounded to no amount.
    if (session.companyLike(QStringLiteral("VANDU")))
        for (const bool isP : {false, true})
            db.exec(QStringLiteral("UPDATE %1 SET TRN_BROK = %2, BROKRECAL = 'Y' WHERE %3 AND TRN_BROK = 0 AND BROKROUND > 0 AND %4")
                        .arg(trades, isP ? QStringLiteral("-0.01") : QStringLiteral("0.01"), scope.sql,
                             kindIs(session, bare, isP)),
                    binds);
    return out;
}

}  // namespace tamvex::brokerage
