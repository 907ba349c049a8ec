// The broker's own collateral per segment (PRO_CL), the last step of the capital-market and
// commodity collectors: what of each segment's cash, FD and BG in CASH_ALLOCATE is left to the
// broker after the margin detail allocation of the date, one EN_ALLO_PRO row per segment under
// the segment's SELFCC.PROID. Leaves this connection's PRO_CALC (kProCalc) for the assembly.
#pragma once

namespace tamvex::daily::staging {

class StagingRun;

// PRO_CALC: per segment of the date's CASH_ALLOCATE row its cash, funded and non-funded BG
// and FD. For each segment, from the remaining cash RM (the least S_CASH_A of ALLOCATION_MRG_1
// and ALLOCATION_MRG, S_CASH_B of ALLOCATION_PRO and S_CASH of CASH_ALLOCATE, empty ones taking
// no part), the cash PRC applied to the broker's own margin (S_B), and the FD and funded BG
// not assigned to clients (FD_DIFF, BG_DIFF): FD = FD_DIFF, BG = non-funded BG + BG_DIFF,
// CASH = PRC + RM - FD_DIFF - BG_DIFF (no floor), CLEAR and BANK 0. Sums of empty values only
// stay empty, and so does arithmetic with them.
void collectBrokerCollateral(StagingRun& r);

}  // namespace tamvex::daily::staging
