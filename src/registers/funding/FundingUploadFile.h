// The exchange's funding disclosure upload file "FUNDING_<ddMMyyyy>NSE.T01": record 10
// (file type, date and member id) and record 20 (month, year, the funded amount and the
// number of funded clients), comma-separated, Windows-1252 with CRLF, no quoting.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex::registers {

struct FundingUpload {
    QDate fileDate;     // the server's date: the file's name and record 10
    QString memberId;   // the member id of the NSE station, as stored
    QDate period;       // its month (English, "Mar") and year go into record 20
    double amount = 0;  // the funded amount; written as its absolute value, "0.00"
    qint64 clients = 0;
};

// Record 20's month and year as written ("Mar", "2024"; "APR", "2024").
struct FundingUploadMonth {
    QString month, year;
};
FundingUploadMonth fundingUploadMonth(const QDate& period);  // English "MMM" and "yyyy"

QString fundingUploadName(const QDate& fileDate);
QStringList fundingUploadLines(const FundingUpload& f);  // the month of f.period
QStringList fundingUploadLines(const FundingUpload& f, const FundingUploadMonth& month);
// Writes the file (through a temporary file) into the folder; returns its path.
QString writeFundingUpload(const QString& folder, const FundingUpload& f);
// Writes the file at a path of the caller's, with record 20's month as given.
void writeFundingUploadAs(const QString& path, const FundingUpload& f, const FundingUploadMonth& month);

}  // namespace tamvex::registers
