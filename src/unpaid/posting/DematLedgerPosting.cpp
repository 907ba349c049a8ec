#include "unpaid/posting/DematLedgerPosting.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/allocation/DematAllocationScreen.h"
#include "unpaid/posting/PostingChecks.h"

namespace tamvex::unpaid {

LedgerPostingLines ledgerPostingLines(Session& session, const QDate& payin, const QString& client)
{
    ensureUnpaidTables(session);
    Binds binds{{"P", payin}};
    QString only;
    if (!client.isEmpty()) {
        only = QStringLiteral(" AND A.CLIENTCD = :C");
        binds.push_back({"C", client});
    }
    Result r = session.db().query(
        QStringLiteral("SELECT A.CLIENTCD, A.SETTNO, A.SCRIPCD, A.ISINCODE, MAX(Q.DPCODE), MAX(Q.DPACCOUNTNO),"
                       " SUM(NVL(A.CREDIT, 0) - (NVL(A.DEBIT, 0) + NVL(A.TRANSFER, 0))) AS NET"
                       " FROM %1 A JOIN %2 Q ON Q.PAR_CODE = A.CLIENTCD WHERE A.WDATE = :P%3"
                       " GROUP BY A.CLIENTCD, A.SETTNO, A.SCRIPCD, A.ISINCODE"
                       " HAVING SUM(NVL(A.CREDIT, 0) - (NVL(A.DEBIT, 0) + NVL(A.TRANSFER, 0))) <> 0"
                       " ORDER BY A.CLIENTCD, A.SETTNO, A.SCRIPCD, A.ISINCODE")
            .arg(session.table("DEMAT_ALLOCATION"), session.table("PARTYMST"), only),
        binds);
    LedgerPostingLines out;
    while (r.next()) {
        const Row& row = r.row();
        BenLine l{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.num(6)};
        if (l.qty < 0) {
            out.negative << QStringLiteral("%1 %2 %3 %4").arg(l.client, l.scrip, l.settno, QString::number(l.qty, 'f', 2));
            continue;
        }
        out.lines.push_back(std::move(l));
    }
    return out;
}

LedgerPostingResult postUnpaidToLedger(Session& session, const LedgerPostingOptions& o)
{
    Transaction tx(session.db());  // the nets read are the nets posted
    LedgerPostingLines lines = ledgerPostingLines(session, o.payin, o.client);
    if (lines.lines.empty()) {
        QString text = QStringLiteral("No net quantity to post for %1.").arg(kit::dateText(o.payin));
        if (!lines.negative.isEmpty()) text += QStringLiteral("\n\nNet below 0: ") + shortList(lines.negative);
        throw kit::Refusal(text);
    }
    LedgerPostingResult out;
    out.pairs = postToBenCode(session, o.posting, lines.lines);
    out.negative = std::move(lines.negative);
    tx.commit();
    return out;
}

bool updateDematlgr(Session& session, const UpdateDematlgrBoxes& boxes)
{
    const std::pair<const QString*, const char*> required[] = {{&boxes.slipNo, "Slip No is Missing"},
                                                               {&boxes.benCode, "Bene Code is Missing"},
                                                               {&boxes.execution, "Execution Date is Missing"}};
    for (const auto& [field, text] : required)
        if (field->isEmpty()) {
            session.ui().message(QString::fromLatin1(text), QStringLiteral("Message"), Icon::Information);
            return false;
        }
    if (!kit::allowed(session, kUnpaidSellMenu, kit::Access::Add)) return false;
    LedgerPostingOptions o;
    if (!kit::guarded(session, [&] {
            o.posting = checkedBenPosting(session, boxes.slipNo, boxes.execution, boxes.benCode);
            o.payin = kit::requireDate(boxes.payin);
            o.client = boxes.client;
        }))
        return false;
    if (!mayReplacePosting(session, o.posting)) return false;
    return kit::guarded(session, [&] {
        LedgerPostingResult r;
        {
            BusyCursor busy(session.ui());
            r = postUnpaidToLedger(session, o);
        }
        QString text = QStringLiteral("Successfully Update\n%1 pair%2 posted to the demat ledger").arg(r.pairs).arg(r.pairs == 1 ? "" : "s");
        if (!r.negative.isEmpty()) text += QStringLiteral("\n\nNot posted, net below 0: ") + shortList(r.negative);
        session.ui().message(text, QStringLiteral("Message"), Icon::Information);
    });
}

}  // namespace tamvex::unpaid
