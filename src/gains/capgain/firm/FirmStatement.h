// The firm capital gain statements of Long Grid: the Pelko layout (company names "XAN123...",
// "PELKO...") and the Vandu layout ("VANDU..."), of the statement's client only.
#pragma once

#include "gains/capgain/LongGrid.h"

namespace tamvex::gains {

// The notes under the statements; the third differs between the layouts.
QStringList firmNotes(StatementLayout layout);

// The Pelko layout: client heading row, summary, notes, details, closing stock, finishing.
// Throws DbError.
StatementSheet LONG_PELKO(Session& session, const LongGridOptions& options);
// The Vandu layout: trade listing, summary, details, closing stock, finishing, notes.
StatementSheet LONG_VANDU(Session& session, const LongGridOptions& options);

// The grid as the statement of the company's layout starts it: its heading layout only.
StatementSheet statementHeadings(const Session& session, const LongGridOptions& options);

}  // namespace tamvex::gains
