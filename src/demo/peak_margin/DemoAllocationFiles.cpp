#include "demo/peak_margin/DemoAllocationFiles.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

const char* const kNseMember = "M12345";
const char* const kIcclCode = "CL0456";
const char* const kMcxMember = "56789";  // the peak imports' MCX member code
const char* const kMcxSecondMember = "56790";
const char* const kNcdexMember = "00123";

// "x,from,...,to" with the numbers scaled by v.
QString figures(int from, int to, double v)
{
    QStringList f{QStringLiteral("x")};
    for (int k = from; k <= to; ++k) f << QString::number(v / 100 * k);
    return f.join(QLatin1Char(','));
}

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
    makePrivateFolder(dir);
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

    // The intraday snapshots, end-of-day margins and short-allocation reports of the first clients.
    QStringList snap, iccSnap, mcxSnap, margin, mcxMargin, shortNse, shortIccl, eodSar, ncdexSar, intraSar, ncdexPsa;
    const QStringList heading{QStringLiteral("heading")};
    eodSar = ncdexSar = ncdexPsa = heading;
    for (int i = 0; i < std::min<qsizetype>(3, clients.size()); ++i) {
        const QString& c = clients[i];
        const double v = 10000 + 2500 * i;
        const auto tail = [&](int from, int to) { return figures(from, to, v).mid(2); };
        snap << QStringLiteral("x,90011,%1,%2").arg(c, tail(3, 7));
        iccSnap << QStringLiteral("x,x,%1,90011,%2,CP1,%3").arg(QLatin1String(kIcclCode), c, tail(6, 10));
        mcxSnap << QStringLiteral("x,11:00,%1,%1,%2,%3").arg(QLatin1String(kMcxMember), c, tail(5, 11));
        margin << QStringLiteral("x,%1,%2,N").arg(c, tail(2, 8));
        mcxMargin << QStringLiteral("x,%1,%2,%3").arg(QLatin1String(kMcxMember), c, tail(3, 16));
        shortNse << QStringLiteral("x,1,%1,%2").arg(c, tail(3, 8));
        shortIccl << QStringLiteral("x,%1,90011,%2,CP1,%3,S1").arg(QLatin1String(kIcclCode), c, tail(5, 7));
        eodSar << QStringLiteral("x,%1,%1,%2,%3").arg(QLatin1String(kMcxMember), c, tail(4, 8));
        ncdexSar << QStringLiteral("x,'%1,'%2,%3").arg(QLatin1String(kNcdexMember), c, tail(3, 25));
        intraSar << QStringLiteral("x,%1,%1,%2,%3").arg(QLatin1String(kMcxMember), c, tail(4, 4));
        ncdexPsa << QStringLiteral("x,'%1,'%2,%3,14:00").arg(QLatin1String(kNcdexMember), c, tail(3, 9));
    }
    const QString nse = QLatin1String(kNseMember), mcx2 = QLatin1String(kMcxSecondMember), nc = QLatin1String(kNcdexMember);
    write(QStringLiteral("C_SA03_P_%1_%2_i01.lis").arg(nse, ddmm), snap);
    write(QStringLiteral("BCX_INTRADAY_SHRTCOLL_%1_%2_01.CSV").arg(QLatin1String(kIcclCode), ddmm), iccSnap);
    write(QStringLiteral("MCX_PeakMargin%1_%2_01.csv").arg(mcx2, ymd), mcxSnap);
    write(QStringLiteral("C_MG13_%1_%2.lis").arg(nse, ddmm), margin);
    write(QStringLiteral("MCX_MARGIN_%1_%2.csv").arg(mcx2, ymd), mcxMargin);
    write(QStringLiteral("C_SA04_%1_%2.lis").arg(nse, ddmm), shortNse);
    write(QStringLiteral("SHORTALLOCATION_CM_%1_%2.csv").arg(QLatin1String(kIcclCode), ddmm), shortIccl);
    write(QStringLiteral("%1_MCX_EODSAR_%2.csv").arg(mcx2, ymd), eodSar);
    write(QStringLiteral("%1_MGN_%2.CSV").arg(nc, ddmm), ncdexSar);
    write(QStringLiteral("%1_MCX_INTRASAR_%2.csv").arg(mcx2, ymd), intraSar);
    write(QStringLiteral("NCCL_COM_PSA_%1_%2_P1_01.CSV").arg(nc, ddmm), ncdexPsa);
    return files;
}

void addAllocationSettings(Settings& settings)
{
    for (const auto& [key, value] : {std::pair{"Firms/NseClearingMemberCode", kNseMember}, std::pair{"Firms/IcclClearingCode", kIcclCode},
                                     std::pair{"Firms/McxSecondMemberId", kMcxSecondMember},
                                     std::pair{"Firms/NcdexClearingMemberCode", kNcdexMember}})
        if (settings.value(QLatin1String(key)).isEmpty()) settings.setValue(QLatin1String(key), QLatin1String(value));
}

}  // namespace tamvex
