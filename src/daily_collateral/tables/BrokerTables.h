// The margin detail allocation of a date (what "Detail Calculation" leaves) and the broker's
// masters ("Master"), as the daily collateral runs read them: one definition each, full
// layout. The runs never create them; Calc names them when they are missing.
//
// Segment columns carry the segment code as prefix, S one of kCollateralSegments ("FO" is
// "NFO" among the margin requirements of ALLOCATION_MRG, "SLB" is "NSLB" in REPLEDGE_ACCOUNT).
//
//   ALLOCATION_PRO    (WDATE, CLIENTCD, requirements NFO..SLB, S_PLG, COM_PLG, uncovered NFO_D..SLB_D,
//                     S_CASH, S_NON_FUNDED, S_A/S_CASH_A, S_B/S_CASH_B)  the broker's own accounts of a
//                     date: S_A/S_CASH_A its non-funded BG given and left, S_B its segment cash given
//                     and the segment cash left (S_CASH_B)
//   ALLOCATION_MRG    (WDATE, CLIENTCD, NFO..SLB, EARLY, S_PLG, COM_PLG, DEPO, NFO_D..SLB_D, S_CASH,
//                     BANK_CASH, DEPO_D, S_A/S_CASH_A, BANK_D, BANK_A, BANK_CASH_A, DEPO_REM)  a client's
//                     requirement per segment and the first pass; S_CASH_A the segment cash left
//                     after the client
//   ALLOCATION_MRG_1  (WDATE, CLIENTCD, DEPO, S_A/S_CASH_A, BANK_A, BANK_CASH_A, DEPO_REM, SHORTNM)
//                     the second pass: BANK_A the client's deposit placed against the bank balance
//   ALLOCATION_MRG_2  (WDATE, CLIENTCD, DEPO_REM, S_A, S_FD_A, S_FDCASH_A, S_BG_A, S_BGCASH_A)  the
//                     client's allocation to the segment and its parts in the broker's FD and funded BG
//   FUNDCASH          (WDATE, SEGMENT, CODE, FUND, CASH, FDR, BANKBAL)  the fixed-deposit cash file
//                     of a date, one row per account and segment
//   CASH_ALLOCATE     (WDATE, EXCHANGE, S_CASH..., BANKBALANCE, S_FD..., S_FUNDED_BG...,
//                     S_NONFUNDED_BG...)  the broker's collateral with the clearing corporation
//                     per segment, one row per date (segments in cashSegments() order)
//   SELFCC            (EXCHANGE, FLAG, SEGMENTPAN, PROID, CMID, MEMID)  one row per segment; PROID
//                     the broker's own account code in the segment
//   ALLOCATION_SEQ    (SEG, SEQ)  the order of segments for the remaining deposits
//   PROBG             (WDATE, EXCHANGE, SEGMENT, FUND_BG, NON_FUND_BG)  the broker's own guarantees
//   REPLEDGE_ACCOUNT  (CM_NSDL, CM_CDSL, ... NSLB_NSDL, NSLB_CDSL)  one row: the broker's repledge
//                     demat account per segment at each depository
#pragma once

#include <QStringList>
#include <utility>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kAllocationPro;
extern const OwnTable kAllocationMrg;
extern const OwnTable kAllocationMrg1;
extern const OwnTable kAllocationMrg2;
extern const OwnTable kFundCash;
extern const OwnTable kCashAllocate;
extern const OwnTable kSelfCc;
extern const OwnTable kProBg;
extern const OwnTable kRepledgeAccount;
extern const OwnTable kAllocationSeq;

// "CM", "FO", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB": the order in which every
// per-segment list of the daily collateral runs is written.
const QStringList& collateralSegments();

// "FO", "CM", "CD", ... "SLB": the order of the broker's cash entry and of CASH_ALLOCATE.
const QStringList& cashSegments();

// The column of a segment's margin requirement in ALLOCATION_MRG ("NFO" for "FO").
QString requirementColumn(const QString& segment);
// The prefix of a segment's columns in REPLEDGE_ACCOUNT ("NSLB" for "SLB").
QString repledgePrefix(const QString& segment);

// The least of the date's (bind :D) figures, each a column of a qualified table; a NULL figure,
// or a table without rows of the date, takes no part; NULL when none does. A scalar subquery.
QString leastOfDate(const std::vector<std::pair<QString, QString>>& tableColumns);
// The broker's cash of a segment that no margin detail pass used on the date: the least
// S_CASH_A of ALLOCATION_MRG_1 and ALLOCATION_MRG, S_CASH_B of ALLOCATION_PRO and S_CASH of
// CASH_ALLOCATE (the qualified tables given), as leastOfDate.
QString leastCashLeft(const QString& segment, const QString& mrg1, const QString& mrg, const QString& pro, const QString& cash);

}  // namespace tamvex::daily
