// Parts shared by the capital-market client balance builders (DRCRCODE, DRCRCODE_REAL,
// DRCRCODE_MARGIN, DRCRCODE_REAL_MARGIN): the BSE opening shift, the client's bank
// vouchers by their real date, and the ledgers of the separate databases.
#pragma once

#include "supervision/balances/BalanceSql.h"

namespace tamvex::balance {

// "TVN": per client, BSEOPBAL + BSEFOOPBAL moves from the NSE to the BSE column (BAL 0).
Part bseOpeningShift(const Context& ctx, unsigned exclusions);

// Form a of the real-date rule (each bank row by its own REALDATE) for the firms Kavro
// and Pelko; form b (the voucher's) for every other firm.
bool realDateOwnRow(const Context& ctx);

// The currency database (gCurrLink): the clients' own ledger; `rows` is the row condition
// besides the date bound (scrip codes, bank vouchers); NSE, BSE, MCX by EXCHANGE.
bool hasCurrency(const Context& ctx);
Part currencyLedger(const Context& ctx, const QString& rows);
// The currency clients' per-exchange daily margin accounts (CUPARTYMST_FIXES).
Part currencyDailyMargin(const Context& ctx);
// The currency ledger's bank vouchers by their real date; MCX by settlement ("M", "Y")
// else EXCHANGE, or by SEGMENT as in the split rule.
Part currencyBankVouchers(const Context& ctx, const QString& scrip, bool mcxBySegment);

// The commodity database (gInclCom "Y" and gComLink): MCXCOM, NCDEX, NMCE, ICEX by EXCHANGE.
bool hasCommodity(const Context& ctx);
Part commodityLedger(const Context& ctx, const QString& rows, unsigned filters);

// The F&O database (gFoLink): NSE, BSE, MCX by the split rule.
bool hasFo(const Context& ctx);
Part foLedger(const Context& ctx, const QString& rows);

// The separate BSE database (gBseLink): the whole amount in BSE.
bool hasBse(const Context& ctx);
Part bseLedger(const Context& ctx, const QString& rows);

}  // namespace tamvex::balance
