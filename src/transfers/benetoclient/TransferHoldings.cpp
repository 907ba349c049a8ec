#include "transfers/benetoclient/TransferHoldings.h"

#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Db.h"

namespace tamvex::transfers {

std::vector<HoldingRow> transferHoldings(Session& session, const HoldingsOptions& o)
{
    const auto t = [&](const char* name) { return session.table(QString::fromLatin1(name)); };
    valuation::ScripRates rates{t("RATEFILE"), t("CLGRATE"), valuation::RateKey::onDate(o.rateDate)};
    rates.scrips = QStringLiteral("SELECT DISTINCT SC FROM H");
    Binds binds;
    valuation::addRateBinds(rates, binds);

    QStringList ledger{QStringLiteral("D.TRXTYPE = 'B'")};
    QStringList party;
    const auto bind = [&](QStringList& where, const QString& cond, const QString& name, const QVariant& value) {
        where << cond;
        binds.push_back({name, value});
    };
    if (!o.client.isEmpty()) bind(ledger, QStringLiteral("D.CLIENTTO = :CL"), QStringLiteral("CL"), o.client);
    if (!o.beneficiary.isEmpty()) bind(ledger, QStringLiteral("D.CLIENTCD = :BEN"), QStringLiteral("BEN"), o.beneficiary);
    if (!o.scrip.isEmpty()) bind(ledger, QStringLiteral("D.SCRIPCD = :SC"), QStringLiteral("SC"), o.scrip);
    if (!o.branch.isEmpty())
        bind(party, QStringLiteral("(CASE WHEN P.BRANCHIND IS NULL OR P.BRANCHIND = '' THEN 'HO' ELSE P.BRANCHIND END) = :BR"),
             QStringLiteral("BR"), o.branch);
    if (!o.group.isEmpty()) bind(party, QStringLiteral("P.GROUPCLIENT = :GR"), QStringLiteral("GR"), o.group);
    if (o.poa == PoaFilter::Poa) party << QStringLiteral("P.POAFLAG = 'Y'");
    if (o.poa == PoaFilter::NonPoa) party << QStringLiteral("(P.POAFLAG = 'N' OR P.POAFLAG IS NULL OR P.POAFLAG = '')");
    QStringList marks;
    for (const QString& code : o.listed) {
        if (code.trimmed().isEmpty()) continue;
        const QString name = QStringLiteral("L%1").arg(marks.size());
        marks << QLatin1Char(':') + name;
        binds.push_back({name, code.trimmed()});
    }
    if (!marks.isEmpty())
        ledger << QStringLiteral("D.CLIENTTO %1 IN (%2)").arg(o.include ? QString() : QStringLiteral("NOT"), marks.join(QStringLiteral(", ")));
    if (o.creditorOnly)
        party << QStringLiteral("B.BAL > 0");
    else if (o.debitUpTo > 0)
        bind(party, QStringLiteral("B.BAL >= :DEB"), QStringLiteral("DEB"), -o.debitUpTo);

    // Two grouped passes (holdings, balances of the clients holding) joined once.
    const QString price = valuation::price(rates);
    const QString sql =
        QStringLiteral("WITH H AS (SELECT D.CLIENTTO AS CL, D.SCRIPCD AS SC, D.CLIENTCD AS BEN, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS QTY"
                       " FROM %1 D WHERE %2 GROUP BY D.CLIENTTO, D.SCRIPCD, D.CLIENTCD HAVING SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) > 0),"
                       " B AS (SELECT T.PARTY_CD, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS BAL FROM %3 T"
                       " WHERE T.PARTY_CD IN (SELECT CL FROM H) GROUP BY T.PARTY_CD), %4"
                       " SELECT H.CL, P.PAR_NAME, H.SC, S.SH_NAME, S.ISINCODE, H.QTY, %5 AS RATE, P.DPCODE, P.DPACCOUNTNO, H.BEN, B.BAL"
                       " FROM H JOIN %6 P ON P.PAR_CODE = H.CL JOIN %7 S ON S.SH_CODE = H.SC LEFT JOIN B ON B.PARTY_CD = H.CL"
                       " LEFT JOIN R ON R.RATE_CODE = H.SC LEFT JOIN C ON C.CLG_SCRIPCD = H.SC%8"
                       " ORDER BY P.PAR_NAME, S.SH_NAME, H.CL, H.SC, H.BEN")
            .arg(t("DEMATLGR"), ledger.join(QStringLiteral(" AND ")), t("PARTYTRN"), valuation::rateCtes(rates), price, t("PARTYMST"),
                 t("SHAREMST"), party.isEmpty() ? QString() : QStringLiteral(" WHERE ") + party.join(QStringLiteral(" AND ")));

    std::vector<HoldingRow> rows;
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        HoldingRow h;
        h.client = x.text(0);
        h.clientName = x.text(1);
        h.scrip = x.text(2);
        h.scripName = x.text(3);
        h.isin = x.text(4);
        h.holding = x.num(5);
        h.rate = x.num(6);
        h.value = h.holding * h.rate;
        h.dpCode = o.dpId.isEmpty() ? x.text(7) : o.dpId;
        h.dpAccount = o.dpId.isEmpty() ? x.text(8) : o.dpAccount;
        h.beneficiary = x.text(9);
        h.hasBalance = !x.isNull(10);
        h.balance = x.num(10);
        rows.push_back(h);
    }
    return rows;
}

}  // namespace tamvex::transfers
