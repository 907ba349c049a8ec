#include "demo/exchange_files/DemoMcxCollateral.h"

#include <QDir>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

int writeMcxCollateralSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
                                               " ORDER BY PAR_CODE LIMIT 8")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))))
        clients << r.text(0);
    if (clients.isEmpty()) return 0;
    const QString day = date.toString(QStringLiteral("dd-MM-yyyy")), ddmm = date.toString(QStringLiteral("ddMMyyyy"));
    QStringList collateral{QStringLiteral("Date,Segment,CM Code,TM Code,Client Code,Client Name,CP Code,Account Type,Status,Cash,"
                                          "Non Cash,Total")},
        margin;
    const auto add = [&](const QString& code, double cash, double noncash, double mgn) {
        collateral << QStringLiteral("%1,MCX,CM,TM,%2,,,C,A,%3,%4,%5").arg(day, code).arg(cash, 0, 'f', 2).arg(noncash, 0, 'f', 2).arg(cash + noncash, 0, 'f', 2);
        // Record 30: the client's initial margin in field 13 and its extreme loss margin in 16.
        margin << QStringLiteral("30,%1,TM,%2,MCX,,,,,,,,%3,,,%4").arg(day, code).arg(mgn * 0.8, 0, 'f', 2).arg(mgn * 0.2, 0, 'f', 2);
    };
    for (int i = 0; i < clients.size(); ++i) {
        // Some clients short of collateral, some with cash to release, one with non-cash only.
        const double cash = i % 3 == 2 ? 0 : 150000 + 95000 * i, noncash = 50000 * (i % 4), mgn = 120000 + 60000 * ((i * 5) % 7);
        add(clients[i], cash, noncash, mgn);
    }
    add(QStringLiteral("OWN"), 500000, 0, 100000);
    collateral << QStringLiteral("All amounts in Rs.");
    margin.prepend(QStringLiteral("10,%1,TM,MCX").arg(day));
    const QString dir = QDir(folder).filePath(QStringLiteral("mcx_collateral"));
    makePrivateFolder(dir);
    const auto write = [&](const QString& name, const QStringList& lines) {
        TextFile f(QDir(dir).filePath(name), Encoding::Windows1252, LineEnd::CrLf);
        f.writeLines(lines);
        f.commit();
    };
    write(QStringLiteral("MCX_CASH_NONCASH_%1.csv").arg(ddmm), collateral);
    write(QStringLiteral("MCX_MRG_%1.csv").arg(ddmm), margin);
    return 2;
}

}  // namespace tamvex
