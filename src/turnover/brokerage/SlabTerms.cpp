#include "turnover/brokerage/SlabTerms.h"

#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::brokerage {

const TempTable kCapBrokTemp{"CAPBROK_TEMP",
                             "CODE VARCHAR2(20), JDFLAG VARCHAR2(5), FIXBROK NUMBER, FIXMIN NUMBER, FIXBROK_NEW NUMBER,"
                             " FIXMIN_NEW NUMBER, SHARERATE NUMBER, BROKUPTODEC INTEGER, BROKERAGE VARCHAR2(1)",
                             {{"CAPBROK_TEMP_IX1", "CODE"}}};

namespace {

// One slab level joined for the client code `code`, valid on `date`.
QString slabJoin(const QString& slabmast, const QString& alias, const QString& code, const QString& date)
{
    return QStringLiteral(" LEFT JOIN %1 %2 ON %2.SLB_CLIENTCD = %3 AND %2.DATEFR <= %4 AND %2.DATETO >= %4"
                          " AND %2.SLB_BROKTYPE = 'DL' AND %2.SLB_SCRIPCD IS NULL AND %2.SLB_STN = :SLABSTN")
        .arg(slabmast, alias, code, date);
}

// The first slab level that fills the column.
QString firstOf(const char* column, const char* otherwise = nullptr)
{
    QString e = QStringLiteral("COALESCE(S1.%1, S2.%1, S3.%1").arg(QLatin1String(column));
    if (otherwise) e += QStringLiteral(", ") + QLatin1String(otherwise);
    return e + QLatin1Char(')');
}

// The per-unit brokerage U of a trade from its client's terms C: the percentage of the rate
// above the threshold, else the second pair; the minimum when the amount is not above it.
QString perUnit()
{
    const QString pair = QStringLiteral("CASE WHEN TRN_MKTRATE * %1 / 100.0 > %2 THEN ROUND(TRN_MKTRATE * %1 / 100.0, C.BROKUPTODEC)"
                                        " ELSE %2 END");
    return QStringLiteral("(CASE WHEN TRN_MKTRATE - C.SHARERATE > 0 THEN %1 ELSE %2 END)")
        .arg(pair.arg(QStringLiteral("C.FIXBROK"), QStringLiteral("C.FIXMIN")),
             pair.arg(QStringLiteral("C.FIXBROK_NEW"), QStringLiteral("C.FIXMIN_NEW")));
}

}  // namespace

QStringList fillSlabTerms(Session& session, const SettlementOptions& o, const StationAccount& station,
                          const QString& slabStation)
{
    Db& db = session.db();
    emptyTempTable(db, kCapBrokTemp);
    // The trades in scope, as the reset leaves them: undelivered delivery trades without brokerage.
    Condition scope = recalculationScope(o, station);
    scope.sql += QStringLiteral(" AND TRN_CLIENTCD IS NOT NULL");
    Binds binds = scope.binds;
    binds.push_back({QStringLiteral("STATION"), o.settNo.left(1)});
    binds.push_back({QStringLiteral("SLABSTN"), slabStation});
    binds.push_back({QStringLiteral("SLABDATE"), o.slabDate});
    const QString slabmast = session.table(QStringLiteral("SLABMAST"));
    // Terms depend on the client and the trade date only: each pair is looked up once.
    db.exec(QStringLiteral("INSERT INTO CAPBROK_TEMP (CODE, JDFLAG, FIXBROK, FIXMIN, FIXBROK_NEW, FIXMIN_NEW, SHARERATE,"
                           " BROKUPTODEC, BROKERAGE)"
                           " SELECT DISTINCT X.TRN_CLIENTCD, X.JDFLAG, %1, %2, %3, %4, %5, NVL(P.CAPBROKUPTODEC, 2),"
                           " NVL(S.BROKERAGE, 'C')"
                           " FROM (SELECT DISTINCT TRN_CLIENTCD, TRN_DATE, 'DL' AS JDFLAG FROM %6 WHERE %7) X"
                           " JOIN %8 P ON P.PAR_CODE = X.TRN_CLIENTCD"
                           " LEFT JOIN %9 S ON S.CLIENTCD = P.PAR_CODE AND S.STATION = :STATION")
                .arg(firstOf("SLB_FIXEDBRK"), firstOf("SLB_MINBROK"), firstOf("FIXBROK_NEW", "0"), firstOf("FIXMIN_NEW", "0"),
                     firstOf("SHARERATE", "0"), session.table(o.tradeTable), scope.sql, session.table(QStringLiteral("PARTYMST")),
                     session.table(QStringLiteral("STAXFILE"))) +
                slabJoin(slabmast, QStringLiteral("S1"), QStringLiteral("X.TRN_CLIENTCD"), QStringLiteral(":SLABDATE")) +
                slabJoin(slabmast, QStringLiteral("S2"), QStringLiteral("P.BROKSLABID"), QStringLiteral(":SLABDATE")) +
                slabJoin(slabmast, QStringLiteral("S3"), QStringLiteral("'%1'").arg(QLatin1String(kDefaultSlabClient)),
                         QStringLiteral("X.TRN_DATE")),
            binds);
    indexTempTable(db, kCapBrokTemp);
    // Without statistics of this run's rows PostgreSQL takes the terms for a handful and
    // drives the pricing update from them, reading the settlement's trades once per client.
    ddl::analyze(db, {}, QLatin1String(kCapBrokTemp.name));
    QStringList duplicates;
    for (const Row& r : db.rows(QStringLiteral("SELECT CODE FROM CAPBROK_TEMP GROUP BY CODE HAVING COUNT(*) > 1 ORDER BY CODE")))
        duplicates << r.text(0);
    return duplicates;
}

qint64 priceDeliveryTrades(Session& session, const SettlementOptions& o)
{
    Db& db = session.db();
    const QString trades = session.table(o.tradeTable);
    const QString bare = o.tradeTable;
    Condition rows = unpostedInstitutional(o, bare + QLatin1Char('.'));
    rows.sql += QStringLiteral(" AND C.CODE = %1.TRN_CLIENTCD").arg(bare);
    if (!o.client.isEmpty()) {
        rows.sql += QStringLiteral(" AND %1.TRN_CLIENTCD = :SELCLIENT").arg(bare);
        rows.binds.push_back({QStringLiteral("SELCLIENT"), o.client});
    }
    // A client's delivery trades, and its trades in scope, which the pass makes delivery trades
    // here rather than in a reset of its own: without a selective scrip every trade of the
    // client is in scope.
    if (!o.scrip.isEmpty()) {
        rows.sql += QStringLiteral(" AND (%1.TRN_BROKTYPE = 'DL' OR %1.TRN_SCRIP = :SELSCRIP)").arg(bare);
        rows.binds.push_back({QStringLiteral("SELSCRIP"), o.scrip});
    }
    const QString u = perUnit();
    // Each client's terms hashed once: statistics that do not know yet that the reset made the
    // settlement's trades delivery ones lead PostgreSQL to read them once per client instead.
    const HashedJoins hashed(db);
    // Kind "C" moves the net rate against the client; kind "P" in its favour, with the amount negative.
    const QString common = QStringLiteral("UPDATE %1 SET TRN_BROKTYPE = 'DL', BROKROUND = %2, BROKRECAL = 'Y', ").arg(trades, u);
    qint64 n = db.exec(common +
                           QStringLiteral("TRN_NETRATE = CASE WHEN TRN_QTY < 0 THEN ROUND(TRN_MKTRATE - NVL(%1, 0), 4)"
                                          " ELSE ROUND(TRN_MKTRATE + NVL(%1, 0), 4) END, TRN_BROK = ABS(ROUND(TRN_QTY * %1, 2))"
                                          " FROM CAPBROK_TEMP C WHERE %2 AND C.BROKERAGE <> 'P'")
                               .arg(u, rows.sql),
                       rows.binds);
    n += db.exec(common +
                     QStringLiteral("TRN_NETRATE = CASE WHEN TRN_QTY < 0 THEN ROUND(TRN_MKTRATE + NVL(%1, 0), 4)"
                                    " ELSE ROUND(TRN_MKTRATE - NVL(%1, 0), 4) END, TRN_BROK = 0 - ABS(ROUND(TRN_QTY * NVL(%1, 0), 2))"
                                    " FROM CAPBROK_TEMP C WHERE %2 AND C.BROKERAGE = 'P'")
                         .arg(u, rows.sql),
                 rows.binds);
    return n;
}

QStringList DELV_NEW(Session& session, const SettlementOptions& o, const StationAccount& station, const QString& slabStation)
{
    LoadFinancialYear(session);
    QStringList duplicates = fillSlabTerms(session, o, station, slabStation);
    if (duplicates.isEmpty()) priceDeliveryTrades(session, o);
    return duplicates;
}

}  // namespace tamvex::brokerage
