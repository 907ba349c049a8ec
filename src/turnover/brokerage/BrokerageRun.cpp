#include "turnover/brokerage/BrokerageRun.h"

#include <algorithm>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"
#include "turnover/brokerage/BrokerageScope.h"
#include "turnover/brokerage/BrokerageSetup.h"
#include "turnover/brokerage/RecalculationPass.h"
#include "turnover/brokerage/TradeSummary.h"

namespace tamvex::brokerage {

namespace {

const QString kValidate = QStringLiteral("Validate");

bool hasPostedTrades(Session& session, const QString& settNo)
{
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE TRN_SETTNO = :S AND NVL(TRN_CENTRE, 'A') = 'I' AND TRN_QTY <> TRN_BALQTY LIMIT 1")
                   .arg(session.table(QLatin1String(kTradeBook))),
               {{QStringLiteral("S"), settNo}})
        .has_value();
}

// Trades left without brokerage get 0; at Vandu short deliveries and exchange auction
// purchases get none.
void zeroBrokerage(Session& session, const SettlementOptions& o)
{
    Db& db = session.db();
    const QString trades = session.table(o.tradeTable);
    const Binds binds{{QStringLiteral("SETTNO"), o.settNo}};
    const QString zero = QStringLiteral("UPDATE %1 SET TRN_BROK = 0, BROKROUND = 0, BROKRECAL = 'Y' WHERE ").arg(trades);
    const QString unposted = QStringLiteral("TRN_SETTNO = :SETTNO AND NVL(TRN_CENTRE, 'A') = 'I' AND POST100 IS NULL");
    db.exec(zero + unposted + QStringLiteral(" AND TRN_BROK IS NULL AND TRN_QTY = TRN_BALQTY"), binds);
    if (!session.companyLike(QStringLiteral("VANDU"))) return;
    db.exec(zero + unposted + QStringLiteral(" AND TRN_SHORTDLVFLAG IS NOT NULL AND TRN_SHORTDLVFLAG <> 'O'"), binds);
    if (o.settNo.startsWith(QLatin1String("NA")))
        db.exec(zero + unposted + QStringLiteral(" AND TRN_QTY > 0 AND TRN_ORGCLIENTID = 'NSE'"), binds);
    if (o.settNo.startsWith(QLatin1String("NQ")) && !session.companyLike(QStringLiteral("VANDU DE")))
        db.exec(zero + unposted + QStringLiteral(" AND TRN_QTY > 0"), binds);
}

QString outcomeText(SettlementOutcome outcome)
{
    switch (outcome) {
    case SettlementOutcome::Locked: return QStringLiteral("Data is Locked");
    case SettlementOutcome::Posted: return QStringLiteral("Transactions are Posted");
    case SettlementOutcome::Duplicates: return QStringLiteral("Duplicate Record");
    case SettlementOutcome::Calculated: break;
    }
    return {};
}

}  // namespace

SettlementResult bROK_DATARANGE(Session& session, const SettlementOptions& o)
{
    SettlementResult out;
    out.settNo = o.settNo;
    ensureBrokerageColumns(session);
    Ui& ui = session.ui();
    if (IsDateLocked(session, o.slabDate, o.settNo, session.gUserId.toUpper())) {
        ui.message(QStringLiteral("Data is Locked for this date! Contact ADMIN to Release Lock "), kValidate, Icon::Critical);
        out.outcome = SettlementOutcome::Locked;
        return out;
    }
    if (session.companyLike(QStringLiteral("VANDU")) && hasPostedTrades(session, o.settNo)) {
        ui.message(QStringLiteral("Transactions are Posted for this Settno! Posting must be Cancelled to delete! "), kValidate,
                   Icon::Information);
        out.outcome = SettlementOutcome::Posted;
        return out;
    }

    Db& db = session.db();
    Transaction tx(db);
    // Two workstations never run one settlement at once: the second waits for the first.
    RowReplace replace(session, RunName{QStringLiteral("the brokerage calculation"), o.settNo});
    replace.lock(summaryTable(session), o.settNo);
    const PassResult pass = BrokerageRecal(session, o);
    out.passRan = pass.ran;
    if (!pass.duplicates.isEmpty()) {
        out.outcome = SettlementOutcome::Duplicates;
        out.duplicates = pass.duplicates;
        return out;  // rolled back: the trades keep what they had
    }
    zeroBrokerage(session, o);
    rebuildTradeSummary(session, replace, o.tradeTable, o.settNo, o.client);
    tx.commit();
    return out;
}

QStringList RunReport::skipped() const
{
    QStringList out;
    for (const SettlementResult& r : settlements)
        if (r.outcome != SettlementOutcome::Calculated) out << QStringLiteral("%1 (%2)").arg(r.settNo, outcomeText(r.outcome));
    return out;
}

RunReport runBrokerage(Session& session, const BrokerageRunOptions& o, const QString& brokOnCust, const RunHooks& hooks)
{
    std::vector<SettlementOptions> runs;
    if (o.dateBasis) {
        for (const QString& settNo : dateSettlements(session, o.stationCode, o.date)) {
            SettlementOptions s = o.settlement;
            const SettlementSetup setup = settlementSetup(session, settNo, brokOnCust, FirmList::LostFocus);
            s.settNo = settNo;
            if (setup.periodFrom) s.slabDate = *setup.periodFrom;
            s.type = setup.forcedDelivery ? BrokerageType::Delivery : BrokerageType::Normal;
            s.tradeTable = setup.tradeTable;
            runs.push_back(s);
        }
        if (runs.empty())
            throw kit::Refusal(QStringLiteral("No settlement on %1; nothing was calculated").arg(o.date.toString(QStringLiteral("dd-MM-yyyy"))));
    } else {
        if (o.settlement.settNo.trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Sett No. is empty; nothing was calculated"));
        runs.push_back(o.settlement);
    }
    RunReport report;
    for (const SettlementOptions& s : runs) {
        if (o.dateBasis && hooks.starting) hooks.starting(s);
        SettlementResult r = bROK_DATARANGE(session, s);
        if (r.outcome == SettlementOutcome::Duplicates) {
            if (hooks.duplicates) hooks.duplicates(r.duplicates);
            session.ui().message(QStringLiteral("Duplicate Record"), kValidate, Icon::Warning);
        }
        report.settlements.push_back(std::move(r));
    }
    session.ui().message(closingMessage(report), report.calculated() > 0 ? QStringLiteral("Message") : kValidate, Icon::Information);
    return report;
}

int RunReport::calculated() const
{
    return int(std::count_if(settlements.begin(), settlements.end(),
                             [](const SettlementResult& r) { return r.outcome == SettlementOutcome::Calculated; }));
}

QString closingMessage(const RunReport& report)
{
    const int calculated = report.calculated();
    QString text = calculated > 0 ? QStringLiteral("Brokerage Calculation Completed Successfully\n\n%1 settlement(s) calculated").arg(calculated)
                                  : QStringLiteral("Nothing was calculated");
    const QStringList skipped = report.skipped();
    if (!skipped.isEmpty())
        text += QStringLiteral("\n\nLeft unchanged: ") + skipped.join(QStringLiteral(", "));
    return text;
}

}  // namespace tamvex::brokerage
