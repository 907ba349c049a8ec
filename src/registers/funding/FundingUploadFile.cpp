#include "registers/funding/FundingUploadFile.h"

#include <QDir>
#include <QLocale>
#include <cmath>

#include "platform/io/TextFile.h"

namespace tamvex::registers {

QString fundingUploadName(const QDate& fileDate)
{
    return QStringLiteral("FUNDING_") + fileDate.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("NSE.T01");
}

QStringList fundingUploadLines(const FundingUpload& f)
{
    const QString amount = QString::number(std::round(std::abs(f.amount) * 100) / 100, 'f', 2);
    return {QStringLiteral("10,FUNDING,%1,%2,01,1").arg(f.fileDate.toString(QStringLiteral("ddMMyyyy")), f.memberId),
            QStringLiteral("20,%1,%2,0.00,0.00,%3,0.00,%3,%4")
                .arg(QLocale(QLocale::English).toString(f.period, QStringLiteral("MMM")),
                     f.period.toString(QStringLiteral("yyyy")), amount)
                .arg(f.clients)};
}

QString writeFundingUpload(const QString& folder, const FundingUpload& f)
{
    const QString path = QDir(folder).filePath(fundingUploadName(f.fileDate));
    TextFile file(path);
    file.writeLines(fundingUploadLines(f));
    file.commit();
    return path;
}

}  // namespace tamvex::registers
