// The per-date balance and collateral tables of the supervision work and the option
// columns it adds to PARA and FOMARGIN.
#pragma once

namespace tamvex {

class Session;

// Creates each missing table in the session owner's schema and adds the missing columns of
// the four balance tables, TRIAL_LIST, PARA and FOMARGIN (with their defaults); never drops,
// empties or narrows anything. The copies (DRCRCODE_PRO ...) are made empty from their
// source and never widened. The per-date tables get an index by date (and code). Once the
// schema is complete it only asks the catalog. A failing statement throws DbError and
// stops the set-up there.
void TABLECREATE(Session& session);

}  // namespace tamvex
