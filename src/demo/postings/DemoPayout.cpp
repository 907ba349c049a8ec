#include "demo/postings/DemoPayout.h"

#include <QDir>
#include <QStringList>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

// The first clients with a registered account, and that account.
std::vector<Row> payoutClients(Db& db, const QString& owner)
{
    return db.rows(QStringLiteral("SELECT B.CLIENTCODE, MIN(B.BANKACNO) FROM %1 B JOIN %2 P ON P.PAR_CODE = B.CLIENTCODE"
                                  " WHERE B.CLIENTCODE LIKE 'C%' AND B.BANKACNO IS NOT NULL"
                                  " GROUP BY B.CLIENTCODE ORDER BY B.CLIENTCODE LIMIT 8")
                       .arg(qualified(owner, QStringLiteral("BANKDETAILS")), qualified(owner, QStringLiteral("PARTYMST"))));
}

}  // namespace

qint64 addPayoutDemoRows(Db& db, const QString& owner)
{
    const QString cappcr = qualified(owner, QStringLiteral("CAPPCR"));
    qint64 rows = 0;
    int i = 0;
    for (const Row& r : payoutClients(db, owner)) {
        // Balances from ample to short, so the payable amount shows each case.
        const double clr = 25000.0 - 6000.0 * (i % 5), margin = 1500.0 * (i % 3), mtm = 250.0 * (i % 2);
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CODE, NSEBAL, NCUR_FIN, MCUR_FIN, FO_MGN_POSTED, CLRBAL, DEM_DR, MGN,"
                                       " NCUR_MGN, MCUR_MGN, MTMVALUE, UNCL_CHQNSE) SELECT :C, :B, 0, 0, :F, :B, :D, :M, 0, 0, :T, 0"
                                       " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE CODE = :C)")
                            .arg(cappcr),
                        {{QStringLiteral("C"), r.text(0)},
                         {QStringLiteral("B"), clr},
                         {QStringLiteral("F"), 500.0 * (i % 2)},
                         {QStringLiteral("D"), i % 4 == 3 ? QVariant() : QVariant(100.0 * i)},
                         {QStringLiteral("M"), margin},
                         {QStringLiteral("T"), mtm}});
        ++i;
    }
    return rows;
}

std::vector<ImportSample> writePayoutSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    QStringList lines{QStringLiteral("CLCODE,CLNAME,CLBANK,CLBANKACNO,CLAMTREQ,CLRMK,SNO")};
    const QString details = qualified(owner, QStringLiteral("BANKDETAILS"));
    const QString master = qualified(owner, QStringLiteral("PARTYMST"));
    int sno = 0;
    for (const Row& r : payoutClients(db, owner)) {
        const std::optional<Row> a = db.first(
            QStringLiteral("SELECT B.BANKNAME, P.PAR_NAME FROM %1 B JOIN %2 P ON P.PAR_CODE = B.CLIENTCODE"
                           " WHERE B.CLIENTCODE = :C AND B.BANKACNO = :A")
                .arg(details, master),
            {{QStringLiteral("C"), r.text(0)}, {QStringLiteral("A"), r.text(1)}});
        if (!a) continue;
        ++sno;
        // The file has no quoting: a comma would shift the fields.
        auto field = [](QString s) { return s.replace(QLatin1Char(','), QLatin1Char(' ')); };
        lines << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                     .arg(r.text(0), field(a->text(1)), field(a->text(0)), r.text(1))
                     .arg(5000.0 * ((sno % 4) + 1), 0, 'f', 2)
                     .arg(sno % 3 == 0 ? QStringLiteral("URGENT") : QString())
                     .arg(sno);
    }
    if (sno == 0) return {};
    makePrivateFolder(folder);
    const QString name = QStringLiteral("PAYOUT_REQUEST_%1.csv").arg(date.toString(QStringLiteral("ddMMyyyy")));
    TextFile f(QDir(folder).filePath(name));
    f.writeLines(lines);
    f.commit();
    return {{name, QStringLiteral("Payout Voucher Post"), QStringLiteral("Payout request file")}};
}

}  // namespace tamvex
