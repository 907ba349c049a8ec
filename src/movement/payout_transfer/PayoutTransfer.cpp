#include "movement/payout_transfer/PayoutTransfer.h"

#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"

namespace tamvex::movement {

namespace {

// The lock key of a holding date's bene-to-client transfers, shared with the bulk import.
QString transferKey(const QDate& holdingDate) { return dateKey(holdingDate, QStringLiteral("BTOC")); }

QString lineName(const TransferEdit& e) { return QStringLiteral("client %1, scrip %2").arg(e.client, e.scrip); }

}  // namespace

std::vector<TransferLine> transferLines(Session& session, const TransferListOptions& o)
{
    std::vector<TransferLine> out;
    if (!o.holdingDate.isValid() || o.source.clientCode.isEmpty()) return out;
    ensureMovementTable(session);
    Binds binds{{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("SRC"), o.source.clientCode}};
    QString filters;
    if (!o.client.isEmpty()) {
        filters += QStringLiteral(" AND CLIENTTO = :CL");
        binds.push_back({QStringLiteral("CL"), o.client});
    }
    if (!o.scrip.isEmpty()) {
        filters += QStringLiteral(" AND SCRIPCD = :SC");
        binds.push_back({QStringLiteral("SC"), o.scrip});
    }
    // Both sides' keys, then each side joined on them: a full outer join on both engines.
    const QString sql = QStringLiteral(
        "WITH T AS (SELECT SCRIPCD, CLIENTTO, CREDIT, CONTROLNO FROM %1"
        " WHERE SCROLLNO = 'BTOC' AND DDATE = :HD AND CLIENTCD = :SRC AND BATCHNO IS NULL%2),"
        " B AS (SELECT SCRIPCD, CLIENTTO, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS BAL FROM %3"
        " WHERE DDATE <= :HD AND TRXTYPE = 'B' AND CLIENTCD = :SRC%2 GROUP BY SCRIPCD, CLIENTTO"
        " HAVING SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) > 0),"
        " K AS (SELECT SCRIPCD, CLIENTTO FROM T UNION SELECT SCRIPCD, CLIENTTO FROM B)"
        " SELECT K.SCRIPCD, S.SH_NAME, S.ISINCODE, K.CLIENTTO, P.PAR_NAME, P.DPCODE, P.DPACCOUNTNO, NVL(B.BAL, 0),"
        " NVL(T.CREDIT, 0), NVL(P.POAFLAG, 'N'), T.CONTROLNO FROM K"
        " JOIN %4 S ON S.SH_CODE = K.SCRIPCD JOIN %5 P ON P.PAR_CODE = K.CLIENTTO"
        " LEFT JOIN B ON B.SCRIPCD = K.SCRIPCD AND B.CLIENTTO = K.CLIENTTO"
        " LEFT JOIN T ON T.SCRIPCD = K.SCRIPCD AND T.CLIENTTO = K.CLIENTTO"
        " ORDER BY K.CLIENTTO, K.SCRIPCD, T.CONTROLNO");
    Result r = session.db().query(sql.arg(session.table(QStringLiteral("DEMATLGR_POA")), filters,
                                          session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")),
                                          session.table(QStringLiteral("PARTYMST"))),
                                  binds);
    while (r.next()) {
        const Row& x = r.row();
        out.push_back({x.text(0), x.text(1), x.text(2), x.text(3), x.text(4), x.text(5), x.text(6), x.num(7), x.num(8), x.text(9),
                       x.isNull(10) ? 0 : qint64(x.num(10))});
    }
    return out;
}

qint64 insertTransfers(Session& session, const QDate& holdingDate, const Beneficiary& source,
                       const std::vector<NewTransfer>& transfers)
{
    if (transfers.empty()) return 0;
    Db& db = session.db();
    const std::vector<qint64> controls =
        sequences::nextvals(db, session.USER, QStringLiteral("SYSDBSEQUENCE"), qint64(transfers.size()));
    auto rows = db.bulkInsert(session.table(QStringLiteral("DEMATLGR_POA")),
                              {"SCROLLNO", "DDATE", "CLIENTCD", "SCRIPCD", "DEBIT", "CREDIT", "SCROLLDATE", "DPCODE", "CLIENTDP",
                               "ACNO", "CLIENTTO", "CONTROLNO", "ISINCODE", "MKTTO", "TRXTYPE"});
    for (std::size_t i = 0; i < transfers.size(); ++i) {
        const NewTransfer& t = transfers[i];
        rows->add({QStringLiteral("BTOC"), holdingDate, source.clientCode, t.scrip, 0.0, t.qty, holdingDate, source.dpAccount,
                   t.clientDp, t.acNo, t.client, controls[i], t.isin, QStringLiteral("CC"), QStringLiteral("B")});
    }
    return rows->finish();
}

TransferSaveResult saveTransferEdits(Session& session, const TransferListOptions& o, const std::vector<TransferEdit>& edits)
{
    TransferSaveResult result;
    if (o.source.clientCode.isEmpty()) throw kit::Refusal(QStringLiteral("Please Select Source Ben."));
    for (const TransferEdit& e : edits) {
        if (e.qty < 0) throw kit::Refusal(QStringLiteral("Invalid Quantity. A quantity below 0 cannot be saved (%1).").arg(lineName(e)));
        if (e.qty > e.benBal)
            throw kit::Refusal(QStringLiteral("Invalid Quantity. %1 is above the balance %2 (%3).")
                                    .arg(plainNumber(e.qty), plainNumber(e.benBal), lineName(e)));
    }
    ensureMovementTable(session);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("DEMATLGR_POA"));
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the transfer save"), runDateText(o.holdingDate)}).lock(table, transferKey(o.holdingDate));
    std::vector<const TransferEdit*> newRows;
    for (const TransferEdit& e : edits) {
        if (e.controlNo == 0) {
            if (e.qty > 0) newRows.push_back(&e);
            continue;
        }
        const Binds row{{QStringLiteral("C"), e.controlNo}};
        const QString which = QStringLiteral(" WHERE CONTROLNO = :C AND SCROLLNO = 'BTOC' AND BATCHNO IS NULL");
        const qint64 n = e.qty != 0
                             ? db.exec(QStringLiteral("UPDATE %1 SET CREDIT = :Q").arg(table) + which,
                                       {{QStringLiteral("Q"), e.qty}, {QStringLiteral("C"), e.controlNo}})
                             : db.exec(QStringLiteral("DELETE FROM %1").arg(table) + which, row);
        if (n == 0)
            throw kit::Refusal(QStringLiteral("The transfer of %1 has been exported or removed since \"Show\": press \"Show\" again.")
                                    .arg(lineName(e)));
        (e.qty != 0 ? result.updated : result.deleted) += n;
    }
    std::vector<NewTransfer> added;
    for (const TransferEdit* e : newRows) added.push_back({e->client, e->scrip, e->isin, e->clientDp, e->acNo, e->qty});
    result.inserted = insertTransfers(session, o.holdingDate, o.source, added);
    result.duplicates = checkDuplicateTransfers(session);
    if (result.duplicates.found()) return result;  // rolled back
    tx.commit();
    return result;
}

CancelResult cancelDematTransfer(Session& session, const CancelOptions& o)
{
    ensureMovementTable(session);
    Db& db = session.db();
    const QString moves = session.table(QStringLiteral("DEMATLGR_POA"));
    const QString funds = session.table(QStringLiteral("MTF_STOCK_VOUCHER"));
    const QString ledger = session.table(o.temp ? QStringLiteral("DEMATLGRTEMP") : QStringLiteral("DEMATLGR"));
    CancelResult result;
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Cancel Demat Transfer"), runDateText(o.holdingDate)});
    replace.lock({{moves, dateKey(o.holdingDate)}, {funds, dateKey(o.holdingDate)}, {ledger, dateKey(o.execDate)}});
    const Binds day{{QStringLiteral("HD"), o.holdingDate}};
    result.moves = db.exec(QStringLiteral("DELETE FROM %1 WHERE DDATE = :HD").arg(moves), day);
    result.fundMoves = db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :HD").arg(funds), day);
    result.ledgerRows = db.exec(QStringLiteral("DELETE FROM %1 WHERE DDATE = :ED AND SCROLLNO = 'MTF-TRF' AND MKTTO = 'BN'"
                                               " AND TRXTYPE = 'B'")
                                    .arg(ledger),
                                {{QStringLiteral("ED"), o.execDate}});
    tx.commit();
    return result;
}

}  // namespace tamvex::movement
