// The funding disclosure files written from the last calculation: the exchange's upload
// file (the FUNDING layout of FundingUploadFile: the peak day's bill total and the number of
// funded clients) and the detail file of the clients funded on the peak day or with a large
// bill in the month.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "registers/funding_disclosure/FundingDisclosure.h"

namespace tamvex {

class Session;

namespace registers {

// What a calculation found, as the files read it.
struct FundingDisclosureRun {
    QString month;     // "APR-2024": record 20's month and year
    QString exchange;  // "NSE": its first letter selects the bills and trades
    PayinRange payin;
    FundingPeak peak;  // the peak day, its total (the upload's amount) and its trade (obligation) date
};

// The rows of the obligation date whose balance and holdings together are below -100000,
// of clients that traded that day in a settlement of the exchange.
qint64 fundedClientCount(Session& session, const QDate& obligation, const QString& exchange);

// Writes the upload file at `path`: record 10 with the report date and the NSE station's
// member id, record 20 with the month, the peak total and the count. Refusal when the NSE
// station has no row. Returns the count written.
qint64 writeFundingDisclosureUpload(Session& session, const QString& path, const FundingDisclosureRun& run,
                                    const QDate& reportDate);

// "Funding_<ddMMyyyy>_<exchange>.csv"
QString fundingDetailName(const QDate& day, const QString& exchange);
// The detail lines, header first.
QStringList fundingDetailLines(Session& session, const FundingDisclosureRun& run);
// Writes them into the folder under fundingDetailName of the server date; returns the path
// and sets the data lines written. Refusal, and no file, when no line funds anything.
QString writeFundingDetail(Session& session, const QString& folder, const FundingDisclosureRun& run, int* rowsWritten = nullptr);

}  // namespace registers
}  // namespace tamvex
