#include "core/DemoRegistrations.h"

#include "core/tables/ClearingImportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addDemoRegistrations(Db& db, const QString& owner, const std::vector<QDate>& dates)
{
    ensureTable(db, owner, kUccCode);
    // NSE cash and F&O, BSE cash, MCX and NCDEX; a closed account is registered inactive.
    const QString insert =
        QStringLiteral(
            "INSERT INTO %1 (CODE, EXCH, FILETYPE, TDATE, SEG, ACTIVE, PANNO, EMAIL, MOBILENO, BANKAC, DEMATACNO)"
            " SELECT F.PARTY_CD, DECODE(F.EXCHANGE, 'NFO', 'NSE', F.EXCHANGE),"
            " DECODE(F.EXCHANGE, 'NSE', 'C', 'NFO', 'F', 'BSE', 'I', 'MCX', 'M', 'N'), :D,"
            " DECODE(F.EXCHANGE, 'NFO', 'FO', 'MCX', 'MCX', 'NCDEX', 'NCDEX', 'CM'),"
            " DECODE(F.ENABLEFLAG, 'Closed', 'N', 'Y'), P.ITAXNO, P.EMAILNO, P.MOBILENOS, P.BANKACNO1,"
            " CONCAT(P.DPCODE, P.DPACCOUNTNO)"
            " FROM %2 F JOIN %3 P ON P.PAR_CODE = F.PARTY_CD"
            " WHERE F.EXCHANGE IN ('NSE', 'NFO', 'BSE', 'MCX', 'NCDEX')")
            .arg(qualified(owner, QString::fromLatin1(kUccCode.name)), qualified(owner, QStringLiteral("PARTYMST_FIXES")),
                 qualified(owner, QStringLiteral("PARTYMST")));
    qint64 rows = 0;
    for (const QDate& date : dates) rows += db.exec(insert, {{QStringLiteral("D"), date}});
    return rows;
}

}  // namespace tamvex
