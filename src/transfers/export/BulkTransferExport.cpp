#include "transfers/export/BulkTransferExport.h"

#include <QTime>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/batch_creation/InstructionExport.h"
#include "platform/db/Db.h"
#include "securities/depository/DepositoryRecord.h"
#include "securities/depository/TransferInstructionFile.h"
#include "transfers/benetoclient/TransferPosting.h"

namespace tamvex::transfers {

const OwnTable kTransferExportLog{"TRF_EXPORT_LOG",
                                  "HOLD_DATE DATE, SOURCE_ACNO VARCHAR2(20), BATCH_TYPE VARCHAR2(4), BATCHNO NUMBER(12),"
                                  " FILE_NAME VARCHAR2(260), USERID VARCHAR2(20), EXPORT_DATE DATE, EXPORT_TIME VARCHAR2(8)",
                                  {{"TRF_EXPORT_LOG_IX1", "HOLD_DATE, SOURCE_ACNO, BATCH_TYPE"}}};

namespace {

QString startsIn(const QString& column) { return QStringLiteral("SUBSTR(%1, 1, 2) = 'IN'").arg(column); }
QString notIn(const QString& column) { return QStringLiteral("(%1 IS NULL OR SUBSTR(%1, 1, 2) <> 'IN')").arg(column); }

std::vector<BulkExportRow> readRows(Session& session, const QString& sql, const Binds& binds, const QDate& execDate)
{
    std::vector<BulkExportRow> rows;
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        rows.push_back({x.text(0), x.text(1), x.text(2), x.text(3), x.text(4), x.num(5), execDate, x.text(6)});
    }
    return rows;
}

// The giving account of an NSDL file: the first beneficiary account of SUBCLIENT with that
// client id; refused when there is none or its ids are empty.
depository::NsdlAccount givingAccount(Session& session, const QString& clientId)
{
    const auto row = session.db().first(QStringLiteral("SELECT DPCODE, DPACNO FROM %1 WHERE ACCOUNT_TYPE LIKE 'Ben%' AND DPACNO = :AC"
                                                       " ORDER BY CLIENTCD, DPCODE LIMIT 1")
                                            .arg(session.table(QStringLiteral("SUBCLIENT"))),
                                        {{QStringLiteral("AC"), clientId}});
    if (!row || row->text(0).isEmpty() || row->text(1).isEmpty())
        throw kit::Refusal(QStringLiteral("No beneficiary account of SUBCLIENT has the client id %1: the NSDL file needs the giving"
                                           " DP id and client id. Nothing was exported.")
                                .arg(clientId));
    return {row->text(0), row->text(1)};
}

QList<qint64> earlierExports(Session& session, const BulkExportChoice& c)
{
    ensureTable(session, kTransferExportLog);
    QList<qint64> batches;
    Result r = session.db().query(QStringLiteral("SELECT BATCHNO FROM %1 WHERE HOLD_DATE = :HD AND SOURCE_ACNO = :AC AND BATCH_TYPE = :BT"
                                                 " ORDER BY BATCHNO")
                                      .arg(session.table(QString::fromLatin1(kTransferExportLog.name))),
                                  {{QStringLiteral("HD"), c.holdingDate}, {QStringLiteral("AC"), c.sourceAcNo},
                                   {QStringLiteral("BT"), c.batchType}});
    while (r.next()) batches << r.row().i64(0);
    return batches;
}

}  // namespace

QStringList bulkExportTypes() { return {QStringLiteral("BTOB")}; }

const QStringList& bulkExportReasons()
{
    static const QStringList reasons = [] {
        QStringList list{QString(),
                         QStringLiteral("1-Gift"),
                         QStringLiteral("2-For Transaction Sale/Purchase"),
                         QStringLiteral("3-For On Market Sale/Purchase"),
                         QStringLiteral("4-Xfer of account from DP to another DP."),
                         QStringLiteral("5-Xfer between 2 A/c of same Holder(s)."),
                         QStringLiteral("6-Others."),
                         QStringLiteral("7- Transfer Between Family Members"),
                         QStringLiteral("8-Consideration"),
                         QStringLiteral("10-IMPLMNTN OF GOVT/REGLTRY DIRECTN/ORDERS"),
                         QStringLiteral("11-ERRONEOUS TRANSFER PERTNG TO CLIENT SEC"),
                         QStringLiteral("12-MEETING LEGITIMATE DUES OF STOCK BROKER"),
                         QStringLiteral("13-FOR  OPEN OFFER / BUY-BACK"),
                         QStringLiteral("14-FOR MARGIN PURPOSE"),
                         QStringLiteral("---------------03aug2019-------")};
        return list + transferReasons();  // today's list, as the transfer screen offers it
    }();
    return reasons;
}

std::vector<BulkExportRow> selectNsdlTransfers(Session& session, const BulkExportChoice& c)
{
    QString where = QStringLiteral(" AND ") + startsIn(QStringLiteral("A.CLIENTDP"));
    if (c.batchType == QLatin1String("NTOC")) where += QStringLiteral(" AND P.DPCODE IS NOT NULL AND ") + notIn(QStringLiteral("P.DPCODE"));
    return readRows(session,
                    QStringLiteral("SELECT NULL, NULL, A.CLIENTDP, A.ACNO, A.ISINCODE, A.DEBIT, A.DPCODE FROM %1 A JOIN %2 P"
                                   " ON P.PAR_CODE = A.CLIENTTO WHERE A.DEBIT > 0 AND A.SCROLLNO = 'OFF-B' AND A.TRXTYPE = 'B'"
                                   " AND A.DDATE = :HD AND A.DPCODE = :SRC%3 ORDER BY A.CONTROLNO, A.CLIENTTO, A.ISINCODE")
                        .arg(session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("PARTYMST")), where),
                    {{QStringLiteral("HD"), c.holdingDate}, {QStringLiteral("SRC"), c.sourceAcNo}}, c.nsdlExecDate);
}

std::vector<BulkExportRow> selectCdslTransfers(Session& session, const BulkExportChoice& c)
{
    const QString ledger = session.table(QStringLiteral("DEMATLGR"));
    const QString parties = session.table(QStringLiteral("PARTYMST"));
    const QString given = QStringLiteral("A.CREDIT > 0 AND A.DDATE = :HD AND A.ACNO = :SRC");
    const QString target = c.batchType == QLatin1String("CTON") ? startsIn(QStringLiteral("P.DPCODE")) : notIn(QStringLiteral("P.DPCODE"));
    // One party per receiving client id (the smallest code), so no instruction is doubled.
    return readRows(session,
                    QStringLiteral("SELECT A.CLIENTDP, A.ACNO, P.DPCODE, A.DPCODE, A.ISINCODE, A.CREDIT, NULL FROM %1 A"
                                   " JOIN (SELECT DPACCOUNTNO, MIN(PAR_CODE) AS PAR_CODE FROM %2 WHERE DPACCOUNTNO IN"
                                   " (SELECT A.DPCODE FROM %1 A WHERE %3) GROUP BY DPACCOUNTNO) Q ON Q.DPACCOUNTNO = A.DPCODE"
                                   " JOIN %2 P ON P.PAR_CODE = Q.PAR_CODE WHERE %3 AND A.CLIENTDP IS NOT NULL"
                                   " AND SUBSTR(A.CLIENTDP, 1, 2) <> 'IN' AND %4 ORDER BY A.CONTROLNO, A.CLIENTTO, A.ISINCODE")
                        .arg(ledger, parties, given, target),
                    {{QStringLiteral("HD"), c.holdingDate}, {QStringLiteral("SRC"), c.sourceAcNo}}, c.cdslExecDate);
}

BulkExportResult exportBulkTransfers(Session& session, const BulkExportChoice& c)
{
    if (c.slipText.trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Slip No is Required."));
    if (c.reason.isEmpty()) throw kit::Refusal(QStringLiteral("Reason is Blank.."));
    const bool nsdl = depository::isNsdlBatch(c.batchType);
    if (!nsdl && !depository::isCdslBatch(c.batchType)) return {};
    if (!nsdl && c.cdslUser.size() > 6)
        throw kit::Refusal(QStringLiteral("The CDSL USERID \"%1\" is longer than 6 characters.").arg(c.cdslUser));
    BulkExportResult result;
    movement::refusingFileErrors([&] {
        depository::TransferFileOptions o = movement::transferFileOptions(session, nsdl, c);
        const QList<qint64> earlier = earlierExports(session, c);
        if (!earlier.isEmpty() && c.exportAgain && !c.exportAgain(earlier)) {
            result.declined = true;
            return;
        }
        o.detailTail = true;
        o.reason = depository::cdslReasonCode(c.reason);
        o.poaType4 = depository::CdslOptions::Poa::Empty;
        o.poaType5 = depository::CdslOptions::Poa::Absent;
        Db& db = session.db();
        movement::writeBatchFile(session, result, [&](qint64 number) {
            const std::vector<BulkExportRow> rows = nsdl ? selectNsdlTransfers(session, c) : selectCdslTransfers(session, c);
            if (rows.empty()) return QString();
            result.rows = int(rows.size());
            if (nsdl) o.givingAccount = givingAccount(session, rows.front().counterAccount);
            std::vector<depository::TransferFileRow> fileRows;
            fileRows.reserve(rows.size());
            for (const BulkExportRow& r : rows) {
                if (nsdl) fileRows.push_back({o.givingAccount->dpId, o.givingAccount->clientId, r.tarDp, r.tarClient, r.isin, r.qty,
                                              r.execDate, {}});
                else fileRows.push_back({r.srcDp, r.srcClient, r.tarDp, r.tarClient, r.isin, r.qty, r.execDate, {}});
            }
            const QString path = depository::writeTransferFile(session, number, fileRows, o);
            db.exec(QStringLiteral("INSERT INTO %1 (HOLD_DATE, SOURCE_ACNO, BATCH_TYPE, BATCHNO, FILE_NAME, USERID, EXPORT_DATE,"
                                   " EXPORT_TIME) VALUES (:HD, :AC, :BT, :N, :F, :U, :D, :T)")
                        .arg(session.table(QString::fromLatin1(kTransferExportLog.name))),
                    {{QStringLiteral("HD"), c.holdingDate},
                     {QStringLiteral("AC"), c.sourceAcNo},
                     {QStringLiteral("BT"), c.batchType},
                     {QStringLiteral("N"), number},
                     {QStringLiteral("F"), path.section(QLatin1Char('/'), -1)},
                     {QStringLiteral("U"), session.gUserId.toUpper()},
                     {QStringLiteral("D"), session.today()},
                     {QStringLiteral("T"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))}});
            return path;
        });
    });
    return result;
}

}  // namespace tamvex::transfers
