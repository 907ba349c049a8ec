#include "demo/exchange_files/DemoUpDown.h"

#include <QDir>
#include <QStringList>

#include "demo/DemoSession.h"
#include "exchange_files/updown/UpDown.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/TableCreate.h"

namespace tamvex {

qint64 addUpDownDemo(Db& db, const ConnectInfo& info, const QString& owner, const QString& samplesFolder, const QDate& today)
{
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE LIKE 'C%' ORDER BY PAR_CODE LIMIT 6")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))))
        clients << r.text(0);
    if (clients.isEmpty()) return 0;
    qint64 rows = 0;
    // Bills of the day: capital-market and F&O debits, one credit, and MCX debits.
    for (int i = 0; i < clients.size(); ++i) {
        const Binds b{{QStringLiteral("C"), clients[i]}, {QStringLiteral("D"), today}, {QStringLiteral("A"), -1500.0 * (i + 1) - 0.25},
                      {QStringLiteral("F"), i % 3 == 2 ? 800.0 : -2200.5 * (i + 1)}};
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SETTNO, BILLNO, TDATE, DELVDATE, BALANCE, NSETAX, DEMATCHRG, STTAMT,"
                                       " STAMPDUTY, TAX1, TAX3, CGST, SGST, IGST, DBROK) VALUES (:C, 'UD', CONCAT('UD', :C), :D, :D, :A,"
                                       " 1.5, 10, 2.25, 0.75, 0.1, 0.05, 1.2, 1.2, 0, 15)")
                            .arg(qualified(owner, QStringLiteral("DELV100"))),
                        b);
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTID, BDATE, BILLDATE, EXCHANGE, NETAMT, BROK, NSETAX, STAMP, STTAMT, TAX1, TAX2,"
                                       " TAX3, CGST, SGST, IGST) VALUES (:C, :D, :D, 'NFO', :F, 20, 3.5, 1, 4, 0.2, 0.3, 0.4, 2, 2, 0)")
                            .arg(qualified(owner, QStringLiteral("FOBILL"))),
                        b);
    }
    if (Catalog(db).tableExists(QStringLiteral("COMM"), QStringLiteral("COBILL")))
        for (int i = 0; i < clients.size(); i += 2)
            rows += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTID, BDATE, BILLDATE, EXCHANGE, NETAMT, BROK, NSETAX, STAMP, STTAMT, TAX1,"
                                           " TAX2, TAX3, CGST, SGST, IGST) VALUES (:C, :D, :D, 'MCX', :A, 12, 2, 0.5, 1, 0.1, 0.2, 0.3,"
                                           " 1, 1, 0)")
                                .arg(qualified(QStringLiteral("COMM"), QStringLiteral("COBILL"))),
                            {{QStringLiteral("C"), clients[i]}, {QStringLiteral("D"), today}, {QStringLiteral("A"), -950.0 * (i + 1)}});

    // The balances of the clearing date the screen proposes, built by the balance run.
    {
        DemoSession s(info, owner, false, today);
        const QDate clr = updown::clrDateFor(*s, today);
        if (updown::missingBalances(*s, clr)) {
            TABLECREATE(*s);
            s->gIgnCustCode = s->gMgnFin = s->gInclCom = QStringLiteral("N");
            BalanceOptions options;
            options.asOnDate = options.marginDate = clr;
            DRCRCODE_REAL(*s, options);
        }
    }

    if (!samplesFolder.isEmpty()) {
        makePrivateFolder(samplesFolder);
        TextFile f(QDir(samplesFolder).filePath(QStringLiteral("CMMrgnDtlsLevel3_CM_M50001_%1.csv").arg(today.toString(QStringLiteral("ddMMyyyy")))));
        f.writeLine(QStringLiteral("Clearing Member,Member Name,Trading Member,Trading Member Name,Client,Cash,Non Cash,MTM Loss,"
                                   "Delivery Margin,Extreme and ICMTM,Total Margin,Client Margin 90,Client Excess 90,Eligible Non Cash"));
        f.writeLine(QStringLiteral("All amounts in Rs.,,,,,,,,,,,,,"));
        double total = 0;
        for (int i = 0; i < clients.size(); ++i) {
            const double cash = 25000.0 * (i + 1), margin = 18000.0 * (i + 1) + 0.5;
            total += margin;
            f.writeLine(QStringLiteral("M50001,DEMO CLEARING,T0001,DEMO BROKING,%1,%2,%3,1200.00,0.00,350.00,%4,%5,%6,%3")
                            .arg(clients[i])
                            .arg(cash, 0, 'f', 2)
                            .arg(10000.0, 0, 'f', 2)
                            .arg(margin, 0, 'f', 2)
                            .arg(margin * 0.9, 0, 'f', 2)
                            .arg(cash - margin * 0.9, 0, 'f', 2));
        }
        f.writeLine(QStringLiteral("Total,,,,,,,,,,%1,,,").arg(total, 0, 'f', 2));
        f.commit();
    }
    return rows;
}

}  // namespace tamvex
