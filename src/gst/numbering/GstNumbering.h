// The numbering procedures of the GST number update screen, one per posting type, and the
// run that "Update" makes of them. Each procedure is a short fixed sequence of set-based
// statements; the run brackets it in one transaction, so a failed run changes nothing.
#pragma once

#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumberingOptions.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::gst {

struct NumberingRun;

// "Update": drops this connection's work tables, then, in one transaction that first locks
// the GST numbering against other workstations, runs the procedure of the posting type.
// Bills numbered before keep their numbers; new ones continue the serial of their financial
// year and dealing state (GstNumberRegister.h). A run that finds no bill changes nothing.
// "Other" or "Separate" before any kind was chosen is refused (supv::Refusal): without a
// bill condition the run would renumber every ledger row of the range.
GstIssued runGstUpdate(Session& session, const GstNumberingOptions& options);

// What the run did, as the screen tells it: "Numbered 12 bills (INV27DEC26/31 to
// INV27DEC26/42); 340 already numbered kept."
QString gstUpdateText(const GstIssued& issued, const GstNumberingOptions& options);

// The procedures, inside the run's transaction.
void UPDATEGST(const NumberingRun& run);         // "Other", "Separate"
void UPDATEGST_COMB(const NumberingRun& run);    // "Combine"
void UPDATEGST_EXP(const NumberingRun& run);     // "Exp Bill"
void UPDATEGST_NH(const NumberingRun& run);      // "NH/NE Sett"
void UPDATEGST_BILL(const NumberingRun& run);    // "Only Bills(COM)"
void UPDATEGST_BILL_CL(const NumberingRun& run); // "Only Bills(CL TRADE)"
void UPDATEGST_NZ(const NumberingRun& run);      // "NZ/BZ Sett"
void UPDATEGST_FOCUST(const NumberingRun& run);  // "Fo/Curr Cust"
void UPDATEGST_NINT(const NumberingRun& run);    // "NINT"

// The ledger rows of "Other" and "Separate" (alias P), with the prefix's binds; empty when no
// kind has been chosen.
QString schemeBills(const GstScheme& scheme, Binds& binds);

// The bill types of "Combine" (alias P): the charge bills, with the finance bills when asked.
QString combineBills(bool includeFinBills);

}  // namespace tamvex::gst
