#include "gains/FifoRun.h"

#include <QStringList>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/WorkTables.h"
#include "core/session/Session.h"
#include "gains/FifoMatching.h"
#include "gains/FifoTables.h"
#include "gains/FifoTradeRow.h"
#include "gains/LongTermColumns.h"
#include "platform/db/DateText.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::gains {

namespace {

// The work table's columns, in the order the rows are written and copied.
const QStringList& longTermColumns()
{
    static const QStringList columns =
        longTermRowColumns() + QStringList{QStringLiteral("TRN_SLNO"), QStringLiteral("TRN_SETTNO")};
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

// One query over the six sources, one pass over the funded trades of the period. DLV_DATE:
// the date a trade is matched at when it is a delivery row (sources 1 to 4, which no trade
// meets twice), from a CASE on the settlement type letter, read once; JOB_DATE the date of a
// jobbing trade (source 5), aggregated per day in memory. A trade of neither is skipped as it
// is read. Then the carried-in positions (source 6), delivery rows at their own date. NULL
// reads as 0.
QString loadSql(Session& session, const FifoRunOptions& o)
{
    const QString trades = session.table(o.oneClientFromTradeBook ? QStringLiteral("TRNMAST") : QStringLiteral("TRNMAST_SUMM"));
    const QString client = o.oneClientFromTradeBook ? QStringLiteral(" AND T.TRN_CLIENTCD = :CODE") : QString();
    // Rates at their stored precision: only the amounts made of them are rounded.
    const QString rate = o.rate == FifoRate::Net ? QStringLiteral("T.TRN_NETRATE") : QStringLiteral("T.TRN_MKTRATE");
    const QString settlementDate = QStringLiteral("(SELECT MIN(S.PERIODFROM) FROM %1 S WHERE S.SETTNO = %2)");
    const QString settFile = session.table(QStringLiteral("SETTFILE"));
    // Source 2: "DL" trades of N, R, P, G at their date.
    const QString delivery = QStringLiteral("CASE WHEN T.TRN_BROKTYPE = 'DL' THEN T.TRN_DATE END");
    // Source 4: purchases of A, I, Q, C at their settlement's first day; source 3: "DL" sales.
    const QString auction = QStringLiteral("CASE WHEN T.TRN_QTY > 0 THEN COALESCE(%1, %2)"
                                           " WHEN T.TRN_QTY < 0 AND T.TRN_BROKTYPE = 'DL' THEN T.TRN_DATE END")
                                .arg(settlementDate.arg(settFile, candidateSql(true)), settlementDate.arg(settFile, candidateSql(false)));
    // Source 1: any other letter; none when the number is shorter than two characters.
    QString dlvDate = QStringLiteral("CASE SUBSTR(T.TRN_DELVSETTNO, 2, 1)");
    for (const char* l : {"N", "R", "P", "G"}) dlvDate += QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(l), delivery);
    for (const char* l : {"A", "I", "Q", "C"}) dlvDate += QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(l), auction);
    dlvDate += QStringLiteral(" ELSE CASE WHEN SUBSTR(T.TRN_DELVSETTNO, 2, 1) IS NOT NULL THEN T.TRN_DATE END END");
    return QStringLiteral(
               "SELECT T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_SYMBOL, %1 AS DLV_DATE, ROUND(T.TRN_QTY) AS QTY, %2 AS RATE,"
               " NULL AS BALQTY, NULL AS BADLA, T.TRANS_FLAG, T.TRN_SETTNO, T.TRN_SLNO,"
               " CASE WHEN T.TRN_BROKTYPE = 'NN' THEN T.TRN_DATE END AS JOB_DATE"
               " FROM %3 T WHERE T.FUND_FLAG = 'Y' AND T.TRN_DATE BETWEEN :DATEFROM AND :DATETO%4"
               " UNION ALL SELECT O.TRN_CLIENTCD, O.TRN_SCRIP, O.TRN_SYMBOL, O.TRN_DATE, ROUND(O.TRN_QTY),"
               " O.TRN_MKTRATE, ROUND(O.TRN_BALQTY), O.BADLA_RATE, O.TRANS_FLAG, O.TRN_SETTNO,"
               " O.TRN_SLNO, NULL FROM %5 O WHERE O.TRN_DATE <= :DATETO%6")
        .arg(dlvDate, rate, trades, client, session.table(QStringLiteral("TRNMAST_MTF_OPN")),
             o.oneClientFromTradeBook ? QStringLiteral(" AND O.TRN_CLIENTCD = :CODE") : QString());
}

// The rows of the query: delivery rows to match and jobbing trades to aggregate.
struct Loaded {
    std::vector<FifoRow> delivery;
    std::vector<JobbingTrade> jobbing;
};

Loaded load(Session& session, const FifoRunOptions& o)
{
    Binds binds = {{QStringLiteral("DATEFROM"), o.from}, {QStringLiteral("DATETO"), o.to}};
    if (o.oneClientFromTradeBook) binds.push_back({QStringLiteral("CODE"), o.client});
    Loaded out;
    const QString dl = QStringLiteral("DL");
    for (Result r = session.db().query(loadSql(session, o), binds); r.next();) {
        const Row& row = r.row();
        const bool job = !row.isNull(11);
        // A trade of no delivery source, or an auction purchase whose settlement is not found.
        const bool delivery = !row.isNull(3);
        if (!job && !delivery) continue;
        if (job)
            out.jobbing.push_back(
                {row.text(0), row.text(1), row.text(8), row.date(11), row.i64(4), Decimal8::fromDouble(row.num(5))});
        if (!delivery) continue;
        FifoRow f = fifoTradeRow(row);
        f.balQty = row.i64(6);
        f.badlaRate = Decimal8::fromDouble(row.num(7));
        f.transFlag = row.text(8);
        f.settNo = row.text(9);
        f.slNo = row.text(10);
        f.brokType = dl;
        out.delivery.push_back(std::move(f));
    }
    return out;
}

// The work table's rows, written as add() would write them: empty texts and invalid dates
// as NULL, amounts as doubles.
void write(BulkInsert& insert, const std::vector<FifoRow>& rows)
{
    constexpr int n = 14;
    BulkField f[n];
    QByteArray text[n];
    QVariant real[2];
    char dates[2][16];
    const auto put = [&](int i, const QString& s) {
        if (s.isEmpty()) {
            f[i] = BulkField();
            return;
        }
        text[i] = s.toUtf8();
        f[i].kind = BulkField::Text;
        f[i].data = text[i].constData();
        f[i].size = text[i].size();
    };
    const auto putDate = [&](int i, int k, const QDate& d) {
        if (!d.isValid()) {
            f[i] = BulkField();
            return;
        }
        f[i].kind = BulkField::Plain;
        f[i].data = dates[k];
        f[i].size = isoDateText(dates[k], sizeof dates[k], d);
    };
    const auto putInt = [&](int i, qint64 v) {
        f[i].kind = BulkField::Integer;
        f[i].integer = v;
    };
    const auto putReal = [&](int i, int k, const Decimal8& v) {
        real[k] = v.toDouble();
        f[i].kind = BulkField::Value;
        f[i].value = &real[k];
    };
    for (const FifoRow& r : rows) {
        put(0, r.scrip);
        put(1, r.symbol);
        putDate(2, 0, r.date);
        put(3, r.client);
        putInt(4, r.qty);
        putReal(5, 0, r.rate);
        putInt(6, r.balQty);
        putReal(7, 1, r.badlaRate);
        put(8, r.transFlag);
        putDate(9, 1, r.sdate);
        put(10, r.brokType);
        if (r.days) putInt(11, *r.days);
        else f[11] = BulkField();
        put(12, r.slNo);
        put(13, r.settNo);
        insert.addFields(f, n);
    }
}

// The work table's indexes go before the load and come back after it.
void dropIndexes(Db& db, const TempTable& table)
{
    const QString schema = db.engine() == Engine::Sqlite ? QStringLiteral("temp.") : QStringLiteral("pg_temp.");
    for (const OwnIndex& index : table.indexes)
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1%2").arg(schema, Ident(QString::fromLatin1(index.name))));
}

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
    std::vector<FifoRow> jobbing = jobbingRows(loaded.jobbing);
    rows.reserve(rows.size() + jobbing.size());
    for (FifoRow& j : jobbing) rows.push_back(std::move(j));

    const QStringList& columns = longTermColumns();
    dropIndexes(db, kLongTermTempM);
    auto insert = db.bulkInsert(QString::fromLatin1(kLongTermTempM.name), columns);
    write(*insert, rows);
    FifoRunResult result;
    result.rows = insert->finish();
    indexTempTable(db, kLongTermTempM);

    // The last run of any workstation wins: the whole table is this run's key.
    const QString copy = session.table(QString::fromLatin1(kLongTermTempMtf.name));
    // Nothing reads the copy back, so it is emptied whole (no dead rows left behind) once its
    // key is held.
    RowReplace(session, {QStringLiteral("Flag Upd"), runPeriodText(options.from, options.to)}).lock(copy, {});
    ddl::truncate(db, session.USER, QString::fromLatin1(kLongTermTempMtf.name));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(copy, columns.join(QStringLiteral(", ")), QString::fromLatin1(kLongTermTempM.name)));
    tx.commit();
    return result;
}

}  // namespace tamvex::gains
