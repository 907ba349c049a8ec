#include "supervision/DrcrCom.h"

#include "core/Session.h"
#include "platform/db/Ddl.h"
#include "supervision/BalanceOptions.h"
#include "supervision/BalanceSql.h"

namespace tamvex {

using namespace balance;

namespace {

// Client A with its exchange registration C, and the per-account-and-exchange figures Q.
class ComParts {
public:
    explicit ComParts(const Context& ctx) : ctx_(ctx) {}

    // The client's own ledger of C's exchange, outer: a registration without rows gives 0.
    // `figures` is ALL (every row) or NB (no bank vouchers); `exceptFolded` leaves out codes
    // that are cash-margin or fixed-deposit accounts.
    Part own(const char* figures, bool exceptFolded) const
    {
        const QString f = QLatin1String(figures);
        QString join, where;
        if (exceptFolded) {
            join = QStringLiteral(" LEFT JOIN (SELECT CASHMARGINACCOUNTCODE AS XCODE FROM %1 WHERE CASHMARGINACCOUNTCODE IS NOT NULL"
                                  " UNION SELECT FDRCODE AS XCODE FROM %2 WHERE FDRCODE IS NOT NULL) X ON X.XCODE = A.PAR_CODE")
                       .arg(ctx_.t(QStringLiteral("PARTYMST_FIXES")), ctx_.t(QStringLiteral("PARTYMST")));
            where = QStringLiteral(" AND X.XCODE IS NULL");
        }
        return part(QStringLiteral("NVL(Q.%1_BAL, 0)").arg(f), false,
                    QStringLiteral("LEFT JOIN %1 Q ON Q.PARTY_CD = A.PAR_CODE AND Q.EXCHANGE = C.EXCHANGE%2")
                        .arg(QLatin1String(kLedgerTable), join),
                    QStringLiteral(" AND (NVL(Q.ALL_CNT, 0) = 0 OR Q.%1_CNT > 0)").arg(f) + where);
    }

    // A folded account of the registration (C.<column>) or of the client (A.FDRCODE), every
    // row by posting date, counted into BAL and CASH.
    Part folded(const QString& account, const QString& where = {}) const
    {
        return part(QStringLiteral("Q.ALL_BAL"), true,
                    QStringLiteral("JOIN %1 Q ON Q.PARTY_CD = %2 AND Q.EXCHANGE = C.EXCHANGE").arg(QLatin1String(kLedgerTable), account),
                    QStringLiteral(" AND Q.ALL_CNT > 0") + where);
    }

    // The client's bank vouchers of C's exchange whose voucher is real by the as-on date.
    Part bankVouchers() const
    {
        return part(QStringLiteral("Q.RV_BAL"), false,
                    QStringLiteral("JOIN %1 Q ON Q.PARTY_CD = A.PAR_CODE AND Q.EXCHANGE = C.EXCHANGE").arg(QLatin1String(kLedgerTable)),
                    QStringLiteral(" AND Q.RV_CNT > 0"));
    }

private:
    Part part(const QString& bal, bool cash, const QString& join, const QString& where) const
    {
        Part p;
        p.bal = bal;
        if (cash) p.cash = bal;
        const std::pair<Exch, const char*> columns[] = {{MCX, "MCX"}, {NCDEX, "NCDEX"}, {NMCE, "NMCE"}, {ICEX, "ICEX"}};
        for (const auto& [column, exchange] : columns)
            p.exch[size_t(column)] =
                QStringLiteral("CASE WHEN C.EXCHANGE = '%1' THEN %2 ELSE 0 END").arg(QLatin1String(exchange), bal);
        p.from = QStringLiteral("FROM %1 A JOIN %2 C ON C.PARTY_CD = A.PAR_CODE %3 WHERE %4%5")
                     .arg(ctx_.t(QStringLiteral("PARTYMST")), ctx_.t(QStringLiteral("PARTYMST_FIXES")), join, conditions(), where);
        return p;
    }

    // The client conditions on A and its registration C.
    QString conditions() const
    {
        QString c = ctx_.clientScope(QStringLiteral("A")) + ctx_.filters(QStringLiteral("A"), ProCodes | PanNo | MobileNo | EmailNo);
        if (ctx_.session().gInclClosed == QLatin1String("N")) c += QStringLiteral(" AND NVL(C.ENABLEFLAG, 'Enable') <> 'Closed'");
        if (!ctx_.options().includeTmCode) c += QStringLiteral(" AND NVL(A.BRANCHIND, 'HO') NOT LIKE 'TM%'");
        return c;
    }

    const Context& ctx_;
};

}  // namespace

void DRCR_COM(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    Db& db = ctx.db();

    // Per account and exchange: the rows up to the date (ALL), those of them that are no
    // bank vouchers (NB), and the bank voucher rows whose voucher is real by the date,
    // whatever their posting date (RV).
    const QString amt = amount(QStringLiteral("B"));
    const QString bank = bankVoucher(QStringLiteral("B"));
    const QString ledger = ctx.t(QStringLiteral("PARTYTRN"));
    const QString rows =
        QStringLiteral("SELECT B.PARTY_CD, B.EXCHANGE, CASE WHEN %1 THEN 1 ELSE 0 END AS BK, 0 AS RV, %2 AS AMT FROM %3"
                       " WHERE B.WDATE <= :ASON AND B.EXCHANGE IS NOT NULL"
                       " UNION ALL SELECT B.PARTY_CD, B.EXCHANGE, 1 AS BK, 1 AS RV, %2 AS AMT FROM %3"
                       " WHERE B.EXCHANGE IS NOT NULL AND %1 AND %4")
            .arg(bank, amt, ctx.scanned(ledger, QStringLiteral("B")), ctx.realByDate(QStringLiteral("B"), ledger, false));
    const QString figures =
        QStringLiteral("SELECT PARTY_CD, EXCHANGE,"
                       " SUM(CASE WHEN RV = 0 THEN AMT ELSE 0 END) AS ALL_BAL, SUM(CASE WHEN RV = 0 THEN 1 ELSE 0 END) AS ALL_CNT,"
                       " SUM(CASE WHEN RV = 0 AND BK = 0 THEN AMT ELSE 0 END) AS NB_BAL,"
                       " SUM(CASE WHEN RV = 0 AND BK = 0 THEN 1 ELSE 0 END) AS NB_CNT,"
                       " SUM(CASE WHEN RV = 1 THEN AMT ELSE 0 END) AS RV_BAL, SUM(CASE WHEN RV = 1 THEN 1 ELSE 0 END) AS RV_CNT"
                       " FROM (%1) R GROUP BY PARTY_CD, EXCHANGE")
            .arg(rows);
    ddl::dropTempTable(db, QLatin1String(kLedgerTable));
    ddl::createTempTableAs(db, QLatin1String(kLedgerTable), figures, ctx.binds());
    db.exec(QStringLiteral("ANALYZE ") + QLatin1String(kLedgerTable));

    const ComParts com(ctx);
    const QString daily = QStringLiteral("C.DAILYMARGINACCOUNTCODE");
    const QString notOwn = QStringLiteral(" AND C.DAILYMARGINACCOUNTCODE <> A.PAR_CODE");

    // Every entry by its posting date.
    const std::vector<Part> posting = {com.own("ALL", true), com.folded(QStringLiteral("C.CASHMARGINACCOUNTCODE")),
                                       com.folded(daily, notOwn), com.folded(QStringLiteral("A.FDRCODE"))};
    replaceDate(ctx, QStringLiteral("DRCRCODE_MARGIN"), QStringLiteral("DRCR_M_TEMP"), posting,
                comBalanceColumns());

    // The client's own bank vouchers by their clearing date.
    const std::vector<Part> clearing = {com.own("NB", false), com.bankVouchers(), com.folded(QStringLiteral("A.FDRCODE")),
                                        com.folded(daily, notOwn), com.folded(QStringLiteral("C.CASHMARGINACCOUNTCODE"))};
    replaceDate(ctx, QStringLiteral("DRCRCODE_REAL_MARGIN"), QStringLiteral("DRCR_TEMP"),
                clearing, comBalanceColumns());
    ctx.dropLedgerFigures();
}

}  // namespace tamvex
