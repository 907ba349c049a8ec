// The margin detail allocation of a date (what "Detail Calculation" leaves) and the broker's
// masters ("Master"), as the daily collateral runs read them: one definition each, full
// layout. The runs never create them; Calc names them when they are missing.
//
// Segment columns carry the segment code as prefix, S one of kCollateralSegments ("FO" is
// "NFO" among the margin requirements of ALLOCATION_MRG, "SLB" is "NSLB" in REPLEDGE_ACCOUNT).
//
//   ALLOCATION_PRO    (WDATE, CLIENTCD, S_B, S_CASH_B)  the broker's own margin covered from its
//                     segment cash (S_B) and the segment cash left after that (S_CASH_B)
//   ALLOCATION_MRG    (WDATE, CLIENTCD, NFO, CM, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB, S_CASH_A)
//                     a client's margin requirement per segment; S_CASH_A the segment cash left
//                     after the client in the first pass
//   ALLOCATION_MRG_1  (WDATE, CLIENTCD, BANK_A, S_CASH_A)  the second pass: BANK_A the client's
//                     deposit placed against the broker's bank balance
//   ALLOCATION_MRG_2  (WDATE, CLIENTCD, S_A, S_FD_A, S_FDCASH_A, S_BG_A, S_BGCASH_A)  the client's
//                     allocation to the segment and its parts in the broker's FD and funded BG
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

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kAllocationPro;
extern const OwnTable kAllocationMrg;
extern const OwnTable kAllocationMrg1;
extern const OwnTable kAllocationMrg2;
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

}  // namespace tamvex::daily
