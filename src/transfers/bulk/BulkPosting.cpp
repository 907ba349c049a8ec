#include "transfers/bulk/BulkPosting.h"

#include <map>

#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "transfers/benetoclient/TransferPosting.h"

namespace tamvex::transfers::bulk {

namespace {

PostCheck refuse(const char* message, const char* focus = "", const char* title = "")
{
    return {QString::fromLatin1(message), QString::fromLatin1(title), QString::fromLatin1(focus)};
}

}  // namespace

PostCheck checkPostOptions(const PostOptions& o)
{
    if (o.settNo.trimmed().isEmpty()) return refuse("Sett No is mandatory.", "Text1");
    if (o.from.clientCode.trimmed().isEmpty()) return refuse("Client Code is mandatory.\nChoose the From Ben account.");
    if (!o.trfDate.isValid()) return refuse("Date is mandatory.", "txtTrfdate");
    if (o.benToClient && o.refNo.trimmed().isEmpty()) return refuse("Reference No Is Required.", "Text9");
    // The ben row of a transfer to clients names the To Ben account too, so it is needed in
    // every mode.
    if (o.to.clientCode.trimmed().isEmpty()) return refuse("Benfcode From Code is mandatory.\nChoose the To Ben account.", "Text7");
    if (o.mtfToClient && o.mtfClient.isEmpty()) return refuse("MTF TO CLNT Code is Required.");
    if (o.settNo.trimmed().size() > kSettNoWidth)
        return {QStringLiteral("Sett No must be at most %1 characters.").arg(kSettNoWidth), QStringLiteral("Validate"),
                QStringLiteral("Text1")};
    return {};
}

PostResult postBulkTransfer(Session& session, const PostOptions& o, const std::vector<PostLine>& lines)
{
    PostResult out;
    Db& db = session.db();
    Transaction tx(db);
    lockBeneficiaryAccounts(session, {o.from.clientCode});

    std::vector<const PostLine*> posted;
    std::map<HoldingKey, double> asked;
    for (const PostLine& l : lines) {
        if (!(l.qty > 0) || l.shown < l.qty) continue;
        posted.push_back(&l);
        asked[{l.client, l.scrip}] += l.qty;
    }
    if (posted.empty()) {
        tx.commit();
        return out;
    }
    // What the account holds now: another workstation may have moved some of it since Show.
    std::vector<HoldingKey> pairs;
    pairs.reserve(asked.size());
    for (const auto& a : asked) pairs.push_back(a.first);
    const std::map<HoldingKey, double> held = currentHoldings(session, o.from.clientCode, pairs);
    for (const auto& [key, qty] : asked) {
        const auto h = held.find(key);
        const double now = h == held.end() ? 0 : h->second;
        if (now + 1e-9 < qty)
            out.short_ << QStringLiteral("%1 %2: holds %3, asked %4").arg(key.first, key.second, plainNumberText(now), plainNumberText(qty));
    }
    if (!out.short_.isEmpty()) return out;

    std::map<QString, QString> clientAccounts;  // PARTYMST.DPACCOUNTNO of the clients
    if (o.benToClient) {
        Result r = db.query(QStringLiteral("SELECT P.PAR_CODE, P.DPACCOUNTNO FROM %1 P WHERE EXISTS (SELECT 1 FROM %2 L"
                                           " WHERE L.CLIENTCD = :A AND L.TRXTYPE = 'B' AND L.CLIENTTO = P.PAR_CODE)")
                                .arg(session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("DEMATLGR"))),
                            {{QStringLiteral("A"), o.from.clientCode}});
        while (r.next()) clientAccounts.emplace(r.row().text(0), r.row().text(1));
        for (const PostLine* l : posted)
            if (!clientAccounts.count(l->client)) out.short_ << QStringLiteral("%1: no party master row").arg(l->client);
        if (!out.short_.isEmpty()) return out;
    }

    const QString batch = o.exchange == QLatin1String("NSE") ? QString() : QStringLiteral("88888");
    const QString flag = o.mtfTransfer ? QStringLiteral("MTF") : QString();
    const QString scroll = o.batch ? QStringLiteral("OFF") : QStringLiteral("OFF-B");
    std::vector<postings::Movement> moves;
    moves.reserve(posted.size());
    for (const PostLine* l : posted) {
        postings::Movement m;
        m.ddate = m.scrollDate = o.trfDate;
        m.scripCd = l->scrip;
        m.isinCode = l->isin;
        m.qty = l->qty;
        m.creditAccount = o.from.clientCode;
        m.creditTrxType = QStringLiteral("B");
        m.both = {{QStringLiteral("MKTTO"), QStringLiteral("CC")}, {QStringLiteral("BATCHNO"), batch},
                  {QStringLiteral("TRX_FLAG"), flag}};
        if (o.benToClient) {
            m.scrollNo = o.refNo.trimmed();
            m.creditLeg = {l->client, o.to.dpCode, o.to.dpAccount, o.from.dpAccount};
            m.debitAccount = l->client;
            m.debitTrxType = QStringLiteral("C");
            m.debitLeg = {l->client, o.from.dpCode, o.from.dpAccount, clientAccounts[l->client]};
        } else {
            m.scrollNo = scroll;
            m.settNo = o.settNo.trimmed();
            m.creditLeg = {l->client, o.from.dpCode, o.from.dpAccount, o.to.dpAccount};
            m.debitAccount = o.to.clientCode;
            m.debitTrxType = QStringLiteral("B");
            const QString receiver = o.mtfToClient ? o.mtfClient : l->client;
            if (o.fo) {
                m.debitTable = postings::MovementTable::DematLgrFo;
                m.debitLeg = {receiver, o.to.dpCode, o.to.dpAccount, o.to.dpAccount};
                m.debitOnly = {{QStringLiteral("EXCHANGE"), o.foExchange}};
            } else {
                m.debitLeg = {receiver, o.to.dpCode, o.to.dpAccount, o.from.dpAccount};
            }
        }
        moves.push_back(std::move(m));
    }
    out.pairs = postings::postMovements(db, session.USER, moves);
    tx.commit();
    return out;
}

}  // namespace tamvex::transfers::bulk
