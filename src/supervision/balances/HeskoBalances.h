// The firm Hesko's client balances per as-on date: DRCRCODE_HSK and DRCRCODE_MARGIN_HSK.
//
// Clients are the accounts of "Sundry Debtors/Creditors" at their first level, not grouped
// (GROUPLEVEL3 empty) and not named "DM-", "SM-", "AP-" or "SB-". The screen's filters
// (PRO codes, PAN, mobile, e-mail, TM branch) and the session's (gInclClosed,
// gIgnCustCode, IGN_DISCODE) apply as each source needs. Each table's date is replaced by a
// delete and an insert in one transaction; DbError on failure, with the earlier rows kept.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// Margin scrip codes left out: the client's own ledger (zeros without rows; margin
// accounts, and with gMgnFin "Y" MGN accounts, are no clients), the "TVN" move of the BSE
// opening balances, the margin account (and with gMgnFin "Y" the MGN and collateral
// accounts) as cash, and the currency, commodity, F&O and BSE ledgers.
void DRCRCODE_HESKO(Session& session, const BalanceOptions& options);

// As DRCRCODE_HESKO into DRCRCODE_MARGIN_HSK: the own ledger without "F&OSEC" bills but
// with the margin scrip codes, the client's F&O daily margin account, no "TVN" move, the
// separate ledgers with every scrip code and the currency daily margin accounts.
void DRCRCODE_MARGIN_HESKO(Session& session, const BalanceOptions& options);

}  // namespace tamvex
