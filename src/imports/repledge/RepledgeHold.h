// The NSDL repledge holding file: read for a date, each field by its column, into the
// staging table, then moved into REPLEDGE_HOLD_NSDL with each line's scrip code, all in
// one transaction; and the "Update" step that turns the date's lines of indicator "02" into
// securities-ledger style rows of DEMATLGR_REPLEDGE.
#pragma once

#include <optional>

#include "core/import/ImportFrame.h"

namespace tamvex {

// The rejected lines of the last load, with their reasons, in the program folder.
QString repledgeBadFile(Session& session);

// The load. Empty lines are skipped; a line whose field its column cannot take (or without
// its instruction id or pledgee account) is rejected: counted, written to the bad file
// with the field named, and reported after the load with its line number; the other lines
// are stored. A file without a data line is refused. A scrip code that an ISIN cannot be
// given unambiguously stops the load and names the ISIN. Either way a failure leaves both
// tables as they were.
kit::ImportStatus REPLEDGE_HOLD_NSDL(Session& session, const kit::ImportRequest& request);

// The repledge account code of the installation (setting Firms/RepledgeAccount).
QString repledgeAccountSetting(Session& session);

// The ledger step for the date, in one transaction: the pledgor's and pledgee's clients
// from SUBCLIENT (a demat account held by two SUBCLIENT rows stops it and is named), then
// the date's DEMATLGR_REPLEDGE rows replaced. `account` set: every row carries that code
// (refused when it is empty: the setting is missing); unset: the pledgee's client.
kit::ImportStatus updateRepledgeLedger(Session& session, const QString& dateText, const std::optional<QString>& account);

}  // namespace tamvex
