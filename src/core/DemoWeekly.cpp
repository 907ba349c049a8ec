#include "core/DemoWeekly.h"

#include <QStringList>
#include <random>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 weeklyDemoPairs(int clients) { return std::max(1, clients); }

qint64 createWeeklyDemoRows(Db& db, const QString& owner, qint64& nextControl, quint64 seed, const QDate& from)
{
    struct DemoHolder {
        QString code, mgn, coll;
    };
    std::vector<DemoHolder> clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, MGNCODE, COLLCODE FROM %1 WHERE PAR_CODE LIKE 'C%'"
                                               " AND GROUPCODE = 'Sundry Debtors/Creditors' ORDER BY PAR_CODE")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST")))))
        clients.push_back({r.text(0), r.text(1), r.text(2)});
    QStringList scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 ORDER BY SH_CODE").arg(qualified(owner, QStringLiteral("SHAREMST")))))
        scrips << r.text(0);
    if (clients.empty() || scrips.isEmpty()) return 0;

    std::mt19937_64 rng(seed ^ 0x5745454B4C59ULL);
    const auto below = [&](qint64 n) { return qint64(rng() % quint64(std::max<qint64>(1, n))); };
    auto demat = db.bulkInsert(qualified(owner, QStringLiteral("DEMATLGR")),
                               {"DDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "DEBIT", "CREDIT", "TRXTYPE", "CONTROLNO"});
    const QString firm = QStringLiteral("BEN01");
    const qint64 pairs = weeklyDemoPairs(int(clients.size()));
    qint64 rows = 0;
    for (qint64 i = 0; i < pairs; ++i) {
        const DemoHolder& c = clients[size_t(below(qint64(clients.size())))];
        // A few holdings stand under the client's margin or collateral account code.
        QString account = c.code;
        if (!c.mgn.isEmpty() && below(4) == 0) account = c.mgn;
        else if (!c.coll.isEmpty() && below(4) == 0) account = c.coll;
        const QDate day = from.addDays(below(60));
        const QString scrip = scrips[int(below(scrips.size()))];
        const double qty = double(1 + below(500));
        const qint64 control = nextControl++;
        demat->add({day, account, firm, scrip, 0.0, qty, QStringLiteral("C"), control});
        demat->add({day, firm, account, scrip, qty, 0.0, QStringLiteral("C"), control});
        rows += 2;
    }
    demat->finish();

    auto deposits = db.bulkInsert(qualified(owner, QStringLiteral("SECURITYDEPOSIT")),
                                  {"CLIENTCD", "SCRIPCD", "TRXDATE", "DQTYCREDIT", "DQTYDEBIT", "REFNO"});
    for (const DemoHolder& c : clients) {
        if (below(20) != 0) continue;
        for (qint64 k = 1 + below(2); k > 0; --k) {
            deposits->add({c.code, scrips[int(below(scrips.size()))], from.addDays(below(90)), double(10 + below(990)), 0.0,
                           QStringLiteral("DEP")});
            ++rows;
        }
    }
    deposits->finish();
    return rows;
}

}  // namespace tamvex
