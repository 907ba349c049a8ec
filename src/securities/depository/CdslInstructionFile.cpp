#include "securities/depository/CdslInstructionFile.h"

#include "platform/io/SafeFileName.h"
#include "securities/depository/DepositoryRecord.h"

namespace tamvex::depository {

namespace {

class TaggedRecord {
public:
    explicit TaggedRecord(QString where) : where_(std::move(where)) {}
    TaggedRecord& add(const QString& tag, const QString& value)
    {
        checkValue(where_, tag, value);
        for (const QChar c : value)
            if (c == QLatin1Char('<') || c == QLatin1Char('>'))
                refuse(where_, tag, QStringLiteral("\"%1\" holds a tag character").arg(value));
        text_ += QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QLatin1Char('>');
        return *this;
    }
    const QString& str() const { return text_; }

private:
    QString where_;
    QString text_;
};

QString batchText(qint64 batchNo, int width)
{
    if (batchNo < 0)
        refuse(QStringLiteral("Header"), QStringLiteral("batch number"), QString::number(batchNo) + QStringLiteral(" is negative"));
    return QString::number(batchNo).rightJustified(width, QLatin1Char('0'));
}

}  // namespace

QStringList cdslInstructionLines(const std::vector<CdslInstruction>& rows, const CdslOptions& o)
{
    QStringList lines;
    if (rows.empty())
        return lines;
    if (o.recordType != 4 && o.recordType != 5)
        refuse(rowName(0), QStringLiteral("Tp"), QStringLiteral("record type %1 is not 4 or 5").arg(o.recordType));
    const QString header = QStringLiteral("Header");
    const QString headerDp = o.headerDp.isEmpty() ? rows.front().sourceDp.right(6) : o.headerDp;
    FixedRecord h(header);
    h.exact("DP id", headerDp, 6)
        .left("user id", o.userId, 6)
        .zeros("number of records", qint64(rows.size()), 6)
        .text(batchText(o.batchNo, o.batchWidth))
        .date("date", o.date, QStringLiteral("ddMMyyyy"));
    lines << h.str();

    const QString serialTag = o.lowerCaseSerialTag ? QStringLiteral("usn") : QStringLiteral("Usn");
    const bool type4 = o.recordType == 4;
    const QString ref = QStringLiteral("Ref");
    int line = 0;
    for (const CdslInstruction& i : rows) {
        ++line;
        const QString where = rowName(line);
        QString reference, dis;
        if (o.slipNo) {
            if (*o.slipNo < 0 || *o.slipNo > 999999999999LL)
                refuse(where, QStringLiteral("Dis"), QStringLiteral("slip number %1 does not fit 12 digits").arg(*o.slipNo));
            reference = QStringLiteral("0/%1/%2").arg(*o.slipNo).arg(line);
            dis = QString::number(*o.slipNo).rightJustified(12, QLatin1Char('0'));
        }
        const QString poa = o.poa == CdslOptions::Poa::FromRow ? i.poaId : QString();
        TaggedRecord r(where);
        r.add(QStringLiteral("Tp"), QString::number(o.recordType))
            .add(serialTag, QString::number(i.usn))
            .add(QStringLiteral("Dt"), dateText(where, QStringLiteral("Dt"), i.execDate, QStringLiteral("ddMMyyyy")))
            .add(QStringLiteral("Bnfcry"), i.sourceDp + i.sourceClient);
        if (!type4)
            r.add(QStringLiteral("CtrPty"), i.targetDp + i.targetClient);
        r.add(QStringLiteral("ISIN"), i.isin)
            .add(QStringLiteral("Qty"), quantityText(i.quantity, o.quantityThreeDecimals, where, QStringLiteral("Qty")))
            .add(QStringLiteral("Flg"), QStringLiteral("S"))
            .add(QStringLiteral("Trf"), QStringLiteral("X"));
        if (type4) {
            r.add(QStringLiteral("Clnt"), i.targetClient)
                .add(QStringLiteral("Brkr"), i.targetDp)
                .add(QStringLiteral("Sttlm"), i.settlement)
                .add(ref, reference)
                .add(QStringLiteral("CntrSttlm"), i.settlement)
                .add(QStringLiteral("Rsn"), o.reason);
        } else {
            r.add(QStringLiteral("Rsn"), o.reason)
                .add(ref, reference)
                .add(QStringLiteral("Sttlm"), i.settlement)
                .add(QStringLiteral("CntrSttlm"), i.settlement);
        }
        r.add(QStringLiteral("Txnelflg"), QStringLiteral("N"));
        if (o.poa != CdslOptions::Poa::Absent)
            r.add(QStringLiteral("Poa"), poa);
        r.add(QStringLiteral("Dis"), dis)
            .add(QStringLiteral("Mkropid"), o.makerId)
            .add(QStringLiteral("Ckropid"), o.checkerId)
            .add(QStringLiteral("Vfropid"), QString());
        if (o.amountAndRemark)
            r.add(QStringLiteral("Conamt"), QString()).add(QStringLiteral("Remk"), QString());
        lines << r.str();
    }
    return lines;
}

QString cdslReasonCode(const QString& reasonText)
{
    QString code = reasonText.left(2);
    code.remove(QLatin1Char('-'));
    return code;
}

QString cdslFileName(const QString& account, const QDate& date, qint64 batchNo, int batchWidth)
{
    return safeFileName(QStringLiteral("18") + account + QLatin1Char('.') + date.toString(QStringLiteral("ddMMyyyy")) +
                        QLatin1Char('.') + QString::number(batchNo).rightJustified(batchWidth, QLatin1Char('0')));
}

}  // namespace tamvex::depository
