#include "supervision/trial/SecuritiesValuation.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "supervision/balances/BalanceSql.h"
#include "supervision/trial/TrialOptions.h"

namespace tamvex {

namespace securities_valuation {

constexpr int kCodeWidth = 10;  // SEC_CC.CODE and SEC_CM.CODE

// The codes of a comma-separated option, each exactly as written between the commas
// (nothing between two commas names no code), bound as :<prefix>0 ...; the list of names
// for an IN (...).
QString bindCodes(const QString& option, const QString& prefix, Binds& binds)
{
    QStringList names;
    for (const QString& code : option.split(QLatin1Char(','))) {
        if (code.isEmpty()) continue;
        const QString name = prefix + QString::number(names.size());
        binds.push_back({name, code});
        names << QLatin1Char(':') + name;
    }
    return names.join(QStringLiteral(", "));
}

// The select of one table's rows: keys in `codes`, percentage column `var`.
QString valuation(const balance::Context& ctx, const TrialOptions& o, const QString& codes, const char* var)
{
    const bool byRef = o.balance.secRefNo == QLatin1String("Y");
    const QString key = byRef ? QStringLiteral("S.REFNO") : QStringLiteral("S.CLIENTCD");
    QString own;
    if (byRef) {
        const QString pro = ctx.proCodeList();
        own = pro.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND S.CLIENTCD IN (%1)").arg(pro);
    }
    const QString rate = QStringLiteral("NVL(RF.CLOS, NVL(CG.CLG_RATE, 0))");
    const QString pct = QStringLiteral("NVL(RF.%1, NVL(CG.%1, 0))").arg(QLatin1String(var));
    return QStringLiteral(
               "SELECT :ASON AS WDATE, G.K AS CODE, G.SCRIPCD AS SCRIPCD, ROUND(G.STOCK, 2) AS STOCK, ROUND(G.RATE, 2) AS RATE,"
               " ROUND(G.VAR, 2) AS VAR, ROUND(G.STOCK * G.RATE * (G.VAR / 100.0), 2) AS STOCKVAL"
               " FROM (SELECT %1 AS K, S.SCRIPCD AS SCRIPCD, %2 AS RATE, %3 AS VAR, SUM(S.DQTYCREDIT - S.DQTYDEBIT) AS STOCK"
               " FROM %4 S JOIN %5 P ON P.PAR_CODE = %1 JOIN %6 H ON H.SH_CODE = S.SCRIPCD"
               " LEFT JOIN %7 RF ON RF.RATE_CODE = S.SCRIPCD AND RF.RDATE = :RDATE"
               " LEFT JOIN %8 CG ON CG.CLG_SCRIPCD = S.SCRIPCD AND CG.CDATE = :RDATE"
               " WHERE S.TRXDATE <= :ASON AND %1 IN (%9)%10"
               " GROUP BY %1, S.SCRIPCD, %2, %3 HAVING ROUND(SUM(S.DQTYCREDIT - S.DQTYDEBIT), 3) <> 0) G")
        .arg(key, rate, pct, ctx.t(QStringLiteral("SECURITYDEPOSIT")), ctx.t(QStringLiteral("PARTYMST")),
             ctx.t(QStringLiteral("SHAREMST")), ctx.t(QStringLiteral("RATEFILE")), ctx.t(QStringLiteral("CLGRATE")), codes)
        .arg(own);
}

const char* const kColumns = "WDATE, CODE, SCRIPCD, STOCK, RATE, VAR, STOCKVAL";

}  // namespace securities_valuation

void refreshSecurities(Session& session, const TrialOptions& options, const QDate& rateDate)
{
    using namespace securities_valuation;
    balance::Context ctx(session, options.balance);
    Db& db = ctx.db();
    Binds binds = ctx.binds();
    binds.push_back({QStringLiteral("RDATE"), rateDate});

    struct Target {
        const char* table;
        const char* scratch;
        QString codes;
        const char* var;
    };
    const bool elm = options.balance.securityVarElm == QLatin1String("Y");
    const Target targets[] = {
        {"SEC_CC", "TRIAL_SEC_CC", bindCodes(options.secCodeCc, QStringLiteral("CC"), binds), elm ? "RATE_VAR" : "RATE_VAR_NOELM"},
        {"SEC_CM", "TRIAL_SEC_CM", bindCodes(options.secCodeCm, QStringLiteral("CM"), binds), "RATE_VAR"}};

    // The rows first, into this connection's work tables; the date is replaced only when
    // every row fits.
    for (const Target& t : targets) {
        ddl::dropTempTable(db, QLatin1String(t.scratch));
        if (t.codes.isEmpty()) continue;
        ddl::createTempTableAs(db, QLatin1String(t.scratch), valuation(ctx, options, t.codes, t.var), binds);
        const auto wide = db.first(QStringLiteral("SELECT CODE FROM %1 WHERE LENGTH(CODE) > %2").arg(QLatin1String(t.scratch)).arg(kCodeWidth));
        if (wide) {
            ddl::dropTempTable(db, QLatin1String(t.scratch));
            throw DbError(QStringLiteral("The code %1 is longer than %2 characters and cannot be stored in %3")
                              .arg(wide->text(0))
                              .arg(kCodeWidth)
                              .arg(QLatin1String(t.table)));
        }
    }
    Transaction tx(db);
    RowReplace replace = balance::calcReplace(ctx);
    const QDate asOn = options.balance.asOnDate;
    replace.lock({{ctx.t(QLatin1String(targets[0].table)), dateKey(asOn)}, {ctx.t(QLatin1String(targets[1].table)), dateKey(asOn)}});
    for (const Target& t : targets) replace.replaceDate(ctx.t(QLatin1String(t.table)), QStringLiteral("WDATE"), asOn);
    for (const Target& t : targets)
        if (!t.codes.isEmpty())
            db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                        .arg(ctx.t(QLatin1String(t.table)), QLatin1String(kColumns), QLatin1String(t.scratch)));
    tx.commit();
    for (const Target& t : targets) ddl::dropTempTable(db, QLatin1String(t.scratch));
}

}  // namespace tamvex
