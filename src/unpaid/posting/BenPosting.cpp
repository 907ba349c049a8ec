#include "unpaid/posting/BenPosting.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"

namespace tamvex::unpaid {

namespace {

const QString kMarket = QStringLiteral("CC");
const QString kAccountType = QStringLiteral("P");
constexpr int kListedItems = 10;

}  // namespace

std::optional<DpAccount> partyDpAccount(Session& session, const QString& code)
{
    if (code.isEmpty()) return std::nullopt;
    const auto r = session.db().first(
        QStringLiteral("SELECT DPCODE, DPACCOUNTNO FROM %1 WHERE PAR_CODE = :C").arg(session.table("PARTYMST")), {{"C", code}});
    if (!r) return std::nullopt;
    return DpAccount{r->text(0), r->text(1)};
}

postings::RunIdentity benPostingRun(const BenPostingOptions& o)
{
    postings::RunIdentity run;
    run.equal = {{QStringLiteral("SCROLLNO"), o.slipNo},
                 {QStringLiteral("DDATE"), o.execution},
                 {QStringLiteral("MKTTO"), kMarket},
                 {QStringLiteral("ACTYPE"), kAccountType}};
    run.party = o.benCode;
    return run;
}

bool benPostingExists(Session& session, const BenPostingOptions& o)
{
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE DDATE = :E AND SCROLLNO = :S AND MKTTO = :M AND ACTYPE = :A"
                              " AND (CLIENTCD = :B OR CLIENTTO = :B) LIMIT 1")
                   .arg(session.table("DEMATLGR")),
               {{"E", o.execution}, {"S", o.slipNo}, {"M", kMarket}, {"A", kAccountType}, {"B", o.benCode}})
        .has_value();
}

qint64 postToBenCode(Session& session, const BenPostingOptions& o, const std::vector<BenLine>& lines)
{
    const auto ben = partyDpAccount(session, o.benCode);
    if (!ben) throw DbError(QStringLiteral("Ben Code %1 is not in the client master").arg(o.benCode));
    std::vector<postings::Movement> moves;
    moves.reserve(lines.size());
    for (const BenLine& l : lines) {
        if (!(l.qty > 0)) continue;
        postings::Movement m;
        m.debitAccount = l.client;
        m.creditAccount = o.benCode;
        m.qty = l.qty;
        m.scrollNo = o.slipNo;
        m.ddate = m.scrollDate = o.execution;
        m.scripCd = l.scrip;
        m.isinCode = l.isin;
        m.settNo = l.settno;
        m.debitTrxType = QStringLiteral("C");
        m.creditTrxType = QStringLiteral("B");
        m.debitLeg.clientDp = l.clientDp;
        m.debitLeg.acNo = l.acNo;
        m.creditLeg.clientDp = ben->dpCode;
        m.creditLeg.acNo = ben->acNo;
        m.both = {{QStringLiteral("MKTTO"), kMarket}, {QStringLiteral("ACTYPE"), kAccountType}};
        moves.push_back(std::move(m));
    }
    const RunName name{QStringLiteral("the posting of Slip No %1").arg(o.slipNo), runDateText(o.execution)};
    return postings::repostMovements(session.db(), session.USER, benPostingRun(o), moves, runLockWait(session, name));
}

QString shortList(const QStringList& items)
{
    if (items.size() <= kListedItems) return items.join(QStringLiteral(", "));
    return items.mid(0, kListedItems).join(QStringLiteral(", ")) + QStringLiteral(" ... %1 in all").arg(items.size());
}

}  // namespace tamvex::unpaid
