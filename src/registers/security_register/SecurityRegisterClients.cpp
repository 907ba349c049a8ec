#include "registers/security_register/SecurityRegisterClients.h"

#include <algorithm>

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

namespace {

// "IN (:<prefix>0, ...)" over the codes (empty items left out), binds added.
QString codesIn(const QString& prefix, const QStringList& codes, Binds& binds)
{
    QStringList names;
    for (const QString& code : codes) {
        if (code.isEmpty()) continue;
        const QString name = prefix + QString::number(names.size());
        names << QLatin1Char(':') + name;
        binds.push_back({name, code});
    }
    return names.isEmpty() ? QStringLiteral("IN (NULL)") : QStringLiteral("IN (%1)").arg(names.join(QStringLiteral(", ")));
}

// The filters of both lists on the client's PARTYMST row P.
QString clientFilters(Session& s, const RegisterListFilter& f, bool branch, Binds& binds)
{
    QString sql;
    if (!f.clients.isEmpty()) sql += QStringLiteral(" AND P.PAR_CODE ") + codesIn(QStringLiteral("CL"), registerCodeList(f.clients), binds);
    const QStringList ignored = registerCodeList(f.ignoreClients);
    if (std::any_of(ignored.begin(), ignored.end(), [](const QString& c) { return !c.isEmpty(); }))
        sql += QStringLiteral(" AND P.PAR_CODE NOT ") + codesIn(QStringLiteral("IG"), ignored, binds);
    if (branch && !f.branch.isEmpty()) {
        sql += QStringLiteral(" AND P.BRANCHIND = :BR");
        binds.push_back({QStringLiteral("BR"), f.branch});
    }
    const QString delv = s.table(QStringLiteral("DELV100"));
    const bool oneExchange = f.exchange == QLatin1Char('N') || f.exchange == QLatin1Char('B');
    if (oneExchange) binds.push_back({QStringLiteral("EX"), QString(f.exchange) + QLatin1Char('%')});
    const QString exchange = oneExchange ? QStringLiteral(" AND SETTNO LIKE :EX") : QString();
    const bool window = f.activeOnly || (!f.datetoOnly && oneExchange);
    if (window) {
        binds.push_back({QStringLiteral("AF"), f.activityFrom});
        binds.push_back({QStringLiteral("AT"), f.activityTo});
    }
    if (f.activeOnly)
        sql += QStringLiteral(" AND (P.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE DELVDATE BETWEEN :AF AND :AT)"
                              " OR P.PAR_CODE IN (SELECT CLIENTID FROM %2 WHERE BDATE BETWEEN :F AND :T))")
                   .arg(delv, s.table(QStringLiteral("FOBILL")));
    if (f.datetoOnly)
        sql += QStringLiteral(" AND P.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE DELVDATE = :T%2)").arg(delv, exchange);
    else if (oneExchange)
        sql += QStringLiteral(" AND P.PAR_CODE IN (SELECT CLIENTCD FROM %1 WHERE DELVDATE BETWEEN :AF AND :AT%2)").arg(delv, exchange);
    return sql;
}

QString movements(Session& s)
{
    return QStringLiteral("SELECT D.CLIENTCD FROM %1 D JOIN %2 S ON S.SH_CODE = D.SCRIPCD WHERE D.TRXTYPE = 'C'"
                          " AND D.DDATE BETWEEN :F AND :T")
        .arg(s.table(QStringLiteral("DEMATLGR")), s.table(QStringLiteral("SHAREMST")));
}

std::vector<RegisterClient> readClients(Session& s, const QString& sql, const Binds& binds)
{
    std::vector<RegisterClient> out;
    Result r = s.db().query(sql, binds);
    while (r.next()) out.push_back({r.row().text(0), r.row().text(1), r.row().text(2)});
    return out;
}

}  // namespace

QStringList registerCodeList(const QString& text) { return text.split(QLatin1Char(',')); }

std::vector<RegisterClient> securityRegisterExportClients(Session& s, const RegisterListFilter& f)
{
    Binds binds{{QStringLiteral("F"), f.from}, {QStringLiteral("T"), f.to}};
    QString codes = movements(s);
    if (!f.ignoreOpening)
        codes += QStringLiteral(" UNION SELECT D.CLIENTCD FROM %1 D JOIN %2 S ON S.SH_CODE = D.SCRIPCD"
                                " WHERE D.TRXTYPE = 'C' AND D.DDATE < :F GROUP BY D.CLIENTCD"
                                " HAVING SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) <> 0")
                     .arg(s.table(QStringLiteral("DEMATLGR")), s.table(QStringLiteral("SHAREMST")));
    const QString filters = clientFilters(s, f, true, binds);
    return readClients(s,
                       QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, P.EMAILNO FROM %1 P WHERE P.PAR_CODE IN (%2)%3"
                                      " ORDER BY P.PAR_CODE")
                           .arg(s.table(QStringLiteral("PARTYMST")), codes, filters),
                       binds);
}

std::vector<RegisterClient> securityRegisterMailClients(Session& s, const RegisterListFilter& f)
{
    Binds binds{{QStringLiteral("F"), f.from}, {QStringLiteral("T"), f.to}};
    const QString filters = clientFilters(s, f, false, binds);
    std::vector<RegisterClient> out =
        readClients(s,
                    QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, P.EMAILNO FROM %1 P WHERE P.EMAILNO IS NOT NULL"
                                   " AND P.PAR_CODE IN (%2)%3 ORDER BY P.PAR_CODE")
                        .arg(s.table(QStringLiteral("PARTYMST")), movements(s), filters),
                    binds);
    // An address of blanks is no address either.
    std::erase_if(out, [](const RegisterClient& c) { return c.email.trimmed().isEmpty(); });
    return out;
}

}  // namespace tamvex::registers
