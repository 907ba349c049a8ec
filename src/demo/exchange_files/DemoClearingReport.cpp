#include "demo/exchange_files/DemoClearingReport.h"

#include <QDir>
#include <QStringList>

#include "daily_margin/DailyMarginTables.h"
#include "exchange_files/clearing/ClearingReport.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

QStringList groupClients(Db& db, const QString& owner, int n)
{
    QStringList out;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPCODE = 'Sundry Debtors/Creditors'"
                                               " ORDER BY PAR_CODE LIMIT %2")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))
                                    .arg(n)))
        out << r.text(0);
    return out;
}

}  // namespace

qint64 addClearingReportDemoRows(Db& db, const QString& owner, const QDate& lastDay)
{
    const Binds day{{QStringLiteral("D"), lastDay}};
    qint64 rows = db.exec(QStringLiteral("UPDATE %1 SET GROSSAMT = NETAMT + NVL(TOTAL_CHRG, 0) WHERE GROSSAMT IS NULL")
                              .arg(qualified(owner, QStringLiteral("FOBILL"))));
    // Every other margined client of the day has a delivery margin; the others keep it empty.
    ensureColumns(db, owner, dmargin::kFoMarginDelv);
    rows += db.exec(QStringLiteral("UPDATE %1 SET DELVMGN = ROUND(INITMARGIN * 0.05, 2) WHERE WDATE = :D AND DELVMGN IS NULL"
                                   " AND MOD(ROUND(INITMARGIN), 2) = 0")
                        .arg(qualified(owner, QStringLiteral("FOMARGIN"))),
                    day);

    // The currency back office's bills and margins of the day, for the currency twin.
    const QString curr = QStringLiteral("CURR");
    Catalog cat(db);
    if (!cat.tableExists(curr, QStringLiteral("CUMARGIN")) || !cat.tableExists(curr, QStringLiteral("CUBILL"))) return rows;
    rows += db.exec(QStringLiteral("UPDATE %1 SET GROSSAMT = NETAMT + NVL(TOTAL_CHRG, 0) WHERE GROSSAMT IS NULL")
                        .arg(qualified(curr, QStringLiteral("CUBILL"))));
    ensureColumns(db, curr, clearing::kCuMarginDelv);
    const QString margins = qualified(curr, QStringLiteral("CUMARGIN"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :D").arg(margins), day).toLongLong() > 0) return rows;
    const QStringList clients = groupClients(db, owner, 4);
    for (int i = 0; i < clients.size(); ++i)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, EXCHANGE, INITMARGIN, MTMVALUE, MTMLOSS, DELVMGN)"
                                       " VALUES (:D, :C, 'NSE', :I, :E, :L, :V)")
                            .arg(margins),
                        {{QStringLiteral("D"), lastDay},
                         {QStringLiteral("C"), clients[i]},
                         {QStringLiteral("I"), 4000.0 + 500 * i},
                         {QStringLiteral("E"), 800.0},
                         {QStringLiteral("L"), i % 2 ? -210.75 : 120.0},
                         {QStringLiteral("V"), i % 2 ? QVariant() : QVariant(150.0)}});
    return rows;
}

void writeClearingReportSamples(Db& db, const QString& owner, const QString& folder, const QDate& today)
{
    const QStringList clients = groupClients(db, owner, 6);
    if (clients.isEmpty()) return;
    makePrivateFolder(folder);
    const QString digits = today.toString(QStringLiteral("ddMMyyyy"));
    {
        TextFile f(QDir(folder).filePath(QStringLiteral("SEC_PLG_%1.csv").arg(digits)));
        f.writeLine(QStringLiteral("Collateral Holding Statement as on %1").arg(today.toString(QStringLiteral("dd-MM-yyyy"))));
        f.writeLine(QStringLiteral("TM Code,Client Code,Instrument,ISIN,Series,Quantity,Closing Price,Gross Value,Haircut,Net Value,"
                                   "Overall,Memberwise,Net Eligible Qty,Net Eligible Value,Excess Qty,,,,Final Value"));
        for (int i = 0; i < clients.size(); ++i) {
            const bool gsec = i % 2 == 0;
            const double qty = 100 * (i + 1), rate = gsec ? 101.25 : 45.5, gross = qty * rate, cut = gsec ? 10 : 20;
            const double net = gross * (100 - cut) / 100;
            f.writeLine(QStringLiteral("90001,%1,%2,%3,%4,%5,%6,%7,%8,%9,Y,Y,%5,%9,0,,,,%9")
                            .arg(clients[i], gsec ? QStringLiteral("GSEC") : QStringLiteral("MF"),
                                 gsec ? QStringLiteral("IN0020230011") : QStringLiteral("INF204K01UN9"),
                                 gsec ? QStringLiteral("GS") : QStringLiteral("MF"))
                            .arg(qty)
                            .arg(rate, 0, 'f', 2)
                            .arg(gross, 0, 'f', 2)
                            .arg(cut, 0, 'f', 2)
                            .arg(net, 0, 'f', 2));
        }
        f.writeLine(QString());
        f.commit();
    }
    {
        TextFile f(QDir(folder).filePath(QStringLiteral("OPTVAL_SUMM_%1.csv").arg(digits)));
        for (int i = 0; i < clients.size(); ++i)
            f.writeLine(QStringLiteral("M50001,90001,%1,%2").arg(clients[i]).arg(i % 2 ? -2150.75 : 1875.5 * (i + 1), 0, 'f', 2));
        f.commit();
    }
    {
        TextFile f(QDir(folder).filePath(QStringLiteral("OPTVAL_DETAIL_%1.csv").arg(digits)));
        const QString expiry = today.addDays(12).toString(QStringLiteral("dd-MM-yyyy"));
        for (int i = 0; i < clients.size(); ++i)
            f.writeLine(QStringLiteral("M50001,90001,%1,OPTIDX,NIFTY,%2,%3,%4,%5,0,%5,%6,%7,%5,%7")
                            .arg(clients[i], expiry)
                            .arg(22000 + 100 * i)
                            .arg(i % 2 ? QStringLiteral("PE") : QStringLiteral("CE"))
                            .arg(i % 2 ? -50 : 75)
                            .arg(i % 2 ? -1250.0 : 980.5, 0, 'f', 2)
                            .arg(i % 2 ? -2150.75 : 1875.5 * (i + 1), 0, 'f', 2));
        f.commit();
    }
}

}  // namespace tamvex
