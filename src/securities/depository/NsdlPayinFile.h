// The NSDL pay-in files of a settlement: "904A" deliveries to the clearing member's pool
// account (older or newer record content) and "912A" early pay-in instructions, in the
// plain form of the NSDL instruction file (its "01" header and "99" trailer).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tamvex::depository {

// One instruction: one pay-in row, or one group of them ("Consolidate ISIN").
struct NsdlPayinInstruction {
    QString clientId;          // the beneficiary account's client id (PARTYMST.DPACCOUNTNO)
    QString dpId;              // its DP id (PARTYMST.DPCODE)
    QString isin;
    double quantity = 0;       // written as its absolute value
    QString exchangeSettNo;    // SETTFILE.NSESETTNO, 7 characters
    QString businessPartnerId; // STNMAST.CMBPID of the settlement's station, 8 characters
    QString refNo;             // BENPAYIN.REFNO; may be empty
    QString stationDpCode;     // STNMAST.DPCODE of the station ("912A" only)
};

enum class NsdlPayinContent {
    Older904A,
    Newer904A,  // "new format export"
    Early912A,
};

struct NsdlPayinOptions {
    NsdlPayinContent content = NsdlPayinContent::Older904A;
    bool consolidated = false;  // "Consolidate ISIN"
    QString settlementNo;       // its first two characters give the settlement type code
    qint64 batchNo = 0;         // BATCHNO's stored value
    QString headerDpId;         // STNMAST.DPID of station "N"
    QDate execDate;             // in the header and every detail
    QString refText;            // the "Ref No." text ("PAYIN")
};

// The settlement type code of a settlement for a content, "" when its table has none.
QString nsdlSettlementTypeCode(const QString& settlementNo, NsdlPayinContent content, bool consolidated);

// The file's lines in the instructions' order, without line ends; none for no
// instructions. Throws DepositoryFileError naming the row and field of a value that does
// not fit, and for a settlement without a type code.
QStringList nsdlPayinLines(const std::vector<NsdlPayinInstruction>& rows, const NsdlPayinOptions& options);
// The same lines handed to `line` one by one as they are made.
void nsdlPayinLines(const std::vector<NsdlPayinInstruction>& rows, const NsdlPayinOptions& options,
                    const std::function<void(const QString&)>& line);

}  // namespace tamvex::depository
