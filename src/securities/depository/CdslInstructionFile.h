// The CDSL upload file of delivery instructions: a header line, then one tagged record
// per instruction ("<Tp>5</Tp><Usn>..."), each line ended by LF alone. The transfer
// exports (stock movement and bulk transfer screens) and the on-market pay-in upload
// write it, with the options below.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamvex::depository {

struct CdslInstruction {
    qint64 usn = 0;        // the record's serial number, drawn by the caller (one per record)
    QDate execDate;
    QString sourceDp;      // Bnfcry = sourceDp followed by sourceClient
    QString sourceClient;
    QString targetDp;      // CtrPty = targetDp followed by targetClient (type 5);
    QString targetClient;  // Clnt = targetClient, Brkr = targetDp (type 4)
    QString isin;
    double quantity = 0;
    QString poaId;         // Poa, when the element is taken from the row
    QString settlement;    // Sttlm and CntrSttlm; empty for transfers
};

struct CdslOptions {
    enum class Poa {
        FromRow,  // <Poa>id</Poa>, "<Poa></Poa>" for none
        Empty,    // always "<Poa></Poa>"
        Absent,   // no Poa element
    };
    int recordType = 5;  // 5: within CDSL; 4: to an NSDL account
    QString reason = QStringLiteral("14");  // Rsn (cdslReasonCode() of a reason box)
    Poa poa = Poa::FromRow;
    bool lowerCaseSerialTag = false;  // "usn" instead of "Usn"
    bool quantityThreeDecimals = true;  // "150.500"; false: as stored ("150.5")
    bool amountAndRemark = true;        // the closing Conamt and Remk elements
    // Ref "0/S/n" and Dis S in 12 digits from the slip number; none: both empty.
    std::optional<qint64> slipNo;
    QString makerId;    // Mkropid
    QString checkerId;  // Ckropid
    // Header.
    QString headerDp;   // 6 characters; empty: the last 6 of the first row's source DP id
    QString userId;     // up to 6 characters, blank-filled
    qint64 batchNo = 0;
    int batchWidth = 3;  // zero-filled to at least this many digits (3, or 5 for on-market)
    QDate date;          // the header's date
};

// The file's lines, without line ends; none for no rows. Values are written as they
// stand; one that would break the record (a tag character or a line end) or the header
// (too long) throws DepositoryFileError naming the row and element.
QStringList cdslInstructionLines(const std::vector<CdslInstruction>& rows, const CdslOptions& options);

// The reason code of a reason box's text: its first two characters without "-"
// ("14-Margin to stock broker/ PCM " -> "14", "7- Transfer..." -> "7", "Gift" -> "Gi").
QString cdslReasonCode(const QString& reasonText);

// "18" + account + "." + ddMMyyyy + "." + batch number zero-filled to `batchWidth`, made a
// safe file name. The account is the last 6 characters of the DP id, or (Easiest) the DP id
// and client id, or the pool id of the on-market upload.
QString cdslFileName(const QString& account, const QDate& date, qint64 batchNo, int batchWidth);

}  // namespace tamvex::depository
