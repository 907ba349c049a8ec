#include "payin/easiest/EasiestUpload.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "core/rules/BatchCounters.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "payin/payin_files/PayinFiles.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"
#include "platform/io/OutsideProgram.h"
#include "platform/io/SafeFileName.h"
#include "securities/depository/CdslInstructionFile.h"
#include "securities/depository/DepositoryFile.h"
#include "securities/depository/DepositoryRecord.h"
#include "securities/depository/TransferReasons.h"

namespace tamvex::payin_easiest {

namespace {

constexpr int kBatchWidth = 5;

// Oracle's LPAD with blanks: filled on the left, or cut to its first `width` characters.
QString lpad(const QString& text, int width)
{
    return text.size() >= width ? text.left(width) : text.rightJustified(width, QLatin1Char(' '));
}

QString poolIdOf(Session& session, const QString& settNo, bool needCdslAccount)
{
    const std::optional<Row> row = session.db().first(
        QStringLiteral("SELECT CDSLPOOLID FROM %1 WHERE STN_CODE = :S%2")
            .arg(session.table(QStringLiteral("STNMAST")),
                 needCdslAccount ? QStringLiteral(" AND CDSL_DPAC_NAME IS NOT NULL") : QString()),
        {{QStringLiteral("S"), settNo.left(1)}});
    if (!row)
        throw kit::Refusal(
            QStringLiteral("No exchange station \"%1\"%2 in STNMAST: the settlement %3 has no CDSL pool account.")
                .arg(settNo.left(1), needCdslAccount ? QStringLiteral(" with a CDSL account name") : QString(), settNo));
    return row->text(0);
}

}  // namespace

QString encryptProgram(Session& session)
{
    const QString set = session.settings().value(QString::fromLatin1(kEncryptProgramKey)).trimmed();
    return set.isEmpty() ? QDir(session.programFolder()).filePath(QStringLiteral("Encrypt.exe")) : set;
}

QStringList reasonEntries()
{
    return QStringList{QString(),
                       QStringLiteral("1-Gift"),
                       QStringLiteral("2-For Transaction Sale/Purchase"),
                       QStringLiteral("3-For On Market Sale/Purchase"),
                       QStringLiteral("4-Xfer of account from DP to another DP."),
                       QStringLiteral("5-Xfer between 2 A/c of same Holder(s)."),
                       QStringLiteral("6-Others."),
                       QStringLiteral("7- Transfer Between Family Members"),
                       QStringLiteral("8-Consideration"),
                       QStringLiteral("---------------03aug2019-------")} +
           depository::transferReasons();
}

QString marketTypeCode(const QString& settNo)
{
    static const char* const codes[][2] = {{"NN", "00"}, {"NP", "63"}, {"NQ", "64"}, {"BR", "00"},
                                           {"NA", "01"}, {"BA", "01"}, {"NW", "04"}, {"BO", "00"}};
    const QString type = settNo.left(2);
    for (const auto& c : codes)
        if (type == QLatin1String(c[0])) return QLatin1String(c[1]);
    return {};
}

QString settlementIdentifier(const QString& settNo, const QString& nseSettNo)
{
    QString id;
    if (settNo.startsWith(QLatin1Char('N'))) id = QStringLiteral("1211");
    else if (settNo.startsWith(QLatin1Char('B'))) id = QStringLiteral("1110");
    return id + marketTypeCode(settNo) + nseSettNo;
}

UploadProposal proposeUpload(Session& session, const QString& payinSettNo)
{
    Db& db = session.db();
    batch_counters::ensureBatchTable(db, session.USER);
    const QString poolId = poolIdOf(session, payinSettNo, true);
    UploadProposal p;
    p.poolId = poolId;
    p.date = session.today();
    p.batchNo = batch_counters::peekNumber(db, session.USER, batch_counters::Counter::Batch);
    p.batchText = QString::number(p.batchNo).rightJustified(kBatchWidth, QLatin1Char('0'));
    p.file = QDir(session.programFolder())
                 .filePath(depository::cdslFileName(poolId, p.date, p.batchNo, kBatchWidth));
    return p;
}

EasiestResult exportEasiest(Session& session, const EasiestOptions& o)
{
    using payin_files::BoxRefusal;
    if (o.execDate.trimmed().isEmpty()) throw BoxRefusal(QStringLiteral("Execution Date is Missing!"), QStringLiteral("Text2"));
    const QDate exec = kit::boxDate(o.execDate.trimmed());
    if (!exec.isValid()) throw BoxRefusal(QStringLiteral("Invalid Date"), QStringLiteral("Text2"));
    if (o.file.trimmed().isEmpty()) throw BoxRefusal(QStringLiteral("File Name is Missing!"), QStringLiteral("Text4"));
    const QString sett = o.allocationSettNo;
    if (sett.isEmpty())
        throw kit::Refusal(QStringLiteral("No settlement is chosen on \"Unpaid Selling Qty\": the on-market upload takes its "
                                           "settlement from there. Choose one there first."));
    Db& db = session.db();
    ensureTable(session, kDematAllocation);
    const QString allocation = session.table(QStringLiteral("DEMAT_ALLOCATION"));
    const Binds day{{QStringLiteral("D"), exec}};
    if (!o.commonBatch &&
        !db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D GROUP BY WDATE, CLIENTCD, SCRIPCD, ISINCODE"
                                 " HAVING SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) > 0 LIMIT 1")
                      .arg(allocation),
                  day))
        throw kit::Refusal(QStringLiteral("No Data Found"));

    const QString headerPool = poolIdOf(session, sett, false);
    const QString user = db.scalar(QStringLiteral("SELECT CDSLUSERID FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))))
                             .toString();
    Binds binds = day;
    binds.push_back({QStringLiteral("AS"), sett});
    binds.push_back({QStringLiteral("STN"), sett.left(1)});
    Result r = db.query(
        QStringLiteral("SELECT T.CDSLDPID2, T.CDSLPOOLID, P.DPCODE, P.DPACCOUNTNO, A.ISINCODE, F.NSESETTNO,"
                       " SUM(NVL(A.CREDIT, 0) - NVL(A.DEBIT, 0)) FROM %1 A JOIN %2 P ON P.PAR_CODE = A.CLIENTCD"
                       " JOIN %3 S ON S.SH_CODE = A.SCRIPCD JOIN %4 F ON F.SETTNO = :AS JOIN %5 T ON T.STN_CODE = :STN"
                       " WHERE A.WDATE = :D AND SUBSTR(P.DPCODE, 1, 2) <> 'IN'"
                       " GROUP BY T.CDSLDPID2, T.CDSLPOOLID, T.CMID, P.DPCODE, P.DPACCOUNTNO, A.ISINCODE, F.NSESETTNO"
                       " HAVING SUM(NVL(A.CREDIT, 0) - NVL(A.DEBIT, 0)) > 0 ORDER BY P.DPCODE, P.DPACCOUNTNO, A.ISINCODE")
            .arg(allocation, session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("SETTFILE")), session.table(QStringLiteral("STNMAST"))),
        binds);
    std::vector<depository::CdslInstruction> rows;
    const bool nse = sett.startsWith(QLatin1Char('N')), bse = sett.startsWith(QLatin1Char('B'));
    while (r.next()) {
        const Row& x = r.row();
        depository::CdslInstruction i;
        i.execDate = exec;
        i.sourceDp = lpad(x.text(2), 8) + lpad(x.text(3), 8);
        i.targetDp = nse ? x.text(1) : bse ? x.text(0) : QString();
        i.isin = x.text(4);
        i.quantity = x.num(6);
        i.settlement = settlementIdentifier(sett, x.text(5));
        rows.push_back(i);
    }
    if (rows.empty()) throw kit::Refusal(QStringLiteral("No Data Found"));

    depository::CdslOptions co;
    co.recordType = 5;
    co.reason = depository::cdslReasonCode(o.reason);
    co.poa = depository::CdslOptions::Poa::Absent;
    co.lowerCaseSerialTag = true;
    co.quantityThreeDecimals = false;
    co.amountAndRemark = false;
    co.headerDp = headerPool.mid(2, 6);
    co.userId = user.left(6);
    co.batchWidth = kBatchWidth;
    co.date = session.today();
    EasiestResult out;
    try {
        const batch_counters::NumberedFile file = batch_counters::exportWithNumber(
            db, session.USER, batch_counters::Counter::Batch,
            [&](qint64 number) {
                co.batchNo = number;
                const std::vector<qint64> usns = sequences::nextvals(db, session.USER, QStringLiteral("DPTRXN"), qint64(rows.size()));
                for (std::size_t k = 0; k < rows.size(); ++k) rows[k].usn = usns[k];
                // A proposed name carries the number drawn now; a name the user gave stays.
                QString path = o.file.trimmed();
                if (!o.proposal.file.isEmpty() && path == o.proposal.file)
                    path = QDir(QFileInfo(path).path())
                               .filePath(depository::cdslFileName(o.proposal.poolId, o.proposal.date, number, kBatchWidth));
                depository::writeDepositoryFile(path, depository::cdslInstructionLines(rows, co), depository::Depository::Cdsl);
                return path;
            },
            runLockWait(session, {QStringLiteral("an upload export"), QStringLiteral("the batch number")}));
        out.path = file.path;
        out.batchNo = file.number;
    } catch (const depository::DepositoryFileError& e) {
        throw kit::Refusal(e.text());
    }
    out.records = int(rows.size());
    out.message = QStringLiteral("Export Successfully.");
    if (o.encrypt) {
        out.message += out.path;
        const QString program = encryptProgram(session);
        const ProgramResult run = OutsideProgram(program, {out.path}).setTimeoutMs(kEncryptTimeoutMs).run();
        if (!run.succeeded())
            out.message += QStringLiteral("\nThe file was not encrypted: %1 %2")
                               .arg(program, run.error.isEmpty() ? QStringLiteral("ended with code %1").arg(run.exitCode) : run.error);
    }
    return out;
}

}  // namespace tamvex::payin_easiest
