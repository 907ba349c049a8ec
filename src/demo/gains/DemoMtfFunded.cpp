#include "demo/gains/DemoMtfFunded.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addMtfFundedDemoRows(Db& db, const QString& owner, const QDate& mtfDay)
{
    const QString master = qualified(owner, QStringLiteral("PARTYMST"));
    // The day's adjustments, one a client; 0 is listed but not posted, 1234.565 posts 1234.57.
    static const double kAmounts[] = {1523.45, -842.10, 3250, -12.35, 0, 1234.565, -4075.8, 610.25};
    constexpr size_t kClients = std::size(kAmounts);
    const QRegularExpression clientCode(QStringLiteral("^C[0-9]+$"));
    struct Client {
        QString code, name;
    };
    // Clients with an MTF funding account first; one without is listed too (never posted).
    std::vector<Client> funded, other;
    const auto pick = [&](const QString& where, std::vector<Client>& into, size_t most) {
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, PAR_NAME FROM %1 WHERE PAR_CODE LIKE 'C%' AND %2"
                                                   " ORDER BY PAR_CODE LIMIT 200")
                                        .arg(master, where))) {
            if (into.size() == most) break;
            if (clientCode.match(r.text(0)).hasMatch()) into.push_back({r.text(0), r.text(1)});
        }
    };
    pick(QStringLiteral("MGNCODE IS NOT NULL"), funded, kClients - 1);
    pick(QStringLiteral("MGNCODE IS NULL"), other, kClients - funded.size());
    qint64 rows = 0;
    // A firm too small to have funded clients gets funding accounts for a few.
    for (size_t i = 0, wanted = funded.empty() ? 2 : 0; funded.size() < wanted && i < other.size(); ++i) {
        const Client c = other[i];
        const QString mgn = QStringLiteral("G") + c.code.mid(1);
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, SHORTNM, GROUPCODE, GROUPLEVEL1, BRANCHIND)"
                                       " SELECT :G, :N, :G, 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'HO'"
                                       " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = :G)")
                            .arg(master),
                        {{QStringLiteral("G"), mgn}, {QStringLiteral("N"), QStringLiteral("MGN A/C - ") + c.name}});
        rows += db.exec(QStringLiteral("UPDATE %1 SET MGNCODE = :G WHERE PAR_CODE = :C").arg(master),
                        {{QStringLiteral("G"), mgn}, {QStringLiteral("C"), c.code}});
        funded.push_back(c);
        other.erase(other.begin() + std::ptrdiff_t(i--));
    }
    std::vector<Client> clients = funded;
    if (!other.empty()) clients.push_back(other.front());
    for (size_t i = 0; i < clients.size() && i < kClients; ++i)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (MGNDATE, CCODE, PL) VALUES (:D, :C, :P)")
                            .arg(qualified(owner, QStringLiteral("MTF_PCR"))),
                        {{QStringLiteral("D"), mtfDay}, {QStringLiteral("C"), clients[i].code}, {QStringLiteral("P"), kAmounts[i]}});
    return rows;
}

}  // namespace tamvex
