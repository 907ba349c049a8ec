#include "transfers/benetoclient/TransferHoldings.h"

#include <QSet>
#include <map>

#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Db.h"

namespace tamvex::transfers {

namespace {

// The conditions of the screen's filters: on the ledger rows (D) and on the client (P).
struct Filters {
    QStringList ledger{QStringLiteral("D.TRXTYPE = 'B'")};
    QStringList party;
};

Filters filtersOf(const HoldingsOptions& o, Binds& binds)
{
    Filters f;
    const auto bind = [&](QStringList& where, const QString& cond, const QString& name, const QVariant& value) {
        where << cond;
        binds.push_back({name, value});
    };
    if (!o.client.isEmpty()) bind(f.ledger, QStringLiteral("D.CLIENTTO = :CL"), QStringLiteral("CL"), o.client);
    if (!o.beneficiary.isEmpty()) bind(f.ledger, QStringLiteral("D.CLIENTCD = :BEN"), QStringLiteral("BEN"), o.beneficiary);
    if (!o.scrip.isEmpty()) bind(f.ledger, QStringLiteral("D.SCRIPCD = :SC"), QStringLiteral("SC"), o.scrip);
    if (!o.branch.isEmpty())
        bind(f.party, QStringLiteral("(CASE WHEN P.BRANCHIND IS NULL OR P.BRANCHIND = '' THEN 'HO' ELSE P.BRANCHIND END) = :BR"),
             QStringLiteral("BR"), o.branch);
    if (!o.group.isEmpty()) bind(f.party, QStringLiteral("P.GROUPCLIENT = :GR"), QStringLiteral("GR"), o.group);
    if (o.poa == PoaFilter::Poa) f.party << QStringLiteral("P.POAFLAG = 'Y'");
    if (o.poa == PoaFilter::NonPoa) f.party << QStringLiteral("(P.POAFLAG = 'N' OR P.POAFLAG IS NULL OR P.POAFLAG = '')");
    QStringList marks;
    for (const QString& code : o.listed) {
        if (code.trimmed().isEmpty()) continue;
        const QString name = QStringLiteral("L%1").arg(marks.size());
        marks << QLatin1Char(':') + name;
        binds.push_back({name, code.trimmed()});
    }
    if (!marks.isEmpty())
        f.ledger << QStringLiteral("D.CLIENTTO %1 IN (%2)").arg(o.include ? QString() : QStringLiteral("NOT"), marks.join(QStringLiteral(", ")));
    return f;
}

// The price of each listed scrip on the rate date (closing, else clearing), or its latest rate
// before it when it has none that day; read once.
std::map<QString, valuation::DatedPrice> scripPrices(Session& session, const QDate& rateDate, const QStringList& scrips)
{
    return valuation::scripPricesOnOrBefore(session.db(), session.table(QStringLiteral("RATEFILE")),
                                            session.table(QStringLiteral("CLGRATE")), rateDate, scrips);
}

// One shared text per distinct value: a client's texts repeat on each of its scrips, a scrip's
// on each of its holders. Empty texts are kept as read (null or not).
class Texts {
public:
    QString operator()(const QString& text)
    {
        if (text.isEmpty()) return text;
        const auto it = seen_.constFind(text);
        if (it != seen_.cend()) return *it;
        seen_.insert(text);
        return text;
    }

private:
    QSet<QString> seen_;
};

// H (CL, SC, BEN, QTY, TRF) joined once to the clients' balances and the masters, valued at
// the scrips' prices; `party` further conditions on P and B.BAL.
std::vector<HoldingRow> readRows(Session& session, const HoldingsOptions& o, const QString& holdings, const Binds& binds,
                                 const QStringList& party)
{
    const auto t = [&](const char* name) { return session.table(QString::fromLatin1(name)); };
    const QString sql =
        QStringLiteral("WITH H AS MATERIALIZED (%1),"
                       " B AS (SELECT T.PARTY_CD, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS BAL FROM %2 T"
                       " WHERE T.PARTY_CD IN (SELECT CL FROM H) GROUP BY T.PARTY_CD)"
                       " SELECT H.CL, P.PAR_NAME, H.SC, S.SH_NAME, S.ISINCODE, H.QTY, H.TRF, P.DPCODE, P.DPACCOUNTNO, H.BEN, B.BAL"
                       " FROM H JOIN %3 P ON P.PAR_CODE = H.CL JOIN %4 S ON S.SH_CODE = H.SC LEFT JOIN B ON B.PARTY_CD = H.CL%5"
                       " ORDER BY P.PAR_NAME, S.SH_NAME, H.CL, H.SC, H.BEN")
            .arg(holdings, t("PARTYTRN"), t("PARTYMST"), t("SHAREMST"),
                 party.isEmpty() ? QString() : QStringLiteral(" WHERE ") + party.join(QStringLiteral(" AND ")));

    std::vector<HoldingRow> rows;
    Texts shared;
    const QString dpId = shared(o.dpId), dpAccount = shared(o.dpAccount);
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        HoldingRow h;
        h.client = shared(x.text(0));
        h.clientName = shared(x.text(1));
        h.scrip = shared(x.text(2));
        h.scripName = shared(x.text(3));
        h.isin = shared(x.text(4));
        h.holding = x.num(5);
        h.transferred = x.num(6);
        h.dpCode = o.dpId.isEmpty() ? shared(x.text(7)) : dpId;
        h.dpAccount = o.dpId.isEmpty() ? shared(x.text(8)) : dpAccount;
        h.beneficiary = shared(x.text(9));
        h.hasBalance = !x.isNull(10);
        h.balance = x.num(10);
        rows.push_back(std::move(h));
    }
    QSet<QString> held;
    for (const HoldingRow& h : rows) held.insert(h.scrip);
    const std::map<QString, valuation::DatedPrice> prices = scripPrices(session, o.rateDate, QStringList(held.cbegin(), held.cend()));
    for (HoldingRow& h : rows) {
        const auto price = prices.find(h.scrip);
        h.rate = price == prices.end() ? 0 : price->second.price;
        h.value = (h.holding + h.transferred) * h.rate;
    }
    return rows;
}

const QString kNet = QStringLiteral("SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))");

}  // namespace

std::vector<HoldingRow> transferHoldings(Session& session, const HoldingsOptions& o)
{
    Binds binds;
    Filters f = filtersOf(o, binds);
    if (o.creditorOnly)
        f.party << QStringLiteral("B.BAL > 0");
    else if (o.debitUpTo > 0) {
        f.party << QStringLiteral("B.BAL >= :DEB");
        binds.push_back({QStringLiteral("DEB"), -o.debitUpTo});
    }
    // Two grouped passes (holdings, balances of the clients holding) joined once.
    const QString holdings = QStringLiteral("SELECT D.CLIENTTO AS CL, D.SCRIPCD AS SC, D.CLIENTCD AS BEN, %1 AS QTY, 0 AS TRF"
                                            " FROM %2 D WHERE %3 GROUP BY D.CLIENTTO, D.SCRIPCD, D.CLIENTCD HAVING %1 > 0")
                                 .arg(kNet, session.table(QStringLiteral("DEMATLGR")), f.ledger.join(QStringLiteral(" AND ")));
    return readRows(session, o, holdings, binds, f.party);
}

std::vector<HoldingRow> transferEditView(Session& session, const HoldingsOptions& o, const TransferKey& key)
{
    Binds binds{{QStringLiteral("TD"), key.date}, {QStringLiteral("REF"), key.reference}};
    const Filters f = filtersOf(o, binds);
    const QString ledger = session.table(QStringLiteral("DEMATLGR"));
    // Only the accounts, clients and scrips the transfer touched; their net holding and what
    // the transfer credited.
    const QString trf = QStringLiteral("SUM(CASE WHEN D.DDATE = :TD AND D.SCROLLNO = :REF THEN NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)"
                                       " ELSE 0 END)");
    const QString holdings =
        QStringLiteral("SELECT D.CLIENTTO AS CL, D.SCRIPCD AS SC, D.CLIENTCD AS BEN, %1 AS QTY, %2 AS TRF FROM %3 D"
                       " JOIN (SELECT DISTINCT CLIENTTO, SCRIPCD, CLIENTCD FROM %3 WHERE DDATE = :TD AND TRXTYPE = 'B'"
                       " AND SCROLLNO = :REF) K ON K.CLIENTTO = D.CLIENTTO AND K.SCRIPCD = D.SCRIPCD AND K.CLIENTCD = D.CLIENTCD"
                       " WHERE %4 GROUP BY D.CLIENTTO, D.SCRIPCD, D.CLIENTCD HAVING %2 <> 0")
            .arg(kNet, trf, ledger, f.ledger.join(QStringLiteral(" AND ")));
    return readRows(session, o, holdings, binds, f.party);
}

QDate latestClosingRateDate(Session& session, const QDate& day)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT MAX(RDATE) FROM %1 WHERE RDATE <= :D AND CLOS > 0").arg(session.table(QStringLiteral("RATEFILE"))),
        {{QStringLiteral("D"), day}});
    return row ? row->date(0) : QDate();
}

double ledgerBalance(Session& session, const QString& client)
{
    return session.db()
        .scalar(QStringLiteral("SELECT SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1 WHERE PARTY_CD = :C")
                    .arg(session.table(QStringLiteral("PARTYTRN"))),
                {{QStringLiteral("C"), client}})
        .toDouble();
}

std::optional<std::pair<QString, QString>> partyDp(Session& session, const QString& code)
{
    const auto row = session.db().first(QStringLiteral("SELECT DPCODE, DPACCOUNTNO FROM %1 WHERE PAR_CODE = :C")
                                            .arg(session.table(QStringLiteral("PARTYMST"))),
                                        {{QStringLiteral("C"), code}});
    if (!row) return std::nullopt;
    return std::make_pair(row->text(0), row->text(1));
}

}  // namespace tamvex::transfers
