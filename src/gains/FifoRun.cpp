#include "gains/FifoRun.h"

#include <QStringList>
#include <stdexcept>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/WorkTables.h"
#include "core/session/Session.h"
#include "gains/FifoMatching.h"
#include "gains/FifoTables.h"
#include "platform/db/Db.h"

namespace tamvex::gains {

namespace {

// The work table's columns, in the order the rows are written and copied.
const QStringList& longTermColumns()
{
    static const QStringList columns = {
        QStringLiteral("TRN_SCRIP"),  QStringLiteral("TRN_SYMBOL"), QStringLiteral("TRN_DATE"),
        QStringLiteral("TRN_CLIENTCD"), QStringLiteral("TRN_QTY"),  QStringLiteral("TRN_MKTRATE"),
        QStringLiteral("TRN_BALQTY"), QStringLiteral("BADLA_RATE"), QStringLiteral("TRANS_FLAG"),
        QStringLiteral("TRN_SDATE"),  QStringLiteral("BROKTYPE"),   QStringLiteral("DAYS"),
        QStringLiteral("TRN_SLNO"),   QStringLiteral("TRN_SETTNO")};
    return columns;
}

// The candidate settlement number (first or second) of a delivery settlement T.TRN_DELVSETTNO.
QString candidateSql(bool first)
{
    QString sql = QStringLiteral("CONCAT(CASE SUBSTR(T.TRN_DELVSETTNO, 1, 2)");
    for (const SettlementPrefix& p : kSettlementPrefixes)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(p.head), QLatin1String(first ? p.first : p.second));
    return sql + QStringLiteral(" ELSE '%1' END, SUBSTR(T.TRN_DELVSETTNO, 3, 4))").arg(QLatin1String(kOtherSettlementPrefix));
}

// One query over the six sources. KIND "T" a delivery trade, "J" a jobbing trade (aggregated
// per day in memory), "O" a carried-in position.
QString loadSql(Session& session, const FifoRunOptions& o)
{
    const QString trades = session.table(o.oneClientFromTradeBook ? QStringLiteral("TRNMAST") : QStringLiteral("TRNMAST_SUMM"));
    const QString client = o.oneClientFromTradeBook ? QStringLiteral(" AND T.TRN_CLIENTCD = :CODE") : QString();
    const QString funded = QStringLiteral(" FROM %1 T WHERE T.FUND_FLAG = 'Y' AND T.TRN_DATE BETWEEN :DATEFROM AND :DATETO%2")
                               .arg(trades, client);
    // The settlement type letter: NULL (no source) for a number shorter than two characters.
    const QString letter = QStringLiteral("SUBSTR(T.TRN_DELVSETTNO, 2, 1)");
    const QString rate = QStringLiteral("ROUND(CASE WHEN :NET_RATE = 'Y' THEN T.TRN_NETRATE ELSE T.TRN_MKTRATE END, 4)");
    const QString tradeColumns =
        QStringLiteral("T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_SYMBOL, %1 AS TRN_DATE, ROUND(T.TRN_QTY) AS QTY, %2 AS RATE,"
                       " 0 AS BALQTY, 0 AS BADLA, T.TRANS_FLAG, T.TRN_SETTNO, T.TRN_SLNO");
    const auto settlementDate = [&](bool first) {
        return QStringLiteral("(SELECT MIN(S.PERIODFROM) FROM %1 S WHERE S.SETTNO = %2)")
            .arg(session.table(QStringLiteral("SETTFILE")), candidateSql(first));
    };
    return QStringLiteral(
               // Sources 1 to 3: delivery trades at their own date.
               "SELECT 'T' AS KIND, %1%2 AND (%3 NOT IN ('N', 'R', 'A', 'P', 'I', 'Q', 'C', 'G')"
               " OR (T.TRN_BROKTYPE = 'DL' AND %3 IN ('N', 'R', 'P', 'G'))"
               " OR (T.TRN_BROKTYPE = 'DL' AND %3 IN ('I', 'A', 'C', 'Q') AND T.TRN_QTY < 0))"
               // Source 4: purchases of an auction-type settlement at its settlement's first day.
               " UNION ALL SELECT 'T', X.* FROM (SELECT %4%2 AND %3 IN ('A', 'I', 'Q', 'C') AND T.TRN_QTY > 0) X"
               " WHERE X.TRN_DATE IS NOT NULL"
               // Source 5: jobbing trades.
               " UNION ALL SELECT 'J', %1%2 AND T.TRN_BROKTYPE = 'NN'"
               // Source 6: positions carried in.
               " UNION ALL SELECT 'O', O.TRN_CLIENTCD, O.TRN_SCRIP, O.TRN_SYMBOL, O.TRN_DATE, ROUND(O.TRN_QTY),"
               " ROUND(O.TRN_MKTRATE, 4), ROUND(O.TRN_BALQTY), ROUND(O.BADLA_RATE, 4), O.TRANS_FLAG, O.TRN_SETTNO,"
               " O.TRN_SLNO FROM %5 O WHERE O.TRN_DATE <= :DATETO%6")
        .arg(tradeColumns.arg(QStringLiteral("T.TRN_DATE"), rate), funded, letter,
             tradeColumns.arg(QStringLiteral("COALESCE(%1, %2)").arg(settlementDate(true), settlementDate(false)), rate),
             session.table(QStringLiteral("TRNMAST_MTF_OPN")),
             o.oneClientFromTradeBook ? QStringLiteral(" AND O.TRN_CLIENTCD = :CODE") : QString());
}

// The rows of the query: delivery rows to match and jobbing trades to aggregate.
struct Loaded {
    std::vector<FifoRow> delivery;
    std::vector<JobbingTrade> jobbing;
};

Loaded load(Session& session, const FifoRunOptions& o)
{
    Binds binds = {{QStringLiteral("DATEFROM"), o.from},
                   {QStringLiteral("DATETO"), o.to},
                   {QStringLiteral("NET_RATE"), QString::fromLatin1(o.rate == FifoRate::Net ? "Y" : "N")}};
    if (o.oneClientFromTradeBook) binds.push_back({QStringLiteral("CODE"), o.client});
    Loaded out;
    for (Result r = session.db().query(loadSql(session, o), binds); r.next();) {
        const Row& row = r.row();
        const Decimal8 rate = Decimal8::fromDouble(row.num(6));
        if (row.text(0) == QLatin1String("J")) {
            out.jobbing.push_back({row.text(1), row.text(2), row.text(9), row.date(4), row.i64(5), rate});
            continue;
        }
        FifoRow f;
        f.client = row.text(1);
        f.scrip = row.text(2);
        f.symbol = row.text(3);
        f.date = row.date(4);
        f.qty = row.i64(5);
        f.rate = rate;
        f.balQty = row.i64(7);
        f.badlaRate = Decimal8::fromDouble(row.num(8));
        f.transFlag = row.text(9);
        f.settNo = row.text(10);
        f.slNo = row.text(11);
        f.brokType = QStringLiteral("DL");
        out.delivery.push_back(std::move(f));
    }
    return out;
}

QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

}  // namespace

FifoRate flagUpdRate(const Session& session, bool netRateTicked)
{
    if (session.companyLike(QStringLiteral("PELKO")) || session.companyLike(QStringLiteral("VANDU"))) return FifoRate::Market;
    return netRateTicked ? FifoRate::Net : FifoRate::Market;
}

FifoRunResult runFifo(Session& session, const FifoRunOptions& options)
{
    if (!options.from.isValid() || !options.to.isValid()) throw std::invalid_argument("The FIFO run needs both dates");
    ensureTable(session, kLongTermTempMtf);
    Db& db = session.db();
    Transaction tx(db);
    emptyTempTable(db, kLongTermTempM);

    Loaded loaded = load(session, options);
    std::vector<FifoRow> rows = matchFifo(std::move(loaded.delivery));
    for (FifoRow& j : jobbingRows(loaded.jobbing)) rows.push_back(std::move(j));

    const QStringList& columns = longTermColumns();
    auto insert = db.bulkInsert(QString::fromLatin1(kLongTermTempM.name), columns);
    for (const FifoRow& r : rows)
        insert->add({r.scrip, r.symbol, dateValue(r.date), r.client, r.qty, r.rate.toDouble(), r.balQty,
                     r.badlaRate.toDouble(), r.transFlag, dateValue(r.sdate), r.brokType,
                     r.days ? QVariant(*r.days) : QVariant(), r.slNo, r.settNo});
    FifoRunResult result;
    result.rows = insert->finish();
    indexTempTable(db, kLongTermTempM);

    // The last run of any workstation wins: the whole table is this run's key.
    const QString copy = session.table(QString::fromLatin1(kLongTermTempMtf.name));
    RowReplace(session, {QStringLiteral("Flag Upd"), runPeriodText(options.from, options.to)}).replace(copy, {});
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(copy, columns.join(QStringLiteral(", ")), QString::fromLatin1(kLongTermTempM.name)));
    tx.commit();
    return result;
}

}  // namespace tamvex::gains
