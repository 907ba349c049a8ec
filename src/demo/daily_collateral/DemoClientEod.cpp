#include "demo/daily_collateral/DemoClientEod.h"

#include <QDir>

#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginImport.h"
#include "demo/DemoSession.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

const QString kLatestMarginScreen = QStringLiteral("Latest Margin");

}  // namespace

std::vector<ImportSample> writeClientEodSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    QStringList codes;
    const QVariant pro = db.scalar(QStringLiteral("SELECT MAX(PRO_CLIENT) FROM %1").arg(t("PARA")));
    if (!pro.isNull() && !pro.toString().contains(QLatin1Char(','))) codes << pro.toString();
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE FROM %1 P WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                               " AND EXISTS (SELECT 1 FROM %2 B WHERE B.CODE = P.PAR_CODE AND B.WDATE = :D)"
                                               " ORDER BY P.PAR_CODE LIMIT 40")
                                    .arg(t("PARTYMST"), t("DRCRCODE")),
                                {{QStringLiteral("D"), date}}))
        codes << r.text(0);
    // Code, then the margin in CM, FO, CD, MCX, NCDEX, ICEX, NCOM, BCOM and SLB.
    QStringList lines;
    for (int i = 0; i < codes.size(); ++i) {
        const double cm = 5000 + 2500 * (i % 7), fo = i % 3 == 0 ? 0 : 12000 + 4000 * (i % 5), cd = i % 5 == 0 ? 1500 : 0;
        const double mcx = i % 4 == 0 ? 5400 : 0;
        lines << QStringLiteral("%1,%2,%3,%4,%5,0,0,0,0,0").arg(codes[i]).arg(cm, 0, 'f', 2).arg(fo, 0, 'f', 2).arg(cd, 0, 'f', 2).arg(mcx, 0, 'f', 2);
    }
    makePrivateFolder(folder);
    const QString name = QStringLiteral("LATEST_MARGIN_%1.csv").arg(date.toString(QStringLiteral("ddMMyyyy")));
    TextFile f(QDir(folder).filePath(name));
    f.writeLines(lines);
    f.commit();
    // An MG13 file of the day for the "NMASS files" area (segment CM): member, the client's
    // exchange code, its trading member, the margin.
    QStringList mg13;
    for (const Row& r : db.rows(QStringLiteral("SELECT NVL(P.SHORTNM, P.PAR_CODE) FROM %1 P WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                               " AND P.CPCODE IS NULL AND EXISTS (SELECT 1 FROM %2 B WHERE B.CODE = P.PAR_CODE AND B.WDATE = :D)"
                                               " ORDER BY P.PAR_CODE LIMIT 12")
                                    .arg(t("PARTYMST"), t("DRCRCODE")),
                                {{QStringLiteral("D"), date}}))
        mg13 << QStringLiteral("12345,%1,12345,%2").arg(r.text(0)).arg(6000.0 + 1750.0 * double(mg13.size() % 5), 0, 'f', 2);
    const QString mg13Name = QStringLiteral("C_MG13_12345_%1.csv").arg(date.toString(QStringLiteral("ddMMyyyy")));
    TextFile m(QDir(folder).filePath(mg13Name));
    m.writeLines(mg13);
    m.commit();
    return {{name, kLatestMarginScreen, QStringLiteral("Code,CM,FO,CD,MCX,NCDEX,ICEX,NCOM,BCOM,SLB Margin")},
            {mg13Name, QStringLiteral("Latest Margin, NMASS files"), QStringLiteral("MG13 File, Segment CM")}};
}

int importClientEodSamples(const ConnectInfo& info, const QString& owner, const QString& folder,
                           const std::vector<ImportSample>& samples, const QDate& date)
{
    DemoSession s(info, owner, false, date);
    int imported = 0;
    for (const ImportSample& sample : samples) {
        if (sample.screen != kLatestMarginScreen) continue;
        const kit::ImportRequest request{date.toString(QStringLiteral("dd-MM-yyyy")), QDir(folder).filePath(sample.fileName)};
        if (daily::importOwnMarginFile(*s, request) == kit::ImportStatus::Imported) ++imported;
    }
    return imported;
}

qint64 addClientEodDemoData(Db& db, const QString& owner, const QDate& date)
{
    const OwnTable& master = daily::cashAllocateColl();
    ensureTable(db, owner, master);
    const QString table = qualified(owner, QString::fromLatin1(master.name));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(table), {{QStringLiteral("D"), date}})) return 0;
    return db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, CM_CASH, FO_CASH, CD_CASH, MCX_CASH, BANKBALANCE, CM_FD, FO_FD,"
                                  " CM_FUNDED_BG, FO_FUNDED_BG, CM_NONFUNDED_BG, FO_NONFUNDED_BG, CD_NONFUNDED_BG) VALUES (:D, 'NSE',"
                                  " 2500000, 1500000, 100000, 250000, 750000, 1000000, 500000, 400000, 300000, 20000, 15000, 1000)")
                       .arg(table),
                   {{QStringLiteral("D"), date}});
}

}  // namespace tamvex
