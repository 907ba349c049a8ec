#include "core/DemoClearingMember.h"

#include "core/tables/CpMasterTable.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addClearingMemberDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    ensureTable(db, owner, kEnCpMaster);
    const char* const participants[][5] = {{"FPI", "CPB0001", "NORTHSTAR GLOBAL FUND", "AAACN1111F", "BSE"},
                                           {"FPI", "CPF0001", "EASTBRIDGE EQUITY FUND", "AAACE2222F", "FO"},
                                           {"MF", "CPF0002", "SUNRISE MUTUAL FUND", "AAACS3333F", "FO"},
                                           {"FPI", "CPC0001", "BLUEWATER CURRENCY FUND", "AAACB4444F", "CD"},
                                           {"", "CPM0001", "GOLDLEAF COMMODITIES", "", "MCX"},
                                           {"CORP", "CPN0001", "HARVEST AGRO TRADE", "AAACH5555F", "NCDEX"}};
    auto b = db.bulkInsert(qualified(owner, QStringLiteral("EN_CPMASTER")),
                           {QStringLiteral("CATEGORY"), QStringLiteral("CPCODE"), QStringLiteral("CLIENTNAME"), QStringLiteral("PAN"),
                            QStringLiteral("EXCHANGE"), QStringLiteral("UDATE")});
    for (QDate d = days.back().addDays(-6); d <= days.back(); d = d.addDays(1))
        for (const auto& p : participants)
            b->add({QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]), QLatin1String(p[4]), d});
    qint64 rows = b->finish();
    // One in a hundred F&O clients is a trading member of the clearing member: its collateral
    // deposited as "B" counts as its own.
    rows += db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, TMID, CLIENTID, ACTIVE) SELECT 'NFO', CONCAT('TM', SUBSTR(PAR_CODE, 2)),"
                                   " PAR_CODE, 'Y' FROM %2 WHERE PAR_CODE LIKE :L AND SUBSTR(ACTIVEFLAG, 3, 1) = '1'")
                        .arg(qualified(owner, QStringLiteral("TMMASTER")), qualified(owner, QStringLiteral("PARTYMST"))),
                    {{QStringLiteral("L"), QStringLiteral("C%00")}});
    return rows;
}

}  // namespace tamvex
