#include "core/DemoFinBank.h"

#include "core/tables/DailyCollateralTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addFinBankDemoData(Db& db, const QString& owner)
{
    const char* const accounts[][3] = {{"HDFCCLT", "50200012345678", "HDFC0000240"},
                                       {"ICICICLT", "000405012345", "ICIC0000004"},
                                       {"HDFCCLG", "50200087654321", "HDFC0000240"},
                                       {"AXISOWN", "917020012345678", "UTIB0000009"}};
    qint64 changed = 0;
    for (const auto& a : accounts)
        changed += db.exec(QStringLiteral("UPDATE %1 SET BANKACNO1 = :N, IFSCCODE = :I WHERE PAR_CODE = :C")
                               .arg(qualified(owner, QStringLiteral("PARTYMST"))),
                           {{QStringLiteral("N"), QLatin1String(a[1])}, {QStringLiteral("I"), QLatin1String(a[2])},
                            {QStringLiteral("C"), QLatin1String(a[0])}});
    // The 14022022 ledger file reads the option MTM (none in the demo).
    ensureTable(db, owner, kEnOptMtm);
    return changed;
}

}  // namespace tamvex
