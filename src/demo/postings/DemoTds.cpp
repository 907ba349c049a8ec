#include "demo/postings/DemoTds.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addTdsDemoRows(Db& db, const QString& owner)
{
    const QString master = qualified(owner, QStringLiteral("PARTYMST"));
    qint64 rows = 0;
    const struct {
        const char *code, *name;
        double rate;
    } accounts[] = {{"TDS194H", "TDS PAYABLE-194H-COMMISSION", 5}, {"TDS194J", "TDS PAYABLE-194J-PROFESSIONAL", 10}};
    for (const auto& a : accounts)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, BRANCHIND, TDSPER)"
                                       " SELECT :C, :N, 'Current Liabilities', 'Current Liabilities', 'HO', :R"
                                       " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = :C)")
                            .arg(master),
                        {{QStringLiteral("C"), QString::fromLatin1(a.code)},
                         {QStringLiteral("N"), QString::fromLatin1(a.name)},
                         {QStringLiteral("R"), a.rate}});
    // Deductees need a PAN on the report.
    rows += db.exec(QStringLiteral("UPDATE %1 SET ITAXNO = 'AAAPT' || LPAD(SUBSTR(PAR_CODE, 2), 4, '0') || 'T'"
                                   " WHERE ITAXNO IS NULL AND PAR_CODE LIKE 'C%' AND LENGTH(PAR_CODE) <= 5")
                        .arg(master));
    return rows;
}

}  // namespace tamvex
