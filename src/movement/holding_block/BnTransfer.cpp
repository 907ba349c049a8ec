#include "movement/holding_block/BnTransfer.h"

#include <set>
#include <vector>

#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "movement/holding_block/HoldingBlock.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"

namespace tamvex::movement {

BnTransferResult transferBnMoves(Session& session, const BnTransferOptions& o)
{
    ensureMovementTable(session);
    Db& db = session.db();
    const QString moves = session.table(QStringLiteral("DEMATLGR_POA"));
    const postings::MovementTable table = o.temp ? postings::MovementTable::DematLgrTemp : postings::MovementTable::DematLgr;

    BnTransferResult result;
    Transaction tx(db);
    RowReplace guard(session, {QStringLiteral("Transfer"), runDateText(o.holdingDate)});
    guard.lock(moves, dateKey(o.holdingDate, QStringLiteral("BN")));

    // The moves with the master rows of the client (leg A) and of the source account (leg B).
    Result r = db.query(
        QStringLiteral("SELECT A.CONTROLNO, A.CLIENTTO, A.CLIENTCD, A.COLLCODE, A.OTHERACCOUNT, A.SCRIPCD, A.ISINCODE, A.DEBIT,"
                       " A.SCROLLDATE, C.PAR_CODE, C.DPCODE, C.DPACCOUNTNO, S.PAR_CODE, S.DPCODE, S.DPACCOUNTNO FROM %1 A"
                       " LEFT JOIN %2 C ON C.PAR_CODE = A.CLIENTTO LEFT JOIN %2 S ON S.PAR_CODE = A.CLIENTCD"
                       " WHERE A.DDATE = :HD AND A.MKTTO = 'BN'%3 ORDER BY A.CONTROLNO")
            .arg(moves, session.table(QStringLiteral("PARTYMST")),
                 o.temp ? QString() : QStringLiteral(" AND A.POSTED_CONTROLNO IS NULL")),
        {{QStringLiteral("HD"), o.holdingDate}});
    std::vector<postings::Movement> pairs;
    std::vector<qint64> sources;
    std::set<QString> missing;
    std::set<QDate> execDates;
    while (r.next()) {
        const Row& x = r.row();
        if (x.isNull(9)) missing.insert(x.text(1));
        if (x.isNull(12)) missing.insert(x.text(2));
        postings::Movement m;
        m.table = table;
        m.creditAccount = x.text(1);  // leg A: the client
        m.debitAccount = x.text(2);   // leg B: the source account
        m.qty = x.num(7);
        m.scrollNo = QStringLiteral("MTF-TRF");
        m.ddate = x.date(8);
        m.scripCd = x.text(5);
        m.isinCode = x.text(6);
        m.debitTrxType = m.creditTrxType = QStringLiteral("B");
        const QString other = x.text(4);
        m.creditLeg = {other, x.text(10), x.text(11), x.text(11)};
        m.debitLeg = {x.text(3).isEmpty() ? other : x.text(3), x.text(13), x.text(14), x.text(14)};
        m.both = {{QStringLiteral("MKTTO"), QStringLiteral("BN")}};
        execDates.insert(m.ddate);
        sources.push_back(x.i64(0));
        pairs.push_back(std::move(m));
    }
    if (!missing.empty()) {
        for (const QString& code : missing) result.missingParties << code;
        return result;
    }
    if (pairs.empty()) return result;

    if (o.temp) {
        // A trial replaces the earlier trial's pairs of the same execution dates.
        const QString ledger = session.table(postings::tableName(table));
        for (const QDate& d : execDates)
            guard.replace(ledger, dateKey(d, QStringLiteral("MTF-TRF")),
                          QStringLiteral("SCROLLNO = 'MTF-TRF' AND MKTTO = 'BN' AND TRXTYPE = 'B' AND DDATE = :D"),
                          {{QStringLiteral("D"), d}});
    }
    std::vector<qint64> controls;
    result.pairs = postings::postMovements(db, session.USER, pairs, &controls);
    if (!o.temp) {
        // Each move marked with its pair's control number, through this connection's work table.
        const QString booked = QStringLiteral("MV_BN_BOOKED");
        ddl::dropTempTable(db, booked);
        ddl::createTempTable(db, booked, QStringLiteral("CONTROLNO NUMBER(15), POSTED NUMBER(15)"));
        auto ids = db.bulkInsert(booked, {"CONTROLNO", "POSTED"});
        for (std::size_t i = 0; i < sources.size(); ++i) ids->add({sources[i], controls[i]});
        ids->finish();
        db.exec(QStringLiteral("UPDATE %1 AS M SET POSTED_CONTROLNO = (SELECT B.POSTED FROM %2 B WHERE B.CONTROLNO = M.CONTROLNO)"
                               " WHERE M.DDATE = :HD AND M.MKTTO = 'BN' AND M.CONTROLNO IN (SELECT CONTROLNO FROM %2)")
                    .arg(moves, booked),
                {{QStringLiteral("HD"), o.holdingDate}});
        ddl::dropTempTable(db, booked);
    }
    tx.commit();
    return result;
}

}  // namespace tamvex::movement
