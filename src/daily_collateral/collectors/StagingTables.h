// The staging tables of the daily collateral report: what the collectors leave for a report
// date, per client (CODE) and segment (EXCH), for the report assembly to read. One
// definition each, full layout, indexed by (WDATE, CODE). Every collector run for a date
// deletes that date's rows of the tables it writes and inserts its own, so for each table the
// last run for a date decides its rows; other dates are never touched.
//
// Common columns: WDATE the report date; EXCH the segment code ("CM", "FO", "CD", "MCX",
// "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"; deposit rows of the commodity back office and
// commodity rows carry that back office's segment or exchange as stored); CODE the account
// code; VALUE an amount with two decimals. Money is credit less debit (positive: held for the
// client); securities are quantity (debit less credit) x rate x percentage / 100.
//
//   EN_ZRV        (WDATE, EXCH, CODE, VALUE)  capital market: the debit balance in "CM" and a
//                 0 row in "FO", "CD" (and "MCX", "NCDEX" with a commodity link) per client of
//                 the balance table; commodity: the debit balance in "MCX"; clearing member:
//                 the ledger balance with the margin account, margin entries left out, per
//                 active party and segment
//   EN_MRG_ZRV    (WDATE, EXCH, CODE, VALUE)  the ledger balance whatever its sign (clearing
//                 member: margin entries included)
//   EN_MTM_ZRV    (WDATE, EXCH, CODE, VALUE)  the day's MTM and premium bills
//   EN_MTF_ZRV    (WDATE, EXCH, CODE, VALUE, FBAL, CBAL)  "CM": balance of an MTF funding
//                 account (VALUE), of a collateral account (CBAL), of an "F-" account (FBAL)
//   EN_FDR_ZRV    (WDATE, EXCH, CODE, VALUE)  fixed deposits held, one row per source segment
//   EN_BG_ZRV     (WDATE, EXCH, CODE, VALUE)  bank guarantees held, likewise
//   EN_T_ZRV      (WDATE, EXCH, CODE, VALUE)  client unpaid securities, one row per scrip
//                 (clearing member: the balance of the party's trading-member margin account)
//   EN_EARLY_ZRV  (WDATE, EXCH, CODE, VALUE)  "CM": early pay-in credit
//   EN_BRV_ZRV    (WDATE, EXCH, CODE, VALUE)  made by the clearing-member runs, never filled
//   EN_COMM_ZRV   (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_TYPE, UCC)  pledged commodities
//                 after haircut per client and exchange, SH_TYPE "WH" (UCC: clearing member)
//   EN_STK_ZRV    (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_TYPE, SCRIPCD, ISIN, RATE, VAR, STOCK)
//                 margin-pledged securities per client and scrip; SH_TYPE the scrip name
//                 (capital market) or share type (commodity, clearing member); ACTYPE "C",
//                 or "P" for the member's own holdings (clearing member)
//   EN_STK_MTF    (the layout of EN_STK_ZRV)  securities of the clients' MTF accounts
//   EN_P_ZRV      (WDATE, EXCH, CODE, TRADING_CODE, VALUE, ACTYPE, SH_TYPE, SCRIPCD)  the pool
//                 ("POOL"; SCRIPCD the NSE symbol in the margin-per-share variant), or, for the
//                 clearing member, pledged securities by trading code (TRADING_CODE)
//   EN_P_R_ZRV    (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_TYPE, SCRIPCD)  pledged less repledged
//   EN_P_R_MTF    (the same)  the same for MTF accounts
//   EN_R_ZRV      (the same)  repledged through the firm's repledge account of segment EXCH
//   EN_ALLO_ZRV   (WDATE, EXCH, CODE, CASH, FD, BG, CLEAR, BANK)  the client's deposits that the
//                 margin detail allocation placed in the segment; BANK its bank allocation
//   EN_ALLO_PRO   (the layout of EN_ALLO_ZRV)  the broker's own cash, FD and BG left per
//                 segment, CODE the segment's SELFCC.PROID, CLEAR and BANK 0
//   EN_T_ZRV_DT   (WDATE, EXCH, CODE, VALUE, SCRIPCD, SH_NAME, ISIN, RATE, VAR, STOCK)  detail of
//                 EN_T_ZRV (VAR the percentage used)
//   EN_COMM_ZRV_DT (the layout of EN_T_ZRV_DT)  detail of EN_COMM_ZRV per symbol (VAR = 100 less
//                 the haircut)
//   EN_PR_ZRV     (WDATE, EXCH, CODE, TRADING_CODE, ACTYPE, SCRIPCD, PVALUE, RVALUE)  clearing
//                 member: value pledged and value repledged under the trading code
//   EN_P_LANTO    (WDATE, EXCH, CODE, TRADING_CODE, VALUE, ACTYPE, SH_TYPE, SCRIPCD)  clearing
//                 member: pledged securities of the Lanto account
//   EN_R_LANTO    (the same)  repledged securities of the Lanto account
//   EN_CP_ZRV     (WDATE, EXCH, CODE, NAME, PAN)  clearing member: the custodial participants
//                 imported for the date
//   SG_BAL        (WDATE, EXCH, CODE, CL_BAL, BAL, CASH_ALLO, PEAK_CLR)  Report New: balances,
//                 "ALL" per client and one row per segment of the clearing corporations' cash
//   SG_STK        (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_NAME, SCRIPCD, ISIN, RATE, VAR, STOCK,
//                 CMQTY, FOQTY, COMQTY, APPROVED)  Report New: margin-pledged securities with
//                 the pledge statements' quantities
#pragma once

#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kEnZrv;
extern const OwnTable kEnMrgZrv;
extern const OwnTable kEnMtmZrv;
extern const OwnTable kEnMtfZrv;
extern const OwnTable kEnFdrZrv;
extern const OwnTable kEnBgZrv;
extern const OwnTable kEnTZrv;
extern const OwnTable kEnEarlyZrv;
extern const OwnTable kEnBrvZrv;
extern const OwnTable kEnCommZrv;
extern const OwnTable kEnStkZrv;
extern const OwnTable kEnStkMtf;
extern const OwnTable kEnPZrv;
extern const OwnTable kEnPRZrv;
extern const OwnTable kEnPRMtf;
extern const OwnTable kEnRZrv;
extern const OwnTable kEnAlloZrv;
extern const OwnTable kEnAlloPro;
extern const OwnTable kEnTZrvDt;
extern const OwnTable kEnCommZrvDt;
extern const OwnTable kEnPrZrv;
extern const OwnTable kEnPLanto;
extern const OwnTable kEnRLanto;
extern const OwnTable kEnCpZrv;
extern const OwnTable kSgBal;
extern const OwnTable kSgStk;

// PRO_CALC: this connection's work table that the broker's own collateral step leaves for
// the report assembly of the same Calc: one row per segment of the date's CASH_ALLOCATE row,
// EXCH, CASHEQ (S_CASH), CASH (S_CASH - S_FUNDED_BG), FUNDED_BG, CM_FD (the segment's S_FD,
// under that name for every segment) and NONFUNDED_BG. Read it by its bare name.
inline constexpr const char* kProCalc = "PRO_CALC";

// Every staging table, in the order above.
const std::vector<const OwnTable*>& stagingTables();

}  // namespace tamvex::daily
