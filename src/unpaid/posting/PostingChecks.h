// The checks both postings to the Ben Code make after their "... is Missing" messages.
#pragma once

#include <QString>

#include "unpaid/posting/BenPosting.h"

namespace tamvex {

class Session;

namespace unpaid {

// The posting the boxes give: the execution date a dd-mm-yyyy date, the slip number fit for
// SCROLLNO, the Ben Code in PARTYMST; otherwise a supv::Refusal saying which.
BenPostingOptions checkedBenPosting(Session& session, const QString& slipNo, const QString& execution, const QString& benCode);

// True when the slip number and date are not posted yet, or the user agrees to replace them.
bool mayReplacePosting(Session& session, const BenPostingOptions& o);

}  // namespace unpaid
}  // namespace tamvex
