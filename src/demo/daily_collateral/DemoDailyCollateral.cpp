#include "demo/daily_collateral/DemoDailyCollateral.h"

#include <QDate>
#include <vector>

#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace {

const char* const kDemoProCode = "PROP01";
const char* const kDemoRepledgeAccount = "RPG-CM";

}  // namespace

qint64 addDemoCollectorSources(Db& db, const QString& owner, int marginDays)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    for (const OwnTable* table : {&daily::kAllocationPro, &daily::kAllocationMrg, &daily::kAllocationMrg1, &daily::kAllocationMrg2,
                                  &daily::kCashAllocate, &daily::kSelfCc, &daily::kProBg, &daily::kRepledgeAccount,
                                  &daily::kAllocationSeq})
        ensureTable(db, owner, *table);
    const auto empty = [&](const char* table, const QString& where = {}) {
        return !db.first(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(t(table), where));
    };

    Transaction tx(db);
    qint64 n = 0;
    // Margin pledges: the clients' pledges to the firm's pledge account, each movement again
    // as a margin-pledge row under the client's trading code; every fourth pledge repledged
    // in half to the clearing corporation.
    if (empty("DEMATLGR", QStringLiteral(" WHERE TRXTYPE = 'M'"))) {
        const QString pledges = QStringLiteral(" FROM %1 D JOIN %2 P ON P.PAR_CODE = D.CLIENTTO WHERE D.TRXTYPE = 'L'"
                                               " AND D.CLIENTCD = 'PLG-NSE'")
                                    .arg(t("DEMATLGR"), t("PARTYMST"));
        const QString columns = QStringLiteral("SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT,"
                                               " TRXTYPE, TRADING_CODE, CONTROLNO");
        n += db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT 'MPLG', D.DDATE, D.DDATE, D.CLIENTCD, D.CLIENTTO, D.SCRIPCD, D.ISINCODE,"
                                    " D.DEBIT, D.CREDIT, 'M', NVL(P.SHORTNM, P.PAR_CODE), D.CONTROLNO%3")
                         .arg(t("DEMATLGR"), columns, pledges));
        n += db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT 'RPLG', D.DDATE, D.DDATE, :RPG, D.CLIENTTO, D.SCRIPCD, D.ISINCODE,"
                                    " ROUND(D.DEBIT / 2), 0, 'R', NVL(P.SHORTNM, P.PAR_CODE), D.CONTROLNO%3"
                                    " AND D.DEBIT > 0 AND MOD(D.CONTROLNO, 4) = 0")
                         .arg(t("DEMATLGR"), columns, pledges),
                     {{QStringLiteral("RPG"), QString::fromLatin1(kDemoRepledgeAccount)}});
    }
    if (empty("REPLEDGE_ACCOUNT"))
        n += db.exec(QStringLiteral("INSERT INTO %1 (CM_NSDL, FO_NSDL) VALUES (:RPG, 'RPG-FO')").arg(t("REPLEDGE_ACCOUNT")),
                     {{QStringLiteral("RPG"), QString::fromLatin1(kDemoRepledgeAccount)}});
    if (empty("SELFCC"))
        for (const char* segment : {"CM", "FO", "CD", "MCX", "NCDEX"})
            n += db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, FLAG, SEGMENTPAN, PROID) SELECT :S, 'Y', MAX(PANNO), :P FROM %2")
                                    .arg(t("SELFCC"), t("PARA")),
                         {{QStringLiteral("S"), QString::fromLatin1(segment)}, {QStringLiteral("P"), QString::fromLatin1(kDemoProCode)}});

    // The firm's own account ("PRO Client" of the daily reporting and the margin detail).
    ensureColumns(db, owner, kParaOptions);
    n += db.exec(QStringLiteral("UPDATE %1 SET PRO_CLIENT = :P WHERE PRO_CLIENT IS NULL").arg(t("PARA")),
                 {{QStringLiteral("P"), QString::fromLatin1(kDemoProCode)}});

    // The segment order of the remaining deposits, as the margin detail seeds it.
    if (empty("ALLOCATION_SEQ")) {
        for (const auto& [segment, place] : daily::allocationSeqDefaults())
            n += db.exec(QStringLiteral("INSERT INTO %1 (SEG, SEQ) VALUES (:S, :Q)").arg(t("ALLOCATION_SEQ")),
                         {{QStringLiteral("S"), segment}, {QStringLiteral("Q"), qint64(place)}});
    }

    // The last margin dates: the broker's cash, deposits and guarantees with the clearing
    // corporations, and its guarantees per segment. The margin detail Calc allocates them.
    std::vector<QDate> days;
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT WDATE FROM %1 ORDER BY WDATE DESC LIMIT %2")
                                    .arg(t("FOMARGIN"))
                                    .arg(marginDays)))
        days.push_back(r.date(0));
    for (const QDate& day : days) {
        const Binds d{{QStringLiteral("D"), day}};
        if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(t("CASH_ALLOCATE")), d)) continue;
        n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, CM_CASH, CM_FD, CM_FUNDED_BG, CM_NONFUNDED_BG, FO_CASH, FO_FD, FO_FUNDED_BG,"
                                    " FO_NONFUNDED_BG, MCX_CASH, MCX_FD, BANKBALANCE)"
                                    " VALUES (:D, 'ALL', 25000000, 5000000, 2500000, 1000000, 90000000, 20000000, 10000000, 5000000,"
                                    " 8000000, 1000000, 40000000)")
                         .arg(t("CASH_ALLOCATE")),
                     d);
        for (const char* segment : {"CM", "FO"})
            n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, SEGMENT, FUND_BG, NON_FUND_BG) VALUES (:D, :S, :S, 500000, 250000)")
                             .arg(t("PROBG")),
                         {{QStringLiteral("D"), day}, {QStringLiteral("S"), QString::fromLatin1(segment)}});
        // The firm's own account's margin in F&O (beyond its guarantee: the broker's cash covers
        // the rest) and on MCX, wherever the date has margins of that exchange.
        n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, EXCHANGE, FILETYPE, MARGIN, TOTALMGN, INITMARGIN, ACTUALCODE, TYPE)"
                                    " SELECT M.WDATE, :P, M.EXCHANGE, MAX(M.FILETYPE), A.AMT, A.AMT, A.AMT, :P, MAX(M.TYPE) FROM %1 M"
                                    " JOIN (SELECT 'NFO' AS EXCH, 6500000 AS AMT UNION ALL SELECT 'MCX', 1500000) A ON A.EXCH = M.EXCHANGE"
                                    " WHERE M.WDATE = :D GROUP BY M.WDATE, M.EXCHANGE, A.AMT")
                         .arg(t("FOMARGIN")),
                     {{QStringLiteral("D"), day}, {QStringLiteral("P"), QString::fromLatin1(kDemoProCode)}});
    }
    tx.commit();
    return n;
}

}  // namespace tamvex
