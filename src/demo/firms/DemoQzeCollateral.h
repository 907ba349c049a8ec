// What the QZE collateral report reads in the demo firm: two branch accounts ("…BR") whose
// master rows link four of the firm's clients each, as their BMC, MG02, margin-limit and F&O
// link accounts, so the linked accounts' ledger balances and holdings show as the branches'
// collateral.
#pragma once

#include <QString>

namespace tamvex {

class Db;

// Rows written.
qint64 addQzeCollateralDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
