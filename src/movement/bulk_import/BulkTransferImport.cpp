#include "movement/bulk_import/BulkTransferImport.h"

#include <QFileInfo>
#include <algorithm>

#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/bulk_import/TransferFile.h"
#include "movement/payout_transfer/PayoutTransfer.h"
#include "platform/db/Db.h"

namespace tamvex::movement {

bool hasOpenTransfers(Session& session, const QDate& holdingDate)
{
    ensureMovementTable(session);
    return session.db().first(QStringLiteral("SELECT 1 FROM %1 WHERE SCROLLNO = 'BTOC' AND DDATE = :HD AND MKTTO = 'CC'"
                                             " AND TRXTYPE = 'B' AND BATCHNO IS NULL LIMIT 1")
                                  .arg(session.table(QStringLiteral("DEMATLGR_POA"))),
                              {{QStringLiteral("HD"), holdingDate}})
        .has_value();
}

BulkImportResult importBulkTransfers(Session& session, const BulkImportOptions& o)
{
    if (!o.source.chosen() || o.source.clientCode.isEmpty()) throw kit::Refusal(QStringLiteral("Please Select Source Ben."));
    ensureMovementTable(session);
    Db& db = session.db();
    const QString poa = session.table(QStringLiteral("DEMATLGR_POA"));
    BulkImportResult result;
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the bulk transfer import"), runDateText(o.holdingDate)})
        .lock(poa, dateKey(o.holdingDate, QStringLiteral("BTOC")));

    const TransferFileLoad load = loadTransferFile(db, o.path);
    const QString work = QString::fromLatin1(kTransferFileTable.name);
    if (!load.refusal.isEmpty()) throw kit::Refusal(load.refusal);
    result.lines = load.report.loaded;
    if (load.report.loaded == 0) throw kit::Refusal(kit::noDataLinesText(o.path));

    // An ISIN that two scrips share names no one scrip.
    const QString scrips = session.table(QStringLiteral("SHAREMST"));
    QStringList shared;
    for (const Row& r : db.rows(QStringLiteral("SELECT ISINCODE FROM %1 WHERE ISINCODE IN (SELECT ISIN_CODE FROM %2)"
                                               " GROUP BY ISINCODE HAVING COUNT(*) > 1 ORDER BY ISINCODE")
                                    .arg(scrips, work)))
        shared << r.text(0);
    if (!shared.isEmpty())
        throw kit::Refusal(QStringLiteral("More than one scrip has the ISIN %1 in the scrip master: nothing imported.")
                                .arg(shared.join(QStringLiteral(", "))));

    // The first line of each client and scrip whose pair has no open transfer of the date yet;
    // its source balance less the pending sales still to be delivered.
    const QString sql = QStringLiteral(
        "WITH F AS (SELECT MIN(LINENO) AS LINENO FROM %1 GROUP BY CCODE, ISIN_CODE),"
        " L AS (SELECT T.LINENO, T.CCODE, S.SH_CODE AS SCRIP, T.ISIN_CODE, T.STOCK FROM F JOIN %1 T ON T.LINENO = F.LINENO"
        " JOIN %2 S ON S.ISINCODE = T.ISIN_CODE WHERE NOT EXISTS (SELECT 1 FROM %3 X WHERE X.DDATE = :HD"
        " AND X.SCROLLNO = 'BTOC' AND X.BATCHNO IS NULL AND X.CLIENTTO = T.CCODE AND X.SCRIPCD = S.SH_CODE)),"
        " FS AS (SELECT DISTINCT SETTNO FROM %4 WHERE PAYINDATE > :TODAY),"
        " BAL AS (SELECT CLIENTTO AS C, SCRIPCD AS S, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS Q FROM %5"
        " WHERE CLIENTCD = :SRC AND TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD),"
        " SALE AS (SELECT D.CLIENTCD AS C, D.SCRIPCD AS S, SUM(D.DEBIT) AS Q FROM %5 D"
        " WHERE D.SETTNO IN (SELECT SETTNO FROM FS) AND D.SCROLLNO IS NULL AND D.DEBIT > 0 GROUP BY D.CLIENTCD, D.SCRIPCD),"
        " DLV AS (SELECT D.CLIENTTO AS C, D.SCRIPCD AS S, SUM(D.CREDIT) AS Q FROM %5 D"
        " WHERE D.SETTNO IN (SELECT SETTNO FROM FS) AND D.SCROLLNO IS NOT NULL AND D.TRXTYPE = 'B' AND D.CREDIT > 0 GROUP BY D.CLIENTTO, D.SCRIPCD)"
        " SELECT L.CCODE, L.SCRIP, L.ISIN_CODE, L.STOCK, NVL(BAL.Q, 0) - (NVL(SALE.Q, 0) - NVL(DLV.Q, 0)), P.DPCODE,"
        " P.DPACCOUNTNO FROM L JOIN %6 P ON P.PAR_CODE = L.CCODE"
        " LEFT JOIN BAL ON BAL.C = L.CCODE AND BAL.S = L.SCRIP LEFT JOIN SALE ON SALE.C = L.CCODE AND SALE.S = L.SCRIP"
        " LEFT JOIN DLV ON DLV.C = L.CCODE AND DLV.S = L.SCRIP WHERE L.STOCK IS NOT NULL ORDER BY L.LINENO");
    std::vector<NewTransfer> transfers;
    {
        Result r = db.query(sql.arg(work, scrips, poa, session.table(QStringLiteral("SETTFILE")),
                                    session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("PARTYMST"))),
                            {{QStringLiteral("HD"), o.holdingDate},
                             {QStringLiteral("TODAY"), session.today()},
                             {QStringLiteral("SRC"), o.source.clientCode}});
        while (r.next()) {
            const Row& x = r.row();
            const double available = x.num(4);
            const double qty = available > 0 ? std::min(available, x.num(3)) : 0;
            if (qty > 0) transfers.push_back({x.text(0), x.text(1), x.text(2), x.text(5), x.text(6), qty});
        }
    }
    try {
        result.transfers = insertTransfers(session, o.holdingDate, o.source, transfers);
    } catch (const DbError& e) {
        throw kit::Refusal(QStringLiteral("%1: %2").arg(QFileInfo(o.path).fileName(), kit::storeFailedReason(e)));  // rolled back
    }
    result.duplicates = checkDuplicateTransfers(session);
    if (result.duplicates.found()) return result;  // rolled back
    tx.commit();
    return result;
}

}  // namespace tamvex::movement
