// The balance reporting tables: the ratio and charge masters ("BAL Master"), the Calc's work
// and result rows per date, and the segment lists the screens lay out.
//
//   EN_BAL_RATIO     (EXC, BAL_RATIO)          a segment's default share of a client's balance, %
//   EN_BAL_RATIO_CL  (CL, EXC, BAL_RATIO)      a client's own shares, %
//   EN_BALMST        (EXCH, CODE, CHRG)        per segment and client, the amount reported at least
//   EN_BAL_RPLG      (WDATE, CLIENTCD, ...)    the credit balance each ledger code brings
//   EN_PEAKBAL_N     per date, segment and code: share (BAL_ALLO), bank part (BANK), rest (BAL_FINAL)
//   EN_PEAK_FINAL_N  the same with the amount to report (BALMAX) and account type (ACTYPE C/P)
//   EN_PEAK_UNALLO   per date and segment: the broker's unallocated cash and its bank share
#pragma once

#include <QStringList>

#include "core/schema/OwnTable.h"

namespace tamvex::balance {

extern const OwnTable kEnBalRatio;
extern const OwnTable kEnBalRatioCl;
extern const OwnTable kEnBalMst;
extern const OwnTable kEnBalRplg;
extern const OwnTable kEnPeakBalN;
extern const OwnTable kEnPeakFinalN;
extern const OwnTable kEnPeakUnallo;

// The eight rows of the percentage grids: "FO", "CM", "CD", "MCX", "NCDEX", "SLB", "NCOM", "BCOM".
const QStringList& ratioGridSegments();
// The segments of the amount entry, "CM" first.
const QStringList& chargeSegments();
// Whether a code is one of the nine segments that have cash columns in CASH_ALLOCATE.
bool isBalanceSegment(const QString& code);

// The segment indicator of the allocation files: "CO" for the commodity exchanges.
QString segmentIndicator(const QString& exch);

}  // namespace tamvex::balance
