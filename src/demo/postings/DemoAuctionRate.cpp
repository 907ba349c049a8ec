#include "demo/postings/DemoAuctionRate.h"

#include <QDate>

#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "postings/auction_rate/AuctionRate.h"

namespace tamvex {

namespace {

const char* const kControlAc = "AUCPROV";

QString key(const char* name) { return QString::fromLatin1(name); }

}  // namespace

qint64 addAuctionRateDemoRows(Db& db, const QString& owner, QString* settNo)
{
    const QString settFile = qualified(owner, key("SETTFILE"));
    const std::optional<Row> sett = db.first(
        QStringLiteral("SELECT SETTNO, PERIODFROM FROM %1 WHERE SUBSTR(SETTNO, 1, 2) = 'NN'"
                       " ORDER BY PERIODFROM DESC, SETTNO LIMIT 1 OFFSET 2")
            .arg(settFile));
    if (!sett) return 0;
    const QString s = sett->text(0);
    const QDate from = sett->date(1);
    auto next = [&](const char* type) {
        return db.scalar(QStringLiteral("SELECT SETTNO FROM %1 WHERE SUBSTR(SETTNO, 1, 2) = :T AND PERIODFROM > :P"
                                        " ORDER BY PERIODFROM, SETTNO LIMIT 1")
                             .arg(settFile),
                         {{key("T"), key(type)}, {key("P"), from}})
            .toString();
    };
    const QString ng = next("NG");
    std::vector<QString> clients, scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE LIKE 'C%' ORDER BY PAR_CODE LIMIT 4")
                                    .arg(qualified(owner, key("PARTYMST")))))
        clients.push_back(r.text(0));
    // Scrips with one closing rate of that settlement (the demo's rates; a second one would list
    // the shortfall twice).
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 H WHERE (SELECT COUNT(*) FROM %2 R"
                                               " WHERE R.RATE_CODE = H.SH_CODE AND R.RATE_SETTNO = :S) = 1"
                                               " ORDER BY SH_CODE LIMIT 3")
                                    .arg(qualified(owner, key("SHAREMST")), qualified(owner, key("RATEFILE"))),
                                {{key("S"), ng}}))
        scrips.push_back(r.text(0));
    if (clients.size() < 4 || scrips.size() < 3 || ng.isEmpty()) return 0;
    qint64 rows = 0;
    // The obligations (type C, the client's own row) and the deliveries from the pool (type B,
    // the client in CLIENTTO): 100 owed and 40 delivered, 50 owed, 25 owed and delivered, 10
    // owed; a payout of 30; the market's own row is never listed.
    const struct {
        const char* type;
        int client;  // -1: the market
        int scrip;
        double debit, credit;
    } moves[] = {{"C", 0, 0, 100, 0}, {"B", 0, 0, 0, 40}, {"C", 1, 1, 50, 0}, {"C", 2, 0, 25, 0},
                 {"B", 2, 0, 0, 25},  {"C", 3, 2, 10, 0}, {"C", 2, 1, 0, 30}, {"C", -1, 0, 0, 175}};
    auto lgr = db.bulkInsert(qualified(owner, key("DEMATLGR")),
                             {key("DDATE"), key("SETTNO"), key("TRXTYPE"), key("CLIENTCD"), key("CLIENTTO"),
                              key("SCRIPCD"), key("DEBIT"), key("CREDIT")});
    for (const auto& m : moves) {
        const QString client = m.client < 0 ? key("MKT") : clients[size_t(m.client)];
        const bool pool = QLatin1String(m.type) == QLatin1String("B");
        lgr->add({from, s, key(m.type), pool ? key("POOL01") : client, pool ? QVariant(client) : QVariant(),
                  scrips[size_t(m.scrip)], m.debit, m.credit});
    }
    rows += lgr->finish();
    rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, BRANCHIND)"
                                   " SELECT :C, 'AUCTION PROVISION', 'Current Liabilities', 'Current Liabilities', 'HO'"
                                   " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = :C)")
                        .arg(qualified(owner, key("PARTYMST"))),
                    {{key("C"), key(kControlAc)}});
    if (settNo) *settNo = s;
    return rows;
}

void addAuctionRateSettings(Settings& settings)
{
    const QString k = QLatin1String(auction_rate::kControlAcKey);
    if (settings.value(k).isEmpty()) settings.setValue(k, key(kControlAc));
}

}  // namespace tamvex
