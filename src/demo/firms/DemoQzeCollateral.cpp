#include "demo/firms/DemoQzeCollateral.h"

#include <QStringList>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addQzeCollateralDemoRows(Db& db, const QString& owner)
{
    auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    // Clients with ledger entries and securities held, to stand as the linked accounts.
    std::vector<QString> linked;
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE FROM %1 P WHERE P.PAR_CODE LIKE 'C%'"
                                               " AND EXISTS (SELECT 1 FROM %2 D WHERE D.CLIENTTO = P.PAR_CODE AND D.TRXTYPE = 'B')"
                                               " AND EXISTS (SELECT 1 FROM %3 T WHERE T.PARTY_CD = P.PAR_CODE)"
                                               " ORDER BY P.PAR_CODE LIMIT 8")
                                    .arg(t("PARTYMST"), t("DEMATLGR"), t("PARTYTRN"))))
        linked.push_back(r.text(0));
    if (linked.size() < 8) return 0;
    QStringList branches;
    for (const Row& r : db.rows(QStringLiteral("SELECT CODE FROM %1 WHERE CODE IS NOT NULL ORDER BY CODE LIMIT 2").arg(t("BRANCHMST"))))
        branches << r.text(0);
    while (branches.size() < 2) branches << QStringLiteral("HO");
    const char* const names[] = {"QZE BRANCH COLLATERAL ONE", "QZE BRANCH COLLATERAL TWO"};
    qint64 rows = 0;
    for (int i = 0; i < 2; ++i)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1, ACSTATUS, MARGINACCOUNT,"
                                       " FODAILYDIFFCODE, FODAILYMARGINCODE, FOLINKCODE) VALUES (:CODE, :NAME, :BR,"
                                       " 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'Enabled', :L1, :L2, :L3, :L4)")
                            .arg(t("PARTYMST")),
                        {{QStringLiteral("CODE"), QStringLiteral("QZCOLL%1BR").arg(i + 1)},
                         {QStringLiteral("NAME"), QString::fromLatin1(names[i])},
                         {QStringLiteral("BR"), branches[i]},
                         {QStringLiteral("L1"), linked[size_t(4 * i)]},
                         {QStringLiteral("L2"), linked[size_t(4 * i + 1)]},
                         {QStringLiteral("L3"), linked[size_t(4 * i + 2)]},
                         {QStringLiteral("L4"), linked[size_t(4 * i + 3)]}});
    return rows;
}

}  // namespace tamvex
