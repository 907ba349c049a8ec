#include "demo/peak_margin/DemoPeakMargin.h"

#include <QDir>
#include <QStringList>

#include "core/session/Settings.h"
#include "demo/DemoSession.h"
#include "peak_margin/short_penalty/PenaltyMaster.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

const char* const kDemoNseMember = "12345";

QStringList demoClients(Db& db, const QString& owner, int count)
{
    QStringList out;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
                                               " ORDER BY PAR_CODE LIMIT %2")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))
                                    .arg(count)))
        out << r.text(0);
    return out;
}

}  // namespace

int writePeakSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const QStringList clients = demoClients(db, owner, 12);
    const QString stamp = date.toString(QStringLiteral("ddMMyyyy"));
    const QString dir = QDir(folder).filePath(QStringLiteral("peak"));
    // The latest-margin import takes one snapshot per segment: the day's last ones.
    const QString latestDir = QDir(folder).filePath(QStringLiteral("latest_margin"));
    makePrivateFolder(dir);
    makePrivateFolder(latestDir);
    int files = 0;
    const auto writeIn = [&](const QString& into, const QString& name, const QStringList& lines) {
        TextFile f(QDir(into).filePath(name));
        f.writeLines(lines);
        f.commit();
        ++files;
    };
    const auto write = [&](const QString& name, const QStringList& lines) { writeIn(dir, name, lines); };
    // Client lines: member, client, then the margin at field 7 (fields counted from 0).
    for (const auto& [prefix, snapshots] : {std::pair{"C", QStringList{"01", "02", "03", "04", "06"}},
                                            std::pair{"F", QStringList{"01", "02", "03", "04"}}}) {
        for (int s = 0; s < snapshots.size(); ++s) {
            QStringList lines;
            for (int i = 0; i < clients.size(); ++i)
                lines << QStringLiteral("%1,%2,%3,0,0,0,0,%4.00")
                             .arg(QString::fromLatin1(kDemoNseMember), clients[i], stamp)
                             .arg(25000 + 1250 * ((i * 7 + s * 3) % 17) + (prefix[0] == 'F' ? 40000 : 0));
            const QString name = QStringLiteral("%1_MG13_CM%2_%3_S%4.csv").arg(QLatin1String(prefix), QString::fromLatin1(kDemoNseMember),
                                                                             stamp, snapshots[s]);
            write(name, lines);
            if (s == snapshots.size() - 1) writeIn(latestDir, name, lines);
        }
    }
    write(QStringLiteral("C_MG12_%1_%2_S04.csv").arg(QString::fromLatin1(kDemoNseMember), stamp),
          {QStringLiteral("%1,%2,%3,0,0,0,0,1850000.00").arg(QString::fromLatin1(kDemoNseMember), QStringLiteral("90011"), stamp)});
    return files;
}

void addPeakPenaltyRows(Db& db, const QString& owner, const QDate& date)
{
    const QString fom = qualified(owner, QStringLiteral("FOMARGIN"));
    int k = 0;
    for (const QString& c : demoClients(db, owner, 40)) {
        if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D AND CLIENTCD = :C AND EXCHANGE = 'NSE'").arg(fom),
                     {{QStringLiteral("D"), date}, {QStringLiteral("C"), c}}))
            continue;
        const double peak = 5500000 + 1250000.0 * k;
        db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, EXCHANGE, FILETYPE, MARGIN, TOTALMGN, PEAKMGN, INITMARGIN,"
                               " MTMVALUE, ACTUALCODE, TYPE) VALUES (:D, :C, 'NSE', 'MG13', :T, :T, :P, :T, 0, :C, 'MG13')")
                    .arg(fom),
                {{QStringLiteral("D"), date}, {QStringLiteral("C"), c}, {QStringLiteral("T"), peak * 0.8},
                 {QStringLiteral("P"), peak}});
        if (++k == 3) break;
    }
}

void addPenaltyMasterRate(const ConnectInfo& info, const QString& owner, const QDate& today)
{
    DemoSession s(info, owner, false, today);
    if (peak::penaltyRate(*s, QStringLiteral("ALL"))) return;
    peak::savePenaltyRate(*s, QStringLiteral("ALL"), QStringLiteral("18"), QStringLiteral("Y"));
}

void addPeakSettings(Settings& settings)
{
    for (const auto& [key, value] : {std::pair{"Firms/PeakNseTmCode", kDemoNseMember}, std::pair{"Firms/PeakMcxTmCode", "56789"},
                                     std::pair{"Firms/PeakNcdexTmCode", "00123"}, std::pair{"Firms/McxMemberId", "56789"}})
        if (settings.value(QLatin1String(key)).isEmpty()) settings.setValue(QLatin1String(key), QLatin1String(value));
}

}  // namespace tamvex
