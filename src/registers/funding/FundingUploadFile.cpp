#include "registers/funding/FundingUploadFile.h"

#include <QDir>
#include <QLocale>
#include <cmath>

#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::registers {

QString fundingUploadName(const QDate& fileDate)
{
    return QStringLiteral("FUNDING_") + fileDate.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("NSE.T01");
}

FundingUploadMonth fundingUploadMonth(const QDate& period)
{
    return {QLocale(QLocale::English).toString(period, QStringLiteral("MMM")), period.toString(QStringLiteral("yyyy"))};
}

QStringList fundingUploadLines(const FundingUpload& f) { return fundingUploadLines(f, fundingUploadMonth(f.period)); }

QStringList fundingUploadLines(const FundingUpload& f, const FundingUploadMonth& month)
{
    const QString amount = amountText(std::abs(f.amount));
    return {QStringLiteral("10,FUNDING,%1,%2,01,1").arg(f.fileDate.toString(QStringLiteral("ddMMyyyy")), f.memberId),
            QStringLiteral("20,%1,%2,0.00,0.00,%3,0.00,%3,%4").arg(month.month, month.year, amount).arg(f.clients)};
}

QString writeFundingUpload(const QString& folder, const FundingUpload& f)
{
    const QString path = QDir(folder).filePath(fundingUploadName(f.fileDate));
    writeFundingUploadAs(path, f, fundingUploadMonth(f.period));
    return path;
}

void writeFundingUploadAs(const QString& path, const FundingUpload& f, const FundingUploadMonth& month)
{
    TextFile file(path);
    file.writeLines(fundingUploadLines(f, month));
    file.commit();
}

}  // namespace tamvex::registers
