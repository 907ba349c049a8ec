// The commodity clients' last trade dates ("MAXTDATE"): the file replaces the whole of
// COM_SETTLED_CLIENTS, in one transaction.
#pragma once

#include "core/import/ImportFrame.h"

namespace tamvex {

// Lines "code,dd-mm-yyyy[,...]" after a header line; the request's date is not used. The
// code is required and stored as written; the date is read dd-mm-yyyy (or d-m-yyyy).
kit::ImportStatus MAX_TRDATE(Session& session, const kit::ImportRequest& request);

}  // namespace tamvex
