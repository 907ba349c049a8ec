#include "demo/DemoAllocationFiles.h"

#include <QDir>
#include <QStringList>

#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

const char* const kNseMember = "M12345";
const char* const kIcclCode = "CL0456";
const char* const kMcxMember = "56789";  // the peak imports' MCX member code

}  // namespace

int writeAllocationSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
                                               " ORDER BY PAR_CODE LIMIT 8")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))))
        clients << r.text(0);
    const QString ddmm = date.toString(QStringLiteral("ddMMyyyy"));
    const QString ymd = date.toString(QStringLiteral("yyyyMMdd"));
    const QString dir = QDir(folder).filePath(QStringLiteral("allocation"));
    QDir().mkpath(dir);
    int files = 0;
    const auto write = [&](const QString& name, const QStringList& lines) {
        TextFile f(QDir(dir).filePath(name));
        f.writeLines(lines);
        f.commit();
        ++files;
    };
    QStringList cash, fo, iccl{QStringLiteral("Date,Segment,CM,TM,Name,Client,CP,Qty,NonCash,Cash,Comm,CashAllo,Total,IdleNonCash,IdleComm")},
        mcx, ncdex{QStringLiteral("CM,TM,Client,heading")};
    for (int i = 0; i < clients.size(); ++i) {
        const double v = 10000 + 2500 * i;
        cash << QStringLiteral("90011,%1,%2,%2,0,%2,%3").arg(clients[i]).arg(v).arg(v * 0.6);
        fo << QStringLiteral("90011,%1,%2,%2,%3,%4,%5").arg(clients[i]).arg(v * 2).arg(v).arg(v * 3).arg(v * 1.5);
        iccl << QStringLiteral("%1,BFO,%2,90011,x,%3,,10,%4,%5,0,%5,%6,0,0")
                    .arg(ymd, QLatin1String(kIcclCode), clients[i])
                    .arg(v)
                    .arg(v / 2)
                    .arg(v * 1.5);
        QStringList m{QLatin1String(kMcxMember), QStringLiteral("56789"), clients[i]};
        for (int k = 3; k <= 17; ++k) m << QString::number(v / 10 + k);
        mcx << m.join(QLatin1Char(','));
        QStringList n{QStringLiteral("00123"), QStringLiteral("00123"), clients[i]};
        for (int k = 3; k <= 22; ++k) n << QString::number(v / 20 + k);
        n << QStringLiteral("17:30");
        ncdex << n.join(QLatin1Char(','));
    }
    write(QStringLiteral("C_CC02_%1_%2.csv").arg(QLatin1String(kNseMember), ddmm), cash);
    write(QStringLiteral("F_CC02_%1_%2.csv").arg(QLatin1String(kNseMember), ddmm), fo);
    write(QStringLiteral("ClientAllocation_%1_%2.csv").arg(QLatin1String(kIcclCode), ymd + QStringLiteral("173000")), iccl);
    write(QStringLiteral("MCX_WebAllocationDeallocation%1_%2.csv").arg(QLatin1String(kMcxMember), ymd), mcx);
    write(QStringLiteral("VBXM_ClientNetEffectiveDeposits_%1.csv").arg(ddmm), ncdex);
    return files;
}

void addAllocationSettings(Settings& settings)
{
    for (const auto& [key, value] : {std::pair{"Firms/NseClearingMemberCode", kNseMember}, std::pair{"Firms/IcclClearingCode", kIcclCode}})
        if (settings.value(QLatin1String(key)).isEmpty()) settings.setValue(QLatin1String(key), QLatin1String(value));
}

}  // namespace tamvex
