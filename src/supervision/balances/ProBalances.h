// Ledger balances of the firm's own (PRO) codes per as-on date: DRCRCODE_PRO,
// DRCRCODE_MARGIN_PRO and DRCRCODE_REAL_PRO.
//
// The codes are those of the "PRO Client" box (options.proClient), taken as listed; an
// empty box takes every account of the group "Sundry Debtors/Creditors" at its first level.
// No client filter applies and, in capital-market mode, no linked account is folded in.
// Each table's date is replaced by a delete and an insert in one transaction; DbError on
// failure, with the date's earlier rows of that table in place.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// By posting date, margin scrip codes left out: the owner's ledger (an account without
// rows up to the date gets zeros) and the currency, commodity (gInclCom "Y"), F&O and BSE
// ledgers of the accounts.
void DRCRCODE_PRO(Session& session, const BalanceOptions& options);

// As DRCRCODE_PRO with the margin scrip codes counted.
void DRCRCODE_MARGIN_PRO(Session& session, const BalanceOptions& options);

// As DRCRCODE_PRO with the bank vouchers of the owner's and the currency ledger counted by
// their real date (each row's own REALDATE for the firms Kavro and Pelko, the voucher's
// otherwise); "TVN" moves the BSE opening balances from the NSE to the BSE column.
void DRCRCODE_REAL_PRO(Session& session, const BalanceOptions& options);

// Commodity mode: DRCRCODE_PRO, DRCRCODE_REAL_PRO and DRCRCODE_MARGIN_PRO, in this order,
// from the owner's ledger through each account's exchange registrations, with its
// cash-margin and fixed-deposit accounts folded in. Writes BAL, CASHBAL, MCXBAL,
// NCDEXBAL, NMCEBAL and ICEXBAL; a failure in a later table leaves the earlier ones built.
void DRCR_COM_PRO(Session& session, const BalanceOptions& options);

}  // namespace tamvex
