// The tables of the screen "Financial and Bank Book Export": the client rows that the newer
// ledger files reported per date (VEVEVED_FIN_CODE, read by the client statements), the
// account-type descriptions of bank accounts, and what the screen makes sure of at load.
#pragma once

#include <QString>

#include "core/schema/OwnTable.h"

namespace tamvex::finbank {

// One layout for the capital-market and the commodity builds: a row per client, date and
// MTF indicator; each run replaces the rows of its period.
extern const OwnTable kVevevedFinCode;

// PARTYMST: the account-type descriptions of bank accounts, general and per exchange.
extern const OwnColumns kBankTypeColumns;

// The load's schema upkeep: the balance tables' proprietary copies, E_CODE and the PARA
// option columns (the supervision set-up), the bank descriptions, the custodial
// participant tables and VEVEVED_FIN_CODE. DbError on failure.
void ensureFinBankSchema(Session& session);

// False (after a "Validate" message naming the table and the run that fills it) when the
// owner's table does not exist.
bool requireTable(Session& session, const QString& owner, const QString& table, const QString& filledBy);

}  // namespace tamvex::finbank
