#include "registers/security_register/SecurityRegisterClients.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "registers/security_register/SecurityRegisterQuery.h"

namespace tamvex::registers {

namespace {

// "IN (:<prefix>0, ...)" over the codes, binds added.
QString codesIn(const QString& prefix, const QStringList& codes, Binds& binds)
{
    QStringList names;
    for (const QString& code : codes) {
        const QString name = prefix + QString::number(names.size());
        names << QLatin1Char(':') + name;
        binds.push_back({name, code});
    }
    return QStringLiteral("IN (%1)").arg(names.join(QStringLiteral(", ")));
}

// The filters of both lists on the client's PARTYMST row P.
QString clientFilters(Session& s, const SecurityRegisterOptions& o, const ActivityWindow& w, bool branch, Binds& binds)
{
    QString sql;
    if (!o.clients.isEmpty()) sql += QStringLiteral(" AND P.PAR_CODE ") + codesIn(QStringLiteral("CL"), o.clients, binds);
    if (!o.ignoreClients.isEmpty()) sql += QStringLiteral(" AND P.PAR_CODE NOT ") + codesIn(QStringLiteral("IG"), o.ignoreClients, binds);
    if (branch && !o.branch.isEmpty()) {
        sql += QStringLiteral(" AND P.BRANCHIND = :BR");
        binds.push_back({QStringLiteral("BR"), o.branch});
    }
    const QString delv = s.table(QStringLiteral("DELV100"));
    const bool oneExchange = o.exchange != RegisterExchange::Both;
    if (oneExchange) binds.push_back({QStringLiteral("EX"), o.exchange == RegisterExchange::Nse ? QStringLiteral("N%") : QStringLiteral("B%")});
    const QString exchange = oneExchange ? QStringLiteral(" AND SETTNO LIKE :EX") : QString();
    if (o.activeOnly || (!o.toDateOnly && oneExchange)) {
        binds.push_back({QStringLiteral("AF"), w.from});
        binds.push_back({QStringLiteral("AT"), w.to});
    }
    if (o.activeOnly)
        sql += QStringLiteral(" AND (P.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE DELVDATE BETWEEN :AF AND :AT)"
                              " OR P.PAR_CODE IN (SELECT CLIENTID FROM %2 WHERE BDATE BETWEEN :F AND :T))")
                   .arg(delv, s.table(QStringLiteral("FOBILL")));
    if (o.toDateOnly)
        sql += QStringLiteral(" AND P.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE DELVDATE = :T%2)").arg(delv, exchange);
    else if (oneExchange)
        sql += QStringLiteral(" AND P.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE DELVDATE BETWEEN :AF AND :AT%2)").arg(delv, exchange);
    return sql;
}

QString ledgerRows(Session& s, const char* when)
{
    return QStringLiteral("SELECT D.CLIENTCD FROM %1 D JOIN %2 S ON S.SH_CODE = D.SCRIPCD WHERE D.TRXTYPE = 'C' AND %3")
        .arg(s.table(QStringLiteral("DEMATLGR")), s.table(QStringLiteral("SHAREMST")), QLatin1String(when));
}

std::vector<RegisterClient> readClients(Session& s, const QString& sql, const Binds& binds)
{
    std::vector<RegisterClient> out;
    Result r = s.db().query(sql, binds);
    while (r.next()) out.push_back({r.row().text(0), r.row().text(1), r.row().text(2)});
    return out;
}

}  // namespace

std::vector<RegisterClient> securityRegisterExportClients(Session& s, const SecurityRegisterOptions& o, const ActivityWindow& w)
{
    Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    QString codes = ledgerRows(s, "D.DDATE BETWEEN :F AND :T");
    if (!o.ignoreOpening)
        codes += QStringLiteral(" UNION ") + ledgerRows(s, "D.DDATE < :F") +
                 QStringLiteral(" GROUP BY D.CLIENTCD HAVING ROUND(SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)), 3) <> 0");
    const QString filters = clientFilters(s, o, w, true, binds);
    return readClients(s,
                       QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, P.EMAILNO FROM %1 P WHERE P.PAR_CODE IN (%2)%3"
                                      " ORDER BY P.PAR_CODE")
                           .arg(s.table(QStringLiteral("PARTYMST")), codes, filters),
                       binds);
}

std::vector<RegisterClient> securityRegisterMailClients(Session& s, const SecurityRegisterOptions& o, const ActivityWindow& w)
{
    Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const QString filters = clientFilters(s, o, w, false, binds);
    std::vector<RegisterClient> out =
        readClients(s,
                    QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, P.EMAILNO FROM %1 P WHERE P.EMAILNO IS NOT NULL"
                                   " AND P.PAR_CODE IN (%2)%3 ORDER BY P.PAR_CODE")
                        .arg(s.table(QStringLiteral("PARTYMST")), ledgerRows(s, "D.DDATE BETWEEN :F AND :T"), filters),
                    binds);
    // An address of blanks is no address either.
    std::erase_if(out, [](const RegisterClient& c) { return c.email.trimmed().isEmpty(); });
    return out;
}

}  // namespace tamvex::registers
