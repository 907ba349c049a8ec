#include "movement/batch_creation/InstructionExport.h"

#include <QDateTime>
#include <QTime>

#include "core/screen/Refusal.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/holding_block/HoldingBlock.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "securities/depository/DepositoryRecord.h"

namespace tamvex::movement {

namespace {

bool btoc(const TransferChoice& c) { return c.exportType == QLatin1String("BTOC"); }

// The depository filter of a batch type on the source and target DP ids.
QString batchFilter(const QString& batchType, const QString& src, const QString& tar)
{
    const auto in = [](const QString& dp, bool nsdl) {
        return nsdl ? QStringLiteral("SUBSTR(%1, 1, 2) = 'IN'").arg(dp)
                    : QStringLiteral("(%1 IS NULL OR SUBSTR(%1, 1, 2) <> 'IN')").arg(dp);
    };
    if (batchType.size() != 4 || !batchTypes().contains(batchType)) return {};
    return QStringLiteral(" AND %1 AND %2")
        .arg(in(src, batchType.startsWith(QLatin1Char('N'))), in(tar, batchType.endsWith(QLatin1Char('N'))));
}

}  // namespace

QStringList exportTypes() { return {QStringLiteral("POA"), QStringLiteral("BTOB"), QStringLiteral("BTOC")}; }
QStringList batchTypes()
{
    return {QStringLiteral("CTOC"), QStringLiteral("CTON"), QStringLiteral("NTON"), QStringLiteral("NTOC")};
}

std::vector<TransferRow> selectTransfers(Session& session, const TransferChoice& c)
{
    ensureMovementTable(session);
    Binds binds{{QStringLiteral("HD"), c.holdingDate}};
    QString columns, where;
    if (btoc(c)) {
        columns = QStringLiteral("B.DPCODE, B.DPACCOUNTNO, A.CLIENTDP, A.ACNO, A.ISINCODE, A.CREDIT");
        where = QStringLiteral(" AND A.CREDIT > 0 AND A.BATCHNO IS NULL AND A.DPCODE = :SRC AND A.POAID IS NULL"
                               " AND A.SCROLLNO = 'BTOC'") +
                batchFilter(c.batchType, QStringLiteral("B.DPCODE"), QStringLiteral("A.CLIENTDP"));
        binds.push_back({QStringLiteral("SRC"), c.sourceDpAccount});
    } else {
        columns = QStringLiteral("A.CLIENTDP, A.ACNO, B.DPCODE, B.DPACCOUNTNO, A.ISINCODE, A.DEBIT");
        where = QStringLiteral(" AND A.DEBIT > 0");
        if (c.exportType == QLatin1String("POA")) {
            where += QStringLiteral(" AND A.POAID = :POA");
            binds.push_back({QStringLiteral("POA"), c.poaId});
        } else {
            where += QStringLiteral(" AND A.ACNO = :SRC AND A.POAID IS NULL");
            binds.push_back({QStringLiteral("SRC"), c.sourceDpAccount});
        }
        where += batchFilter(c.batchType, QStringLiteral("A.CLIENTDP"), QStringLiteral("B.DPCODE"));
    }
    Result r = session.db().query(QStringLiteral("SELECT %1, A.POAID, A.SCROLLDATE, A.CONTROLNO FROM %2 A JOIN %3 B"
                                                 " ON A.CLIENTCD = B.PAR_CODE WHERE A.DDATE = :HD%4 ORDER BY A.CONTROLNO")
                                      .arg(columns, session.table(QStringLiteral("DEMATLGR_POA")),
                                           session.table(QStringLiteral("PARTYMST")), where),
                                  binds);
    std::vector<TransferRow> rows;
    while (r.next()) {
        const Row& x = r.row();
        rows.push_back({x.text(0), x.text(1), x.text(2), x.text(3), x.text(4), x.num(5), x.text(6), x.date(7), c.execDate,
                        x.i64(8)});
    }
    return rows;
}

QStringList poaIds(Session& session, const QDate& holdingDate)
{
    ensureMovementTable(session);
    QStringList ids;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT POAID FROM %1 WHERE DDATE = :HD AND POAID IS NOT NULL ORDER BY POAID")
                                      .arg(session.table(QStringLiteral("DEMATLGR_POA"))),
                                  {{QStringLiteral("HD"), holdingDate}});
    while (r.next()) ids << r.row().text(0);
    return ids;
}

DuplicateCheck checkDuplicateTransfers(Session& session)
{
    ensureMovementTable(session);
    DuplicateCheck check;
    Result r = session.db().query(QStringLiteral("SELECT DDATE, CLIENTTO, SCRIPCD FROM %1 WHERE SCROLLNO = 'BTOC' AND BATCHNO IS NULL"
                                                 " GROUP BY DDATE, CLIENTTO, SCRIPCD HAVING COUNT(*) > 1"
                                                 " ORDER BY DDATE DESC, CLIENTTO, SCRIPCD")
                                      .arg(session.table(QStringLiteral("DEMATLGR_POA"))));
    while (r.next())
        check.lines << QStringList{r.row().date(0).toString(QStringLiteral("dd-MM-yyyy")), r.row().text(1), r.row().text(2)}.join(
            QLatin1Char('\t'));
    check.path = safeFilePath(session.programFolder(), QString::fromLatin1(kDuplicateList));
    TextFile file(check.path);
    file.writeLines(check.lines);
    file.commit();
    return check;
}

ExportResult exportTransfers(Session& session, const ExportChoice& c)
{
    const bool nsdl = depository::isNsdlBatch(c.batchType);
    if (!nsdl && !depository::isCdslBatch(c.batchType)) return {};
    ensureMovementTable(session);
    Db& db = session.db();
    ExportResult result;
    refusingFileErrors([&] {
        const depository::TransferFileOptions o = transferFileOptions(session, nsdl, c);
        writeBatchFile(session, result, [&](qint64 number) {
            const std::vector<TransferRow> rows = selectTransfers(session, c);
            if (rows.empty()) return QString();
            result.rows = int(rows.size());
            std::vector<depository::TransferFileRow> fileRows;
            for (const TransferRow& r : rows)
                fileRows.push_back({r.srcDp, r.srcClient, r.tarDp, r.tarClient, r.isin, r.qty, r.execDate, r.poaId});
            const QString path = depository::writeTransferFile(session, number, fileRows, o);
            if (btoc(c)) {
                // The exported moves are not selected again.
                const QString marked = QStringLiteral("MV_EXPORTED");
                ddl::dropTempTable(db, marked);
                ddl::createTempTable(db, marked, QStringLiteral("CONTROLNO NUMBER(15)"));
                auto ids = db.bulkInsert(marked, {"CONTROLNO"});
                for (const TransferRow& r : rows) ids->add({r.controlNo});
                ids->finish();
                db.exec(QStringLiteral("UPDATE %1 SET BATCHNO = :B WHERE CONTROLNO IN (SELECT CONTROLNO FROM %2)")
                            .arg(session.table(QStringLiteral("DEMATLGR_POA")), marked),
                        {{QStringLiteral("B"), QString::number(number)}});
                ddl::dropTempTable(db, marked);
            }
            return path;
        });
    });
    return result;
}

depository::TransferFileOptions transferFileOptions(Session& session, bool nsdl, const FileChoice& c)
{
    depository::TransferFileOptions o;
    if (!nsdl) o.operators = depository::cdslOperators(session);
    o.batchType = c.batchType;
    o.exportType = c.exportType;
    o.slipText = c.slipText;
    o.speedE = c.speedE;
    o.easiest = c.easiest;
    o.now = c.now.isValid() ? c.now : QDateTime(session.today(), QTime::currentTime());
    o.cdslUser = c.cdslUser;
    return o;
}

void refusingFileErrors(const std::function<void()>& run)
{
    try {
        run();
    } catch (const depository::DepositoryFileError& e) {
        throw kit::Refusal(e.text());
    }
}

batch_counters::NumberedFile writeBatchFile(Session& session, const batch_counters::PlacedWriter& write)
{
    return batch_counters::exportWithNumber(session.db(), session.USER, batch_counters::Counter::Batch, write);
}

}  // namespace tamvex::movement
