#include "movement/mtf_posting/MtfPosting.h"

#include <QTime>
#include <cmath>

#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"

namespace tamvex::movement {

Result mtfFigures(Session& session, const QDate& mtfDate)
{
    // A sum with an empty term is empty; nothing is rounded. The smallest of MNS, NMSE and
    // CASH_COMP is empty (so 0) when MNS is; the other two are never empty here.
    const QString base = QStringLiteral(
        "SELECT R.PARTY_CD AS CLIENTCD, R.MTF_BAL AS MB,"
        " R.LDG_BAL_CLOSING + R.MGN_POSTED + R.ADLM + R.SHORT_SALE + R.BG + R.BGTP + R.IFSD + R.FDR + R.FDRTP + R.MGNBAL AS NL,"
        " R.LEDGER_TODAY + R.ADLM + R.SHORT_SALE + R.BG + R.BGTP + R.IFSD + R.FDR + R.FDRTP + R.MGNBAL AS TL,"
        " R.MTF_NF_FULL + R.MTF_BF_FULL + R.MTF_NC_FULL + R.MTF_BC_FULL AS MS,"
        " R.MTF_BAL + R.MTF_NF_VAR + R.MTF_BF_VAR + R.MTF_NC_VAR + R.MTF_BC_VAR AS MSE,"
        " R.MTF_NSESALE_TODAY * -1 AS MNS,"
        " CASE WHEN M.CASH_COMP IS NULL OR M.CASH_COMP < 0 THEN 0 ELSE M.CASH_COMP END AS CASH_COMP"
        " FROM %1 R LEFT JOIN %2 M ON M.PARTY_CD = R.PARTY_CD AND M.MGNDATE = :MD");
    const QString sql = QStringLiteral(
        "SELECT CLIENTCD, MB, NL, TL, MS, MSE, MNS, HL, NMSE,"
        " CASE WHEN NMSE < 0 AND HL > 0 THEN CASE WHEN ABS(NMSE) < HL THEN ABS(NMSE) ELSE HL END ELSE 0 END AS MTFIN,"
        " CASE WHEN NMSE > 0 AND MNS IS NOT NULL THEN LEAST(MNS, NMSE, CASH_COMP) ELSE 0 END AS MTFOUT,"
        " EXCHANGE, CASH_COMP FROM ("
        "SELECT X.CLIENTCD, X.MB, X.NL, X.TL, X.MS, X.MSE, X.MNS, X.CASH_COMP, 'NSE' AS EXCHANGE,"
        " CASE WHEN X.NL IS NULL OR X.TL IS NULL THEN NULL WHEN X.NL >= X.TL THEN X.NL ELSE X.TL END AS HL,"
        " X.MSE - ABS(X.MSE * 0.05) AS NMSE"
        " FROM (%1) X WHERE X.MSE <> 0) Y ORDER BY CLIENTCD");
    return session.db().query(
        sql.arg(base.arg(session.table(QStringLiteral("RMS_PCR")), session.table(QStringLiteral("RMS_MTF")))),
        {{QStringLiteral("MD"), mtfDate}});
}

std::vector<MtfPostingMove> mtfFundMoves(Session& session, const QDate& mtfDate)
{
    std::vector<MtfPostingMove> moves;
    Result r = mtfFigures(session, mtfDate);
    while (r.next()) {
        const Row& x = r.row();
        MtfPostingMove m{x.text(0), x.text(11), x.num(9), x.num(10)};
        if (std::fabs(m.mtfIn) + std::fabs(m.mtfOut) > kMtfPostingFloor) moves.push_back(std::move(m));
    }
    return moves;
}

MtfPostingResult postMtfPostingMoves(Session& session, const MtfPostingOptions& o)
{
    MtfPostingResult result;
    const std::vector<MtfPostingMove> moves = mtfFundMoves(session, o.mtfDate);
    if (moves.empty()) return result;

    std::vector<postings::MoneyPosting> pairs;
    pairs.reserve(moves.size());
    for (const MtfPostingMove& m : moves) {
        postings::MoneyPosting p;
        p.client = m.client;
        p.contra = QStringLiteral("M-") + m.client;
        p.etaxClient = postings::EtaxClient::OnNeither;
        const bool in = m.mtfIn != 0;
        p.amount = std::fabs(in ? m.mtfIn : m.mtfOut);
        p.clientSide = in ? postings::Side::Debit : postings::Side::Credit;
        p.controlGroup = m.client;
        p.wdate = o.postingDate;
        p.valueDate = o.mtfDate;
        p.trDate = o.mtfDate;
        p.narr = in ? QStringLiteral("Fund Moved Against Mtf Shortage (%1)").arg(m.exchange)
                    : QStringLiteral("Fund Moved From  MTF To Normal(%1)").arg(m.exchange);
        p.billNoControlPrefix = QStringLiteral("MTF-");
        p.settNo = m.exchange.left(1);
        p.segment = m.exchange;
        p.trnType = QStringLiteral("V");
        p.both = {{QStringLiteral("CHQNO"), QString::fromLatin1(kMtfPostingCheque)},
                  {QStringLiteral("TRNSLNO"), 0},
                  {QStringLiteral("POSTED"), QStringLiteral("Y")}};
        pairs.push_back(std::move(p));
    }
    // This screen's earlier vouchers of the two dates, and no other "MTF-" voucher.
    postings::RunIdentity run;
    run.equal = {{QStringLiteral("WDATE"), o.postingDate},
                 {QStringLiteral("VALUE_DATE"), o.mtfDate},
                 {QStringLiteral("CHQNO"), QString::fromLatin1(kMtfPostingCheque)}};
    run.prefixColumn = QStringLiteral("BILLNO");
    run.prefix = QStringLiteral("MTF-");
    const postings::Stamp stamp = postings::postingStamp(session);
    result.vouchers = postings::repostMoney(
        session.db(), session.USER, run, pairs, stamp,
        runLockWait(session, {QStringLiteral("the MTF posting"), runDateText(o.postingDate)}));
    return result;
}

}  // namespace tamvex::movement
