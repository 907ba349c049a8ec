#include "daily_collateral/client_eod/calc/NmassCalc.h"

#include <algorithm>
#include <cmath>

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex::daily {

namespace {

qint64 paise(double amount) { return wholePaise(amount); }

// Enough for sorting the date's clearing rows at 200,000 clients.
constexpr int kFiguresSortMb = 128;

// The clearing statements name CM "NSE", FO "NFO" and CD "NSE-SX".
QString statementSegment(const QString& column)
{
    return QStringLiteral("CASE %1 WHEN 'NFO' THEN 'FO' WHEN 'NSE' THEN 'CM' WHEN 'NSE-SX' THEN 'CD' ELSE %1 END").arg(column);
}

// Completes EN_NMASS with the statement pairs (client, segment) that no imported row covers.
qint64 completeFromStatements(Session& s, RowReplace& replace, const QDate& date)
{
    Db& db = s.db();
    const QString nmass = s.table(QStringLiteral("EN_NMASS")), rplg = s.table(QStringLiteral("EN_STOCKRPLG"));
    replace.lock(nmass, dateKey(date));
    const Binds d{{QStringLiteral("D"), date}};
    const QString own = QStringLiteral("N.WDATE = :D AND N.ACTUAL_CODE IS NULL AND N.FILENAME IS NULL");
    const QString pair = QStringLiteral("FROM %1 R WHERE R.WDATE = :D AND R.CLIENT = N.CODE AND %2 = N.SEGMENT").arg(rplg, statementSegment(QStringLiteral("R.SEGMENT")));
    // Own rows whose pair left the statements, or that an import now covers, go.
    db.exec(QStringLiteral("DELETE FROM %1 AS N WHERE %2 AND (NOT EXISTS (SELECT 1 %3) OR EXISTS (SELECT 1 FROM %1 O WHERE"
                           " O.WDATE = :D AND O.CODE = N.CODE AND O.SEGMENT = N.SEGMENT AND (O.ACTUAL_CODE IS NOT NULL OR O.FILENAME IS NOT NULL)))")
                .arg(nmass, own, pair),
            d);
    // The others take the statements as they stand now.
    db.exec(QStringLiteral("UPDATE %1 AS N SET CASH = (SELECT ROUND(SUM(R.CASH_VALUE), 2) %3),"
                           " NONCASH = (SELECT ROUND(SUM(R.NONCASH_VALUE), 2) %3) WHERE %2")
                .arg(nmass, own, pair),
            d);
    const QString seg = statementSegment(QStringLiteral("R.SEGMENT"));
    return db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN)"
                                  " SELECT :D, R.CLIENT, %3, ROUND(SUM(R.CASH_VALUE), 2), ROUND(SUM(R.NONCASH_VALUE), 2), 0"
                                  " FROM %2 R WHERE R.WDATE = :D AND R.CLIENT IS NOT NULL"
                                  " AND NOT EXISTS (SELECT 1 FROM %1 O WHERE O.WDATE = :D AND O.CODE = R.CLIENT AND O.SEGMENT = %3)"
                                  " GROUP BY R.CLIENT, %3")
                       .arg(nmass, rplg, seg),
                   d);
}

// Per client and segment: EN_NMASS's figures, the statements' cash (per statement segment
// whose sum is not 0), and the option loss and additional margin on FO. The sums are taken
// to the paisa in C++.
QString segmentFiguresSql(Session& s)
{
    return QStringLiteral(
               "SELECT CODE, SEGMENT, SUM(CASH), SUM(NONCASH), SUM(MARGIN), SUM(CASH_SEC), SUM(OPTLOSS) FROM ("
               "SELECT CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN MARGIN, 0 CASH_SEC, 0 OPTLOSS FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL"
               " UNION ALL SELECT CLIENT, %5, 0, 0, 0, SUM(CASH_VALUE), 0 FROM %2 WHERE WDATE = :D AND CLIENT IS NOT NULL"
               " GROUP BY CLIENT, SEGMENT HAVING SUM(CASH_VALUE) <> 0"
               " UNION ALL SELECT CODE, 'FO', 0, 0, 0, 0, VALUE FROM %3 WHERE WDATE = :D AND CODE IS NOT NULL"
               " UNION ALL SELECT CODE, 'FO', 0, 0, MARGIN, 0, 0 FROM %4 WHERE WDATE = :D AND CODE IS NOT NULL"
               ") X GROUP BY CODE, SEGMENT ORDER BY CODE, SEGMENT")
        .arg(s.table(QStringLiteral("EN_NMASS")), s.table(QStringLiteral("EN_STOCKRPLG")), s.table(QStringLiteral("EN_OPTMTM")),
             s.table(QStringLiteral("EN_ASMOTM")), statementSegment(QStringLiteral("SEGMENT")));
}

}  // namespace

qint64 NmassSegment::actualCash() const { return std::max<qint64>(0, cash - cashSec - optLoss); }

qint64 NmassSegment::room() const { return std::max<qint64>(0, std::min(cash + noncash - margin, actualCash())); }

NmassClient nmassClient(const std::vector<NmassSegment>& segments)
{
    NmassClient c;
    for (const NmassSegment& s : segments) {
        c.cash += s.cash;
        c.noncash += s.noncash;
        c.margin += s.margin;
        c.cashSec += s.cashSec;
        c.optLoss += s.optLoss;
    }
    c.actualCash = std::max<qint64>(0, c.cash - c.cashSec - c.optLoss);
    c.netMargin = c.actualCash + c.cashSec + c.noncash - c.margin;
    c.colRep = c.netMargin < 0 ? c.netMargin : std::min(c.actualCash, c.netMargin);
    return c;
}

void placeColRep(std::vector<NmassSegment>& segments, qint64 colRep)
{
    for (NmassSegment& s : segments) s.colRep = 0;
    if (segments.empty() || colRep == 0) return;
    if (colRep < 0) {
        qint64 highest = segments.front().margin;
        for (const NmassSegment& s : segments) highest = std::max(highest, s.margin);
        for (NmassSegment& s : segments)
            if (s.margin == highest) s.colRep = colRep;
        return;
    }
    std::vector<NmassSegment*> order;
    for (NmassSegment& s : segments) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const NmassSegment* a, const NmassSegment* b) { return a->margin < b->margin; });
    qint64 rest = colRep;
    for (NmassSegment* s : order) {
        const qint64 room = s->room();
        if (rest > room) {
            s->colRep = room;
            rest -= room;
        } else {
            s->colRep = rest;
            return;
        }
    }
}

void ensureNmassTables(Session& session)
{
    for (const OwnTable* t : {&kEnNmass, &kEnAsmotm, &kEnStockRplg, &kEnOptMtm, &kEnColrep, &kEnColrepAllo}) ensureTable(session, *t);
}

bool nmassCalcReady(Session& session, const QDate& date)
{
    ensureNmassTables(session);
    if (session.db().first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(session.table(QString::fromLatin1(kEnStockRplg.name))),
                           {{QStringLiteral("D"), date}}))
        return true;
    return requireRows(session, kEnNmass, "WDATE", date);
}

NmassCounts NMASS_CALC(Session& session, RowReplace& replace, const QDate& date)
{
    ensureNmassTables(session);
    Db& db = session.db();
    const QString colrep = session.table(QString::fromLatin1(kEnColrep.name)), allo = session.table(QString::fromLatin1(kEnColrepAllo.name));
    replace.lock({{colrep, dateKey(date)}, {allo, dateKey(date)}});

    NmassCounts n;
    n.statementRowsAdded = completeFromStatements(session, replace, date);
    replace.replaceDate(colrep, QStringLiteral("WDATE"), date);
    replace.replaceDate(allo, QStringLiteral("WDATE"), date);

    // Read whole before the writes start (a bulk load holds the connection on PostgreSQL).
    // A group per client and segment: sorted, so they come in the order asked for.
    const std::vector<Row> figures = [&] {
        const SortedGrouping sorted(db, kFiguresSortMb);
        return db.rows(segmentFiguresSql(session), {{QStringLiteral("D"), date}});
    }();
    auto clients = db.bulkInsert(colrep, {"WDATE", "CODE", "CASH", "NONCASH", "TOTAL_MARGIN", "CASH_SEC", "OPTLOSS",
                                          "ACTUAL_CASH_ALLOCATED", "NETMARGIN", "COL_REP"});
    auto rows = db.bulkInsert(allo, {"WDATE", "CODE", "SEGMENT", "CASH", "NONCASH", "TOTAL_MARGIN", "CASH_SEC", "OPTLOSS",
                                     "ACTUAL_CASH_ALLOCATED", "COL_REP"});
    // Each row goes as its values' bytes, without a QVariant per value.
    const QByteArray day = date.toString(Qt::ISODate).toLatin1();
    QByteArray codeBytes, segmentBytes;
    const auto text = [](const QByteArray& b) { return b.isEmpty() ? BulkField{} : BulkField{BulkField::Text, b.constData(), b.size()}; };
    const auto amount = [](qint64 p) {
        BulkField f;
        f.kind = BulkField::Real;
        f.real = double(p) / 100;
        return f;
    };
    QString code;
    std::vector<NmassSegment> segments;
    const auto flush = [&] {
        if (segments.empty()) return;
        const NmassClient c = nmassClient(segments);
        placeColRep(segments, c.colRep);
        codeBytes = code.toUtf8();
        const BulkField client[] = {{BulkField::Plain, day.constData(), day.size()}, text(codeBytes), amount(c.cash), amount(c.noncash),
                                    amount(c.margin), amount(c.cashSec), amount(c.optLoss), amount(c.actualCash), amount(c.netMargin),
                                    amount(c.colRep)};
        clients->addFields(client, 10);
        ++n.clients;
        for (const NmassSegment& s : segments) {
            segmentBytes = s.segment.toUtf8();
            const BulkField row[] = {{BulkField::Plain, day.constData(), day.size()}, text(codeBytes), text(segmentBytes), amount(s.cash),
                                     amount(s.noncash), amount(s.margin), amount(s.cashSec), amount(s.optLoss), amount(s.actualCash()),
                                     amount(s.colRep)};
            rows->addFields(row, 10);
            ++n.segmentRows;
        }
        segments.clear();
    };
    for (const Row& r : figures) {
        if (r.text(0) != code) {
            flush();
            code = r.text(0);
        }
        NmassSegment s;
        if (!r.isNull(1)) s.segment = r.text(1);
        s.cash = paise(r.num(2));
        s.noncash = paise(r.num(3));
        s.margin = paise(r.num(4));
        s.cashSec = paise(r.num(5));
        s.optLoss = paise(r.num(6));
        segments.push_back(s);
    }
    flush();
    clients->finish();
    rows->finish();
    return n;
}

}  // namespace tamvex::daily
