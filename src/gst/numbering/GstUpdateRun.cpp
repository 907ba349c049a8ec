#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingRun.h"
#include "platform/db/Ddl.h"

namespace tamvex::gst {

void runGstUpdate(Session& session, const GstNumberingOptions& options)
{
    const bool ledgerScheme = options.type == GstPostingType::Other || options.type == GstPostingType::Separate;
    if (ledgerScheme && options.scheme.bills == GstScheme::Bills::None)
        throw kit::Refusal(QStringLiteral("Please Select Posting Type"));
    if (!options.from.isValid() || !options.to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));

    Db& db = session.db();
    Transaction tx(db);
    // One numbering at a time over the whole ledger: two runs over overlapping ranges would
    // otherwise hand out the same serials twice.
    RowReplace(session, RunName{QStringLiteral("the GST numbering"), runPeriodText(options.from, options.to)})
        .lock(session.table(QStringLiteral("PARTYTRN")), QStringLiteral("GST"));
    dropGstWorkTables(db);
    ddl::workMemory(db, 256);
    const NumberingRun run{session, db, options};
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
    tx.commit();
}

}  // namespace tamvex::gst
