#include "securities/depository/NsdlInstructionFile.h"

#include "platform/io/SafeFileName.h"
#include "securities/depository/DepositoryRecord.h"

namespace tamvex::depository {

namespace {

const QString kHeader = QStringLiteral("Header");
const QString kTrailer = QStringLiteral("Trailer");
const QLatin1String kOtherDepository("IN000026");

}  // namespace

int nsdlBatchWidth(NsdlForm form) { return form == NsdlForm::SpeedE ? 7 : 8; }

QString nsdlTypeCode(NsdlType type)
{
    switch (type) {
    case NsdlType::T904A: return QStringLiteral("904A");
    case NsdlType::T925A: return QStringLiteral("925A");
    case NsdlType::T912A: return QStringLiteral("912A");
    }
    return {};
}

QString nsdlPlainHeader(qint64 batchNo, const QString& dpId, int count, const QDate& date)
{
    return FixedRecord(kHeader)
        .zeros("batch number", batchNo, 8)
        .text(QStringLiteral("01000000"))
        .exact("DP id", dpId, 8)
        .text(QStringLiteral("01"))
        .zeros("number of records", count, 6)
        .date("date", date, QStringLiteral("yyyyMMdd"))
        .blanks(10)
        .str();
}

QString nsdlPlainTrailer(qint64 batchNo, NsdlType type, qint64 totalThousandths, bool zerosAt53)
{
    const int slot = type == NsdlType::T925A ? 11 : 1;
    FixedRecord r(kTrailer);
    r.zeros("batch number", batchNo, 8).text(QStringLiteral("99")).zeroRun(42);
    if (zerosAt53)
        r.zeroRun(15);
    else
        r.blanks(15);
    for (int s = 1; s <= 21; ++s) {
        if (s == slot)
            r.quantity("total quantity", totalThousandths, 15);
        else
            r.zeroRun(18);
    }
    return r.blanks(30).quantity("total quantity", totalThousandths, 15).str();
}

QStringList nsdlTransferLines(const std::vector<NsdlTransfer>& rows, const NsdlTransferOptions& o)
{
    QStringList lines;
    if (rows.empty())
        return lines;
    const bool speedE = o.form == NsdlForm::SpeedE;
    const int width = nsdlBatchWidth(o.form);
    const NsdlType type = o.interDepository ? NsdlType::T925A : NsdlType::T904A;
    const int count = int(rows.size());
    const NsdlTransfer& first = rows.front();
    const QString headerDp = o.givingAccount ? o.givingAccount->dpId : first.sourceDp;
    const QString headerClient = o.givingAccount ? o.givingAccount->clientId : first.sourceClient;

    if (speedE) {
        lines << QStringLiteral("{}");
        lines << FixedRecord(kHeader)
                     .zeros("batch number", o.batchNo, width)
                     .text(QStringLiteral("11"))
                     .blanks(6)
                     .exact("giving DP id", headerDp, 8)
                     .exact("giving client id", headerClient, 8)
                     .zeros("number of records", count, 5)
                     .date("date", o.now.date(), QStringLiteral("yyyyMMdd"))
                     .text(o.now.time().toString(QStringLiteral("HHmm")))
                     .blanks(2)
                     .str();
    } else {
        lines << nsdlPlainHeader(o.batchNo, headerDp, count, o.now.date());
    }

    qint64 total = 0;
    int line = 0;
    for (const NsdlTransfer& t : rows) {
        ++line;
        const QString where = rowName(line);
        const qint64 qty = thousandths(t.quantity, where, QStringLiteral("quantity"));
        total += qty;
        FixedRecord r(where);
        if (speedE) {
            r.zeros("batch number", o.batchNo, width)
                .text(QStringLiteral("12"))
                .zeros("line number", line, 5)
                .text(nsdlTypeCode(type))
                .blanks(7)
                .exact("ISIN", t.isin, 12)
                .quantity("quantity", qty, 12)
                .blanks(9)
                .date("execution date", t.execDate, QStringLiteral("yyyyMMdd"))
                .exact("receiving DP id", t.targetDp, 8)
                .exact("receiving client id", t.targetClient, 8)
                .text(o.interDepository ? QString(kOtherDepository) : QString(8, QLatin1Char(' ')))
                .left("slip number", QString::number(o.slipNo), 35)
                .text(QStringLiteral("03"))
                .blanks(43);
        } else {
            r.zeros("batch number", o.batchNo, width)
                .text(QStringLiteral("02"))
                .zeros("line number", line, 6)
                .text(nsdlTypeCode(type) + QStringLiteral("  "))
                .zeros("slip number", o.slipNo, 10)
                .text(QStringLiteral("Y1"))
                .exact("giving client id", o.givingAccount ? o.givingAccount->clientId : t.sourceClient, 8)
                .exact("ISIN", t.isin, 12)
                .quantity("quantity", qty, 15);
            if (t.poaId.isEmpty())
                r.text(QStringLiteral("1")).blanks(8);
            else
                r.text(QStringLiteral("2")).exact("POA id", t.poaId, 8);
            r.zeroRun(10)
                .zeros("number of records", count, 6)
                .blanks(1)
                .date("execution date", t.execDate, QStringLiteral("yyyyMMdd"))
                .blanks(4)
                .text(QStringLiteral("02"))
                .exact("receiving DP id", t.targetDp, 8)
                .exact("receiving client id", t.targetClient, 8)
                .text(o.interDepository ? QStringLiteral("  ") + kOtherDepository : QString(10, QLatin1Char(' ')))
                .blanks(17)
                .left("slip number", QString::number(o.slipNo), 35)
                .blanks(100)
                .text(QStringLiteral("MARGIN TO STOCK BROKER"))
                .blanks(13)
                .text(QStringLiteral("1"))
                .blanks(24);
            if (o.detailTail)
                r.blanks(400);
        }
        lines << r.str();
    }

    if (speedE) {
        const int slot = o.interDepository ? 3 : 2;
        FixedRecord r(kTrailer);
        r.zeros("batch number", o.batchNo, width).text(QStringLiteral("19")).blanks(6);
        for (int s = 1; s <= 8; ++s) {
            if (s == slot)
                r.quantity("total quantity", total, 12);
            else
                r.zeroRun(15);
        }
        lines << r.quantity("total quantity", total, 12).str();
        lines << QStringLiteral("{}");
    } else {
        lines << nsdlPlainTrailer(o.batchNo, type, total, false);
    }
    return lines;
}

QString nsdlTransferFileName(const QString& batchType, const QString& exportType, qint64 batchNo, NsdlForm form,
                             const QString& slipText)
{
    QString name = batchType + QLatin1Char('_') + exportType + QLatin1Char('_') +
                   QString::number(batchNo).rightJustified(nsdlBatchWidth(form), QLatin1Char('0'));
    QString slip;
    for (const QChar c : slipText)
        if (c.unicode() >= 0x20 && !QStringLiteral("<>:\"/\\|?*").contains(c))
            slip += c;
    if (!slipText.isEmpty())
        name += QLatin1Char('_') + slip;
    return safeFileName(name + QStringLiteral(".txt"));
}

}  // namespace tamvex::depository
