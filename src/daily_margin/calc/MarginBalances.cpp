#include "daily_margin/calc/MarginBalances.h"

#include <QStringList>

#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"
#include "supervision/collateral/PoolMargin.h"

namespace tamvex::dmargin {

namespace {

// Memory for the grouping of every client's ledger rows (PostgreSQL).
constexpr int kLedgerGroupingMb = 128;

// The union's amount columns, in order.
const char* const kAmounts[] = {"NSEBAL", "BRV", "UNREL_BRV", "CASH", "EPI", "PLG", "COMM_PLG",
                                "CUSA", "POOL", "PEAK", "DELV", "UNREL_STK", "T1", "T2"};

// One member: `code` and `amount` from `rest` (FROM … GROUP BY …), 0 for every other amount.
QString member(const QString& code, const char* column, const QString& amount, const QString& rest)
{
    QStringList cols{code + QStringLiteral(" AS CODE")};
    for (const char* a : kAmounts)
        cols << (qstrcmp(a, column) == 0 ? amount : QStringLiteral("0")) + QStringLiteral(" AS ") + QLatin1String(a);
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
}

// The earlier screen's MTM of the previous bill date (:T1, to T1) and of the older one (:T2,
// to T2) per client, from the margin tables that exist (not the NSE rows).
QStringList billDatesMtm(Session& s)
{
    Catalog cat(s.db());
    const auto at = [&](const QString& owner, const char* t) -> QString {
        const QString o = owner.isEmpty() ? s.USER : owner;
        return cat.tableExists(o, QString::fromLatin1(t)) ? s.table(QString::fromLatin1(t), QString(), o) : QString();
    };
    const QString fo = s.table(QStringLiteral("FOMARGIN")), cu = at(s.gCurrDbUser, "CUMARGIN"),
                  mc = at(s.gComDbUser, "FOMARGIN_MC"), nc = at(s.gComDbUser, "FOMARGIN_NC");
    const QString positive = QStringLiteral("SUM(CASE WHEN MTM > 0 THEN MTM ELSE 0 END)");
    QStringList out;
    const auto add = [&](const QString& table, const char* code, const char* column, const QString& amount, const char* date,
                         const QString& filter = {}) {
        if (table.isEmpty()) return;
        out << member(QLatin1String(code), column, amount,
                      QStringLiteral("FROM %1 WHERE WDATE = :%2%3 GROUP BY %4").arg(table, QLatin1String(date), filter, QLatin1String(code)));
    };
    const QString notNse = QStringLiteral(" AND EXCHANGE <> 'NSE'");
    add(fo, "CLIENTCD", "T1", QStringLiteral("SUM(NVL(MTMLOSS, 0))"), "T1", notNse);
    add(cu, "CLIENTCD", "T1", QStringLiteral("SUM(NVL(MTMLOSS, 0))"), "T1");
    add(mc, "CODE", "T1", QStringLiteral("SUM(NVL(MTM, 0))"), "T1");
    add(nc, "CODE", "T1", positive, "T1");
    add(fo, "CLIENTCD", "T2", QStringLiteral("0"), "T2", notNse);
    add(cu, "CLIENTCD", "T2", QStringLiteral("0"), "T2");
    add(mc, "CODE", "T2", QStringLiteral("SUM(NVL(MTM, 0))"), "T2");
    add(nc, "CODE", "T2", positive, "T2");
    return out;
}

// Securities of the ledger rows `where` valued at the rate date's closing rate, else clearing
// rate, with `factor` of the haircut VAR; per CLIENTTO.
QString valued(Session& s, const char* column, const QString& where, const QString& qty, const QString& factor)
{
    const valuation::RateRows rates{s.table(QStringLiteral("RATEFILE")), s.table(QStringLiteral("CLGRATE")), QStringLiteral(":R")};
    const QString rate = valuation::price(rates), haircut = QStringLiteral("NVL(R.RATE_VAR, NVL(C.RATE_VAR, 0))");
    const QString inner = QStringLiteral("SELECT L.CLIENTTO, L.SCRIPCD, %1 AS RT, %2 AS VR, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS Q"
                                         " FROM %3 L%4 WHERE %5 GROUP BY L.CLIENTTO, L.SCRIPCD, %1, %2"
                                         " HAVING SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) <> 0")
                              .arg(rate, haircut, s.table(QStringLiteral("DEMATLGR")), valuation::rateJoins(rates, QStringLiteral("L.SCRIPCD")),
                                   where);
    return member(QStringLiteral("V.CLIENTTO"), column,
                  QStringLiteral("ROUND(SUM(%1 * (V.RT * %2 / 100)), 2)").arg(qty, factor),
                  QStringLiteral("FROM (%1) V GROUP BY V.CLIENTTO").arg(inner));
}

// The commodity-side pledges: the commodity repledge file of the date when the compliance
// setting says so, else the pledged warehouse receipts over the commodity link at the rate
// date's rates (not rounded); neither without a link.
QString commodityPledges(Session& s)
{
    if (s.gComplianceLogFile == QLatin1String("Y"))
        return member(QStringLiteral("X.CLIENTCD"), "COMM_PLG", QStringLiteral("SUM(X.VALUE_AFTER_HAIRCUT)"),
                      QStringLiteral("FROM %1 X WHERE X.TDATE = :D GROUP BY X.CLIENTCD")
                          .arg(s.table(QStringLiteral("REPLEDGEMCX"), QString(), s.gComDbUser)));
    if (s.gComLink.isEmpty()) return {};
    const QString receipts = daily::staging::warehouseReceipts(s.table(QStringLiteral("STOCKPLEDGE"), s.gComLink, s.gComDbUser),
                                                               s.table(QStringLiteral("STOCKPLEDGERATE"), s.gComLink, s.gComDbUser), false);
    return member(QStringLiteral("W.CODE"), "COMM_PLG", QStringLiteral("SUM(W.VALUE)"),
                  QStringLiteral("FROM (%1) W GROUP BY W.CODE").arg(receipts));
}

// The day's bank payments per client of the master: |credit - debit|, a net 0 kept.
QString bankPayments(Session& s, const QString& vouchers, bool bounceFilter)
{
    return member(QStringLiteral("V.CLIENTCODE"), "PEAK", QStringLiteral("ABS(SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0)))"),
                  QStringLiteral("FROM %1 V JOIN %2 P ON P.PAR_CODE = V.CLIENTCODE WHERE V.VOUTYPE = 'BPV' AND V.VOUDATE = :D"
                                 " AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%'%3"
                                 " AND P.GROUPLEVEL1 LIKE 'Sun%' AND NVL(P.ACSTATUS, 'Enable') <> 'Closed' GROUP BY V.CLIENTCODE")
                      .arg(vouchers, s.table(QStringLiteral("PARTYMST")),
                           bounceFilter ? QStringLiteral(" AND NVL(V.BOUNCE_CHQ, 'N') <> 'Y'") : QString()));
}

}  // namespace

qint64 showdata_bal(Session& s, const DailyMarginOptions& o)
{
    const QString trn = s.table(QStringLiteral("PARTYTRN")), mst = s.table(QStringLiteral("PARTYMST"));
    const QString net = QStringLiteral("SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0))");
    // The clients' own ledger: summed per party first, then kept for the parties of the
    // debtors' group (joining the master to every ledger row costs more than the sums). The
    // ledger is read whole, in stored order: the date range covers most of it.
    const auto clientLedger = [&](const char* column, const QString& filter) {
        return member(QStringLiteral("L.PARTY_CD"), column, QStringLiteral("L.N"),
                      QStringLiteral("FROM (SELECT T.PARTY_CD, %1 AS N FROM %2 T%5 WHERE T.WDATE <= :D AND NVL(T.BOUNCE_CHQ, 'N') <> 'Y'"
                                     " AND NVL(T.TRN_TYPE, 'A') <> 'M'%3 GROUP BY T.PARTY_CD HAVING %1 <> 0) L"
                                     " JOIN %4 P ON P.PAR_CODE = L.PARTY_CD WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'")
                          .arg(net, trn, filter, mst, dialect::fullScan(s.db().engine())));
    };
    QStringList members;
    if (o.balRealDateWise) {
        members << clientLedger("NSEBAL", QStringLiteral(" AND NVL(T.BILLNO, '*') NOT LIKE 'BRV%'"))
                << clientLedger("BRV", QStringLiteral(" AND T.BILLNO LIKE 'BRV%' AND T.REALDATE <= :W"))
                << clientLedger("UNREL_BRV", QStringLiteral(" AND T.BILLNO LIKE 'BRV%' AND (T.REALDATE IS NULL OR T.REALDATE > :W)"));
    } else {
        members << clientLedger("NSEBAL", QString());
    }
    // The margin account's ledger, looked up per client that has one through the ledger's
    // party index (a few clients have one), summed once per client: a scalar subquery
    // filtered on its sum is worked out twice.
    members << member(QStringLiteral("P.PAR_CODE"), "CASH", net,
                      QStringLiteral("FROM %1 P JOIN %2 T ON T.PARTY_CD = P.MARGINACCOUNT WHERE T.WDATE <= :D"
                                     " AND NVL(T.BOUNCE_CHQ, 'N') <> 'Y' GROUP BY P.PAR_CODE HAVING %3 <> 0")
                          .arg(mst, trn, net));
    if (o.afterMay2023())
        members << member(QStringLiteral("E.CODE"), "EPI", QStringLiteral("SUM(E.PER_20)"), QStringLiteral("FROM EPI_CALC E GROUP BY E.CODE"));
    else
        members << member(QStringLiteral("SUBSTR(T.PARTY_CD, 3, 15)"), "EPI", net,
                          QStringLiteral("FROM %1 T WHERE T.PARTY_CD LIKE 'E-%' AND T.WDATE <= :D"
                                         " GROUP BY SUBSTR(T.PARTY_CD, 3, 15) HAVING %2 <> 0")
                              .arg(trn, net));
    const QString debit = QStringLiteral("V.Q");
    // The pledges of every date to the run date: on SQLite looked up date by date through the
    // securities ledger's (DDATE, TRXTYPE) index, a tenth of its rows (reading it whole costs
    // more); PostgreSQL plans the range itself.
    const QString pledgeDates = s.db().engine() == Engine::Sqlite
                                    ? QStringLiteral("L.DDATE IN (SELECT DISTINCT D.DDATE FROM %1 D WHERE D.DDATE <= :D)")
                                          .arg(s.table(QStringLiteral("DEMATLGR")))
                                    : QStringLiteral("L.DDATE <= :D");
    members << valued(s, "PLG", QStringLiteral("L.TRXTYPE = 'M' AND ") + pledgeDates, debit, QStringLiteral("V.VR"))
            << valued(s, "CUSA",
                      QStringLiteral("L.TRXTYPE = 'B' AND L.DDATE <= :D AND L.CLIENTCD IN"
                                     " (SELECT U.CLIENTCD FROM %1 U WHERE U.TYPE = 'CLNT UNPAID')")
                          .arg(s.table(QStringLiteral("SUBCLIENT"))),
                      debit, QStringLiteral("LEAST(V.VR, 80)"));
    if (const QString comm = commodityPledges(s); !comm.isEmpty()) members << comm;
    members << member(QStringLiteral("PM.CODE"), "POOL", QStringLiteral("PM.AMT"),
                      QStringLiteral("FROM (%1) PM")
                          .arg(poolMarginByClient({s.table(QStringLiteral("DEMATLGR")), s.table(QStringLiteral("SHAREMST")),
                                                   s.table(QStringLiteral("SETTFILE")), s.table(QStringLiteral("MARGIN_CLMG02"))},
                                                  QStringLiteral(":D"), PoolNetQty::NonZero)));
    members << bankPayments(s, s.table(QStringLiteral("VOUFILE")), true);
    if (!s.gComLink.isEmpty()) members << bankPayments(s, s.table(QStringLiteral("VOUFILE"), s.gComLink, s.gComDbUser), false);
    members << member(QStringLiteral("T.PARTY_CD"), "DELV", QStringLiteral("ABS(") + net + QLatin1Char(')'),
                      QStringLiteral("FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD WHERE T.WDATE = :D AND T.BILLNO LIKE 'DLV%'"
                                     " AND SUBSTR(T.SETTNO, 1, 2) IN ('NN', 'NW', 'BR', 'BO', 'NU', 'NG', 'BU', 'BG')"
                                     " AND P.GROUPLEVEL1 LIKE 'Sun%' AND NVL(P.ACSTATUS, 'Enable') <> 'Closed'"
                                     " GROUP BY T.PARTY_CD HAVING %3 < 0")
                          .arg(trn, mst, net));
    members << valued(s, "UNREL_STK", QStringLiteral("L.TRXTYPE = 'M' AND L.DDATE = :D AND L.CREDIT > 0"),
                      QStringLiteral("ABS(V.Q)"), QStringLiteral("V.VR"));
    if (o.earlierScreen) members << billDatesMtm(s);

    const bool after = o.afterMay2023();
    const auto sum = [](const char* c) { return QStringLiteral("SUM(U.%1)").arg(QLatin1String(c)); };
    const QString round = QStringLiteral("ROUND(%1, 2) AS %2");
    const auto col = [&](const char* c, bool zeroLater) {
        return (zeroLater && after ? QStringLiteral("0 AS %1") : round.arg(sum(c), QStringLiteral("%1"))).arg(QLatin1String(c));
    };
    // T1 and T2 (the earlier screen's alone) count in TOTAL only; the earlier screen counts
    // COMM_PLG in neither total.
    const QString totalPeak =
        (after ? QStringLiteral("SUM(U.NSEBAL) + SUM(U.BRV) + SUM(U.CASH) + SUM(U.PLG)")
               : QStringLiteral("SUM(U.NSEBAL) + SUM(U.BRV) + SUM(U.CASH) + SUM(U.EPI) + SUM(U.PLG) + SUM(U.CUSA) + SUM(U.POOL)")) +
        (o.earlierScreen ? QString() : QStringLiteral(" + SUM(U.COMM_PLG)"));
    const QString total = totalPeak + QStringLiteral(" + SUM(U.T1) + SUM(U.T2)");
    // The members summed per code first; the master's row of each code after.
    const QStringList stored = {"NSEBAL", "CASH", "EPI", "PLG", "COMM_PLG", "CUSA", "POOL", "PEAK", "DELV", "UNREL_STK", "T1", "T2",
                                "TOTAL", "BRV", "UNREL_BRV", "TOTAL_PEAK"};
    const QString sums =
        QStringList{col("NSEBAL", false), col("CASH", false), col("EPI", false), col("PLG", false), col("COMM_PLG", false),
                    col("CUSA", true), col("POOL", true), col("PEAK", false), col("DELV", true), col("UNREL_STK", false),
                    col("T1", false), col("T2", false), round.arg(total, QStringLiteral("TOTAL")), col("BRV", false),
                    col("UNREL_BRV", false), round.arg(totalPeak, QStringLiteral("TOTAL_PEAK"))}
            .join(QStringLiteral(", "));
    QStringList picked;
    for (const QString& c : stored) picked << QStringLiteral("G.") + c;
    const QString sql = QStringLiteral("INSERT INTO SYSADM.MARGIN_BAL (WDATE, CLIENTCD, %1) SELECT :D, P.PAR_CODE, %2"
                                       " FROM (SELECT U.CODE, %3 FROM (%4) U GROUP BY U.CODE) G JOIN %5 P ON P.PAR_CODE = G.CODE")
                            .arg(stored.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), sums,
                                 members.join(QStringLiteral(" UNION ALL ")), mst);
    // Every client's ledger grouped in memory (at 4 MB it spills hundreds of MB in batches).
    return execWithWorkMemory(s.db(), sql, {{QStringLiteral("D"), o.runDate},
                             {QStringLiteral("R"), o.rateDate},
                             {QStringLiteral("RDATE"), o.rateDate},
                             {QStringLiteral("W"), o.realisedBy},
                             {QStringLiteral("T1"), o.t1Date},
                             {QStringLiteral("T2"), o.t2Date}}, kLedgerGroupingMb);
}

}  // namespace tamvex::dmargin
