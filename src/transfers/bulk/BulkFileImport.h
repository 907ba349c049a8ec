// The bulk transfer file: transfers between two of the firm's beneficiary accounts, one per
// line, booked as "BTOB" pairs of securities-ledger rows.
//
// Layout: a header line (always skipped), then "ISIN,SCRIP CODE,DATE(DD/MM/YYYY),QTY,
// FROM DP(16),TO DP (16),CODE,SETTNO"; blank lines are skipped; fields are split at every
// comma and trimmed, those after the eighth ignored. Each account id is a DP id followed by the
// account number and must name exactly one beneficiary account (SUBCLIENT type "B...").
#pragma once

#include <QString>
#include <QStringList>

namespace tamvex {

class Session;

namespace transfers::bulk {

// The layout help of "File Format".
QString bulkFileFormatText();

struct FileImportResult {
    bool ok = false;
    QString error;        // why nothing was posted (a line, the accounts not found)
    qint64 records = 0;   // lines read as records
    qint64 ledgerRows = 0;
    QList<qint64> zeroLines;  // records of quantity 0, not posted: their line numbers
};

// Reads the whole file, checks every line (each field by its column: quantities 15,3, codes
// 20, account ids letters and digits), then posts one pair per record with a quantity
// above 0 in one transaction, with TRX_FLAG "MTF" when `mtf`. A line that cannot be read, an
// account id that names no beneficiary account or several: nothing is posted and `error`
// says which line(s); a file without a record says kit::noDataLinesText. A database failure
// posts nothing and says so without the database's text.
FileImportResult importBulkTransferFile(Session& session, const QString& path, bool mtf);

}  // namespace transfers::bulk
}  // namespace tamvex
