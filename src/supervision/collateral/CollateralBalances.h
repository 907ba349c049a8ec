// The clients' collateral held outside their ledger balance, per as-on date: the table
// FDRBG (WDATE, CODE, EXCH, TYPE, BAL; readers sum BAL per code, exchange and type).
//
// Each member replaces every row of the as-on date by a delete and an insert in one
// transaction; DbError on failure, with the date's earlier rows in place. The back-office
// tables are read under the session's owner.
//
// Installation settings of the firm switches (codes separated by commas or blanks; empty
// by default, which leaves nothing out):
//   Firms/HeskoRepledgeExcludedCodes  Hesko: DEMATLGR CLIENTCD codes whose repledge rows
//                                     are left out (the firm's own collateral accounts and
//                                     its NSDL and CDSL MTF accounts)
//   Firms/VanduTransferUserId         Vandu: USERID of the bank-transfer postings left out
//                                     of the uncleared receipts
//   Firms/VanduEtaxClients            Vandu: ETAX_CLIENT codes left out of them
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

extern const char* const kHeskoRepledgeExcludedKey;
extern const char* const kVanduTransferUserKey;
extern const char* const kVanduEtaxClientsKey;

// Capital market, every firm but Zarvo. Rows: fixed deposits and guarantees per client
// through its FOLINKCODE ("NFO", ENTRY_TYPE or "FDR", net above 0); pool margin of the
// client's shares delivered into the pool ("NSE", "POOL"); early pay-in money ("NSE",
// "EPI", not 0); receipts not cleared ("NSE", "UNCL", not 0; for the firm Jaxmor the day's
// RAZORPAY receipts); with gInclCom "Y" commodity collateral ("COM", "COMVAL"); with "New
// Format 10-01-2022" the repledged securities and commodity pledges ("CM", "RPLG"). The
// rate date is the start of the latest "NG" settlement before the Margin Date.
void FDRBGBAL_ALL(Session& session, const BalanceOptions& options);

// Capital market, the firm Zarvo: deposits per account head (the head without its first
// character, EXCH its segment) and securities deposited ("NFO", SHARE_TYPE or "GSEC")
// valued at the rates of the session's gAsOnDate (dd-mm-yyyy).
void FDRBGBAL(Session& session, const BalanceOptions& options);

// Commodity mode: deposits per client through its FDRCODE, unrealised bank receipts
// ("NSE", "UNCL"; the firm Vandu by the posting's own code) and commodity collateral
// valued at the Margin Date.
void FDRBGBAL_com(Session& session, const BalanceOptions& options);

}  // namespace tamvex
