#include "transfers/bulk/BulkHoldings.h"

#include <QHash>
#include <QSet>

#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex::transfers::bulk {

namespace {

// The client and scrip pairs of one save, per connection.
const TempTable kHeldPairs{"BULK_TRF_PAIRS", "CL VARCHAR2(20), SC VARCHAR2(20)"};

}  // namespace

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
    Binds binds{{QStringLiteral("SRC"), o.source}, {QStringLiteral("D"), o.date}};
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
        QStringLiteral("SELECT H.CL, P.PAR_NAME, H.SC, S.SH_NAME, S.ISINCODE, H.QTY FROM (SELECT L.CLIENTTO AS CL, L.SCRIPCD AS SC,"
                       " SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)) AS QTY FROM %1 L"
                       " WHERE L.CLIENTCD = :SRC AND L.TRXTYPE = 'B' AND L.DDATE <= :D%2 GROUP BY L.CLIENTTO, L.SCRIPCD"
                       " HAVING SUM(COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)) <> 0) H"
                       " JOIN %3 P ON P.PAR_CODE = H.CL JOIN %4 S ON S.SH_CODE = H.SC ORDER BY H.CL, H.SC")
            .arg(t("DEMATLGR"), filters, t("PARTYMST"), t("SHAREMST"));
    ShowResult out;
    // A firm account's rows repeat each client's texts and, across clients, each scrip's: a
    // text equal to one held already shares it, so a million rows hold each text about once.
    const auto share = [](QString& text, const QString& held) {
        if (text == held) text = held;
    };
    QHash<QString, BulkHolding> scrips;  // the texts of each scrip's first row
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        BulkHolding h{x.text(0), x.text(1), x.text(2), x.text(3), x.text(4), x.num(5), 0};
        if (!out.rows.empty()) {
            share(h.client, out.rows.back().client);
            share(h.clientName, out.rows.back().clientName);
        }
        const auto seen = scrips.constFind(h.scrip);
        if (seen != scrips.constEnd()) {
            share(h.scrip, seen->scrip);
            share(h.scripName, seen->scripName);
            share(h.isin, seen->isin);
        } else {
            scrips.insert(h.scrip, h);
        }
        // Nothing can be transferred out of a balance below zero: it is told apart, not valued.
        (h.qty > 0 ? out.rows : out.belowZero).push_back(std::move(h));
    }
    QStringList held;
    for (auto it = scrips.cbegin(); it != scrips.cend(); ++it) held << it.key();
    const std::map<QString, valuation::DatedPrice> prices =
        valuation::scripPricesOnOrBefore(session.db(), t("RATEFILE"), t("CLGRATE"), o.rateDate, held);
    QSet<QString> earlier, none;
    for (BulkHolding& h : out.rows) {
        if (const auto price = prices.find(h.scrip); price != prices.end()) {
            h.rate = price->second.price;
            h.rateDate = price->second.date;
            if (h.rateDate != o.rateDate)
                earlier.insert(QStringLiteral("%1 (rate of %2)").arg(h.scrip, h.rateDate.toString(QStringLiteral("dd-MM-yyyy"))));
        } else {
            none.insert(h.scrip);
        }
        out.totalValue += h.qty * h.rate;
    }
    out.earlierRates = QStringList(earlier.cbegin(), earlier.cend());
    out.earlierRates.sort();
    out.withoutRate = QStringList(none.cbegin(), none.cend());
    out.withoutRate.sort();
    return out;
}

QString belowZeroText(const std::vector<BulkHolding>& belowZero, const QString& account)
{
    QStringList lines;
    for (size_t i = 0; i < belowZero.size() && i < size_t(kListed); ++i)
        lines << QStringLiteral("%1 %2 %3").arg(belowZero[i].client, belowZero[i].scrip, plainNumberText(belowZero[i].qty));
    if (belowZero.size() > size_t(kListed)) lines << QStringLiteral("... %1 in all").arg(belowZero.size());
    return QStringLiteral("%1 balance%2 of %3 %4 below zero and %5 not listed: nothing can be transferred out of %6, and the"
                          " Total Value leaves %6 out.\n")
               .arg(belowZero.size())
               .arg(belowZero.size() == 1 ? QString() : QStringLiteral("s"), account,
                    belowZero.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                    belowZero.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                    belowZero.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
           lines.join(QLatin1Char('\n'));
}

QString valuationNote(const ShowResult& shown, const QDate& rateDate)
{
    QStringList parts;
    if (!shown.earlierRates.isEmpty())
        parts << QStringLiteral("No rate on %1, valued at their latest earlier rate: %2").arg(rateDate.toString(QStringLiteral("dd-MM-yyyy")),
                                                                                 shown.earlierRates.join(QStringLiteral(", ")));
    if (!shown.withoutRate.isEmpty())
        parts << (rateDate.isValid() ? QStringLiteral("No rate on or before %1 (valued 0): %2")
                                           .arg(rateDate.toString(QStringLiteral("dd-MM-yyyy")), shown.withoutRate.join(QStringLiteral(", ")))
                                     : QStringLiteral("No Rate Date: every scrip is valued 0"));
    return parts.join(QLatin1Char('\n'));
}

std::map<HoldingKey, double> currentHoldings(Session& session, const QString& account, const std::vector<HoldingKey>& pairs)
{
    Db& db = session.db();
    emptyTempTable(db, kHeldPairs);
    auto rows = db.bulkInsert(QString::fromLatin1(kHeldPairs.name), {"CL", "SC"});
    for (const auto& [client, scrip] : pairs) rows->add({client, scrip});
    rows->finish();
    // The account is matched outside the index keys: the planner, not knowing that a firm
    // account holds most of the ledger, would otherwise probe (account, scrip) and filter the
    // client out of thousands of rows for every pair.
    std::map<HoldingKey, double> out;
    Result r = db.query(QStringLiteral("SELECT T.CL, T.SC, SUM(COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0)) FROM %1 T"
                                       " JOIN %2 D ON D.CLIENTTO = T.CL AND D.SCRIPCD = T.SC"
                                       " WHERE D.CLIENTCD || '' = :A AND D.TRXTYPE = 'B' GROUP BY T.CL, T.SC")
                            .arg(QString::fromLatin1(kHeldPairs.name), session.table(QStringLiteral("DEMATLGR"))),
                        {{QStringLiteral("A"), account}});
    while (r.next()) out.emplace(HoldingKey{r.row().text(0), r.row().text(1)}, r.row().num(2));
    return out;
}

}  // namespace transfers::bulk
