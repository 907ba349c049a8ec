// The account types that the holding statements show for the demo firm's own demat
// accounts (client beneficiary, pool, pledge and MTF accounts).
#pragma once

#include <QString>

namespace tamvex {
class Db;

// Gives the demo firm's accounts in the owner's SUBCLIENT their TYPE where it is empty.
void createDemoHoldingAccountTypes(Db& db, const QString& owner);

}  // namespace tamvex
