// The numbered instruction file of the firm's transfers, written by the stock movement screen
// and the bulk transfer screen: NSDL for the batch types "NTON" and "NTOC", CDSL for "CTOC"
// and "CTON", in the program folder. The CDSL operator ids are firm settings with built-in defaults.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "securities/depository/CdslInstructionFile.h"
#include "securities/depository/NsdlInstructionFile.h"

namespace tamvex {
class Session;
}

namespace tamvex::depository {

inline constexpr const char* kCdslMakerKey = "Firms/CdslMakerOperatorId";
inline constexpr const char* kCdslCheckerKey = "Firms/CdslCheckerOperatorId";
inline constexpr const char* kCdslMakerDefault = "Velmanor";
inline constexpr const char* kCdslCheckerDefault = "Torkavel";

bool isNsdlBatch(const QString& batchType);  // "NTON", "NTOC"
bool isCdslBatch(const QString& batchType);  // "CTOC", "CTON"

struct CdslOperators {
    QString maker, checker;
};
// The maker and checker ids of the settings; a setting missing or blank gives its default
// (Velmanor, Torkavel).
CdslOperators cdslOperators(Session& session);

struct TransferFileRow {
    QString srcDp, srcClient, tarDp, tarClient, isin;
    double qty = 0;
    QDate execDate;
    QString poaId;
};

struct TransferFileOptions {
    QString batchType;
    QString exportType;  // in the NSDL file name
    QString slipText;    // as typed
    bool speedE = false;
    bool easiest = false;  // the CDSL name carries the whole giving account
    QDateTime now;         // the NSDL header's date (and the Speed-e header's time); CDSL files carry today
    // NSDL: the giving account of the header and details (else the rows'), the 400 blanks.
    std::optional<NsdlAccount> givingAccount;
    bool detailTail = false;
    // CDSL.
    QString cdslUser;
    QString reason = QStringLiteral("14");  // Rsn
    CdslOptions::Poa poaType4 = CdslOptions::Poa::FromRow;
    CdslOptions::Poa poaType5 = CdslOptions::Poa::FromRow;
    CdslOperators operators;
};

// Writes the rows as the file numbered `number` and returns its path; a CDSL file draws one
// DPTRXN value per record. DepositoryFileError for a value that does not fit its field.
QString writeTransferFile(Session& session, qint64 number, const std::vector<TransferFileRow>& rows, const TransferFileOptions& o);

}  // namespace tamvex::depository
