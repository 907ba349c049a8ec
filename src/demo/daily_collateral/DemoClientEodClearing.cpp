#include "demo/daily_collateral/DemoClientEodClearing.h"

#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addClientEodClearingRows(Db& db, const QString& owner, const QDate& date)
{
    for (const OwnTable* t : {&daily::kEnNmass, &daily::kCollMargin, &daily::kEnSa}) ensureTable(db, owner, *t);
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    const Binds d{{QStringLiteral("D"), date}};
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(t("EN_NMASS")), d)) return 0;
    // The clearing corporation knows a client by its exchange code, the back office by its ledger code.
    std::vector<std::pair<QString, QString>> clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE, NVL(P.SHORTNM, P.PAR_CODE) FROM %1 P WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                               " AND P.CPCODE IS NULL AND EXISTS (SELECT 1 FROM %2 B WHERE B.CODE = P.PAR_CODE AND B.WDATE = :D)"
                                               " ORDER BY P.PAR_CODE LIMIT 40")
                                    .arg(t("PARTYMST"), t("DRCRCODE")),
                                d))
        clients.emplace_back(r.text(0), r.text(1));
    const QString file = QStringLiteral("NMASS_%1.csv").arg(date.toString(QStringLiteral("ddMMyyyy")));
    auto nmass = db.bulkInsert(t("EN_NMASS"), {"WDATE", "CODE", "SEGMENT", "CASH", "NONCASH", "TOTAL_MARGIN", "FILENAME"});
    auto cash = db.bulkInsert(t("COLL_MARGIN"), {"WDATE", "CODE", "ACTUAL_CODE", "SEGMENT", "CASH"});
    auto sa = db.bulkInsert(t("EN_SA"), {"WDATE", "SN_NO", "CODE", "MIN_MRG", "TOTAL_CASH", "TOTOAL_NONCASH", "EXCESS_COLL", "TOT_VAL",
                                         "SHORT_ALLO", "SEGMENT"});
    for (int i = 0; i < int(clients.size()); ++i) {
        const auto& [code, ucc] = clients[size_t(i)];
        // Most clients hold more than their margin; every fifth is short in FO.
        const double cmCash = 20000 + 5000 * (i % 6), cmNoncash = 10000 * (i % 4), cmMargin = 5000 + 2500 * (i % 7);
        nmass->add({date, ucc, QStringLiteral("CM"), cmCash, cmNoncash, cmMargin, file});
        cash->add({date, code, ucc, QStringLiteral("CM"), cmCash - 1000 * (i % 3)});
        if (i % 3 != 0) {
            const double foCash = 30000 + 10000 * (i % 4), foNoncash = 15000 * (i % 3), foMargin = i % 5 == 0 ? 90000.0 : 12000 + 4000 * (i % 5);
            nmass->add({date, ucc, QStringLiteral("FO"), foCash, foNoncash, foMargin, file});
            cash->add({date, code, ucc, QStringLiteral("FO"), foCash});
        }
        const double total = cmCash + cmNoncash;
        sa->add({date, QString::number(i + 1), ucc, cmMargin, cmCash, cmNoncash, total - cmMargin, total, i % 4 == 0 ? 2500.0 : 0.0,
                 QStringLiteral("CM")});
    }
    return nmass->finish() + cash->finish() + sa->finish();
}

}  // namespace tamvex
