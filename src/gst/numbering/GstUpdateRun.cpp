#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingRun.h"
#include "platform/db/Ddl.h"

namespace tamvex::gst {

namespace {

QString billsText(qint64 n) { return n == 1 ? QStringLiteral("1 bill") : QStringLiteral("%1 bills").arg(n); }

}  // namespace

GstIssued runGstUpdate(Session& session, const GstNumberingOptions& options)
{
    const bool ledgerScheme = options.type == GstPostingType::Other || options.type == GstPostingType::Separate;
    if (ledgerScheme && options.scheme.bills == GstScheme::Bills::None)
        throw kit::Refusal(QStringLiteral("Please Select Posting Type"));
    if (!options.from.isValid() || !options.to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));

    ensureGstNumberTables(session);
    Db& db = session.db();
    Transaction tx(db);
    // One numbering at a time over the whole ledger: two runs over overlapping ranges would
    // otherwise write each other's rows; each year and state numbered is locked as well.
    RowReplace locks(session, RunName{QStringLiteral("the GST numbering"), runPeriodText(options.from, options.to)});
    locks.lock(session.table(QStringLiteral("PARTYTRN")), QStringLiteral("GST"));
    dropGstWorkTables(db);
    ddl::workMemory(db, 256);
    GstIssued issued;
    const NumberingRun run{session, db, options, locks, issued};
    switch (options.type) {
    case GstPostingType::Other:
    case GstPostingType::Separate: UPDATEGST(run); break;
    case GstPostingType::Combine: UPDATEGST_COMB(run); break;
    case GstPostingType::ExpBill: UPDATEGST_EXP(run); break;
    case GstPostingType::NhSett: UPDATEGST_NH(run); break;
    case GstPostingType::BillsCom: UPDATEGST_BILL(run); break;
    case GstPostingType::BillsClTrade: UPDATEGST_BILL_CL(run); break;
    case GstPostingType::NzSett: UPDATEGST_NZ(run); break;
    case GstPostingType::FoCurrCust: UPDATEGST_FOCUST(run); break;
    case GstPostingType::Nint: UPDATEGST_NINT(run); break;
    }
    // Without a bill the run's other writes (states filled, rows of no bill emptied) are not kept.
    if (issued.numbered + issued.kept > 0) tx.commit();
    return issued;
}

QString gstUpdateText(const GstIssued& issued, const GstNumberingOptions& options)
{
    if (issued.numbered + issued.kept == 0)
        return QStringLiteral("No bills to number from %1 to %2; nothing was changed.")
            .arg(kit::dateText(options.from), kit::dateText(options.to));
    const QString kept = QStringLiteral("%1 already numbered kept").arg(issued.kept);
    if (issued.numbered == 0) return QStringLiteral("No new bills to number; %1.").arg(kept);
    QString text = QStringLiteral("Numbered %1 (%2)").arg(billsText(issued.numbered), issued.ranges.join(QStringLiteral("; ")));
    return text + (issued.kept > 0 ? QStringLiteral("; ") + kept + QLatin1Char('.') : QStringLiteral("."));
}

}  // namespace tamvex::gst
