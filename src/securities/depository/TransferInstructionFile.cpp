#include "securities/depository/TransferInstructionFile.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Sequences.h"
#include "platform/io/SafeFileName.h"
#include "securities/depository/DepositoryFile.h"
#include "securities/depository/DepositoryRecord.h"

namespace tamvex::depository {

bool isNsdlBatch(const QString& batchType) { return batchType == QLatin1String("NTON") || batchType == QLatin1String("NTOC"); }
bool isCdslBatch(const QString& batchType) { return batchType == QLatin1String("CTOC") || batchType == QLatin1String("CTON"); }

CdslOperators cdslOperators(Session& session)
{
    const auto id = [&session](const char* key, const char* fallback) {
        const QString value = session.settings().value(QString::fromLatin1(key)).trimmed();
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    return {id(kCdslMakerKey, kCdslMakerDefault), id(kCdslCheckerKey, kCdslCheckerDefault)};
}

QString writeTransferFile(Session& session, qint64 number, const std::vector<TransferFileRow>& rows, const TransferFileOptions& c)
{
    if (rows.empty()) return {};
    const qint64 slip = slipNumber(c.slipText);
    QString path;
    if (isNsdlBatch(c.batchType)) {
        NsdlTransferOptions o;
        o.form = c.speedE ? NsdlForm::SpeedE : NsdlForm::Plain;
        o.interDepository = c.batchType == QLatin1String("NTOC");
        o.batchNo = number;
        o.slipNo = slip;
        o.now = c.now;
        o.givingAccount = c.givingAccount;
        o.detailTail = c.detailTail;
        std::vector<NsdlTransfer> transfers;
        transfers.reserve(rows.size());
        for (const TransferFileRow& r : rows)
            transfers.push_back({r.srcDp, r.srcClient, r.tarDp, r.tarClient, r.isin, r.qty, r.execDate, r.poaId});
        path = safeFilePath(session.programFolder(), nsdlTransferFileName(c.batchType, c.exportType, number, o.form, c.slipText));
        writeDepositoryFile(path, nsdlTransferLines(transfers, o), Depository::Nsdl);
        return path;
    }
    CdslOptions o;
    o.recordType = c.batchType == QLatin1String("CTON") ? 4 : 5;
    o.reason = c.reason;
    o.poa = o.recordType == 4 ? c.poaType4 : c.poaType5;
    o.slipNo = slip;
    o.makerId = c.operators.maker;
    o.checkerId = c.operators.checker;
    o.userId = c.cdslUser;
    o.batchNo = number;
    o.date = session.today();
    const std::vector<qint64> usns = sequences::nextvals(session.db(), session.USER, QStringLiteral("DPTRXN"), qint64(rows.size()));
    std::vector<CdslInstruction> records;
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TransferFileRow& r = rows[i];
        records.push_back({usns[i], r.execDate, r.srcDp, r.srcClient, r.tarDp, r.tarClient, r.isin, r.qty, r.poaId, {}});
    }
    const QString account = c.easiest ? rows.front().srcDp + rows.front().srcClient : rows.front().srcDp.right(6);
    path = safeFilePath(session.programFolder(), cdslFileName(account, session.today(), number, o.batchWidth));
    writeDepositoryFile(path, cdslInstructionLines(records, o), Depository::Cdsl);
    return path;
}

}  // namespace tamvex::depository
