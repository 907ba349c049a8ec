#include "transfers/bulk/BulkHoldings.h"

#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"

namespace tamvex::transfers::bulk {

QString benEntryText(const BenAccount& a)
{
    return a.dpId.leftJustified(10, QLatin1Char(' '), true) + QLatin1Char(' ') + a.acNo.leftJustified(10) + QLatin1Char(' ') +
           a.client.leftJustified(10);
}

std::vector<BenAccount> beneficiaryAccounts(Session& session)
{
    std::vector<BenAccount> out;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT DPCODE, DPACNO, CLIENTCD FROM %1 WHERE ACCOUNT_TYPE = 'Benf A/c'"
                                                 " AND DPCODE IS NOT NULL AND DPACNO IS NOT NULL AND CLIENTCD IS NOT NULL"
                                                 " ORDER BY CLIENTCD, DPCODE, DPACNO")
                                      .arg(session.table(QStringLiteral("SUBCLIENT"))));
    while (r.next()) out.push_back({r.row().text(0).trimmed(), r.row().text(1).trimmed(), r.row().text(2).trimmed()});
    return out;
}

QString foExchange(Session& session, const QString& targetClient)
{
    if (targetClient.isEmpty()) return {};
    return session.db()
        .scalar(QStringLiteral("SELECT MIN(EXCHANGE) FROM %1 WHERE CLIENTCD = :C AND ACCOUNT_TYPE LIKE 'B%' AND EXCHANGE IS NOT NULL")
                    .arg(session.table(QStringLiteral("SUBCLIENT_FO"))),
                {{QStringLiteral("C"), targetClient}})
        .toString();
}

std::pair<QString, QString> mtfAccount(Session& session, const QString& client)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT PAR_CODE, PAR_NAME FROM %1 WHERE MGNCODE = :C ORDER BY PAR_CODE LIMIT 1").arg(session.table(QStringLiteral("PARTYMST"))),
        {{QStringLiteral("C"), client}});
    if (!row) return {};
    return {row->text(0), row->text(1)};
}

ShowResult bulkHoldings(Session& session, const ShowOptions& o)
{
    const auto t = [&](const char* name) { return session.table(QString::fromLatin1(name)); };
    valuation::ScripRates rates{t("RATEFILE"), t("CLGRATE"), valuation::RateKey::onDate(o.rateDate)};
    rates.scrips = QStringLiteral("SELECT DISTINCT SC FROM H");
    Binds binds{{QStringLiteral("SRC"), o.source}, {QStringLiteral("D"), o.date}};
    valuation::addRateBinds(rates, binds);
    QString filters;
    if (!o.scrip.isEmpty()) {
        filters += QStringLiteral(" AND L.SCRIPCD = :SC");
        binds.push_back({QStringLiteral("SC"), o.scrip});
    }
    if (!o.client.isEmpty()) {
        filters += QStringLiteral(" AND L.CLIENTTO = :CL");
        binds.push_back({QStringLiteral("CL"), o.client});
    }
    const QString sql =
        QStringLiteral("WITH H AS (SELECT L.CLIENTTO AS CL, L.SCRIPCD AS SC, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS QTY FROM %1 L"
                       " WHERE L.CLIENTCD = :SRC AND L.TRXTYPE = 'B' AND L.DDATE <= :D%2 GROUP BY L.CLIENTTO, L.SCRIPCD"
                       " HAVING SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) <> 0), %3"
                       " SELECT H.CL, P.PAR_NAME, H.SC, S.SH_NAME, S.ISINCODE, H.QTY, %4 AS RATE"
                       " FROM H JOIN %5 P ON P.PAR_CODE = H.CL JOIN %6 S ON S.SH_CODE = H.SC"
                       " LEFT JOIN R ON R.RATE_CODE = H.SC LEFT JOIN C ON C.CLG_SCRIPCD = H.SC ORDER BY H.CL, H.SC")
            .arg(t("DEMATLGR"), filters, valuation::rateCtes(rates), valuation::price(rates), t("PARTYMST"), t("SHAREMST"));
    ShowResult out;
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        BulkHolding h{x.text(0), x.text(1), x.text(2), x.text(3), x.text(4), x.num(5), x.num(6)};
        out.totalValue += h.qty * h.rate;
        out.rows.push_back(std::move(h));
    }
    return out;
}

std::map<HoldingKey, double> currentHoldings(Session& session, const QString& account)
{
    std::map<HoldingKey, double> out;
    Result r = session.db().query(QStringLiteral("SELECT CLIENTTO, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) FROM %1"
                                                 " WHERE CLIENTCD = :A AND TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD")
                                      .arg(session.table(QStringLiteral("DEMATLGR"))),
                                  {{QStringLiteral("A"), account}});
    while (r.next()) out.emplace(HoldingKey{r.row().text(0), r.row().text(1)}, r.row().num(2));
    return out;
}

void lockBeneficiary(Session& session, const QString& account)
{
    lockTableKey(session.db(), session.table(QStringLiteral("DEMATLGR")), QStringLiteral("BEN|") + account);
}

}  // namespace transfers::bulk
