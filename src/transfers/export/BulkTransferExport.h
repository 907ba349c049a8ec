// The depository instruction file of the off-market moves that left one of the firm's
// beneficiary accounts on a hold date: NSDL ("NTON", "NTOC") or CDSL ("CTOC", "CTON"),
// numbered from the BATCH counter. Each export is logged, so a second export of the same date,
// account and batch type is told before it is written.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {

class Session;

namespace transfers {

// The exports written: hold date, source account, batch type, batch number, file.
extern const OwnTable kTransferExportLog;

QStringList bulkExportTypes();  // "BTOB"
// The reasons of the CDSL file, the older list first, then a separator, then today's list.
const QStringList& bulkExportReasons();

struct BulkExportChoice {
    QString batchType;                             // "CTOC", "CTON", "NTON" or "NTOC" (movement::batchTypes())
    QString exportType = QStringLiteral("BTOB");
    QString sourceAcNo;                            // client id of the giving beneficiary account
    QDate holdingDate;
    QDate nsdlExecDate;                            // "Date"
    QDate cdslExecDate;                            // "Exec Date"
    QString slipText;                              // as typed; required
    QString reason;                                // as chosen or typed; required
    bool speedE = false;
    bool easiest = false;
    QString cdslUser = QStringLiteral("ADMIN");    // at most 6 characters
    QDateTime now;                                 // invalid: today at the current time
    // Asked when the date, account and batch type were exported before (the earlier batch
    // numbers); false stops the export with nothing written. Unset: export again.
    std::function<bool(const QList<qint64>& earlier)> exportAgain;
};

struct BulkExportRow {
    QString srcDp, srcClient, tarDp, tarClient, isin;
    double qty = 0;
    QDate execDate;
    QString counterAccount;  // NSDL: the giving account's client id (the row's DPCODE)
};

// The receiving rows of the moves that left the source account ("NTON", "NTOC").
std::vector<BulkExportRow> selectNsdlTransfers(Session& session, const BulkExportChoice& c);
// The giving rows of the source account, one receiving party per client id ("CTOC", "CTON").
std::vector<BulkExportRow> selectCdslTransfers(Session& session, const BulkExportChoice& c);

struct BulkExportResult {
    qint64 batchNo = 0;  // 0: nothing written, no number taken
    QString path;
    int rows = 0;
    bool declined = false;  // exportAgain said no
};

// Writes the file. Refuses (supv::Refusal) a missing slip number or reason, a user id over 6
// characters, a giving account missing from SUBCLIENT and a value that does not fit its field; nothing selected: no file, no number.
BulkExportResult exportBulkTransfers(Session& session, const BulkExportChoice& c);

}  // namespace transfers
}  // namespace tamvex
