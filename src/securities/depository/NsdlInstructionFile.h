// The NSDL delivery instruction file of the firm's transfers (bene to client, margin
// stock moves): fixed-width records, plain ("01", "02", "99") or Speed-e ("11", "12",
// "19" between two "{}" lines). The stock movement screen and the bulk transfer screen
// write it; the pay-in files build on the same header and trailer (NsdlPayinFile.h).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamvex::depository {

// One transfer. DP ids, client ids and POA ids are 8 characters and ISINs 12, as stored.
struct NsdlTransfer {
    QString sourceDp;      // SRCDP: the giving account
    QString sourceClient;  // SRCCLIENT
    QString targetDp;      // TARDP: the receiving account
    QString targetClient;  // TARCLIENT
    QString isin;
    double quantity = 0;
    QDate execDate;
    QString poaId;  // empty: none (POA flag "1" and blanks), else flag "2" and the id
};

// The giving account as the firm's beneficiary account gives it (SUBCLIENT's DPCODE and
// DPACNO of the account whose DPACNO is the first row's counter-account).
struct NsdlAccount {
    QString dpId;
    QString clientId;
};

enum class NsdlForm {
    Plain,   // "01"/"02"/"99"; batch number of 8 digits
    SpeedE,  // "{}", "11"/"12"/"19", "{}"; batch number of 7 digits
};

struct NsdlTransferOptions {
    NsdlForm form = NsdlForm::Plain;
    bool interDepository = false;  // batch type "NTOC": "925A" and "IN000026", else "904A"
    qint64 batchNo = 0;
    qint64 slipNo = 0;  // the slip number's value (slipNumber())
    QDateTime now;      // the plain header's date; the Speed-e header's date and time
    // The giving DP id and client id of the header and details: from this account when it
    // is given, else from the rows (the header from the first row).
    std::optional<NsdlAccount> givingAccount;
    bool detailTail = false;  // 400 blanks after each plain detail record (750 characters)
};

// The batch number's width in a form: 8 plain, 7 Speed-e.
int nsdlBatchWidth(NsdlForm form);

// The file's lines, without line ends; none for no rows. Throws DepositoryFileError
// naming the row and field of a value that does not fit.
QStringList nsdlTransferLines(const std::vector<NsdlTransfer>& rows, const NsdlTransferOptions& options);

// "NTON_BTOB_00000101_4711.txt": batch type, export type, the batch number as the records
// carry it and the slip text as typed (left out when empty), made a safe file name.
QString nsdlTransferFileName(const QString& batchType, const QString& exportType, qint64 batchNo, NsdlForm form,
                             const QString& slipText);

// The plain form's header and trailer, shared with the pay-in files.
enum class NsdlType { T904A, T925A, T912A };
QString nsdlTypeCode(NsdlType type);  // "904A", "925A", "912A"
// "01": batch number (8 digits), the giving DP id, the number of details, the date.
QString nsdlPlainHeader(qint64 batchNo, const QString& dpId, int count, const QDate& date);
// "99": the total in the slot of the file's type (1 for 904A and 912A, 11 for 925A) and at
// the end; positions 53-67 blanks, or zeros (`zerosAt53`, the pay-in files).
QString nsdlPlainTrailer(qint64 batchNo, NsdlType type, qint64 totalThousandths, bool zerosAt53);

}  // namespace tamvex::depository
