// The per-date balance and collateral tables of the supervision work and the option
// columns it adds to PARA and FOMARGIN.
#pragma once

namespace tamvex {

class Session;
struct OwnTable;

// The balance tables (DRCRCODE and its margin, real, PRO and HSK kinds), SEC_CC, SEC_CM,
// E_CODE, FDRBG and EN_MTFCOLL, each indexed by date and code.
extern const OwnTable kSupervisionTables[14];

// Makes sure of the tables above, TRIAL_LIST, ENH_SUPERVISION and the option columns of PARA
// and FOMARGIN (ensureTable: made when missing, completed, never dropped, emptied or
// narrowed; on an upgraded data source only the stamp is asked). The PRO and HSK copies are
// made empty from their source, as it is then, and an existing copy is never widened: it
// only gets its index (tamvex-admin check names the columns it lacks, upgrade adds them). A
// failing statement throws DbError and stops the set-up there.
void TABLECREATE(Session& session);

}  // namespace tamvex
