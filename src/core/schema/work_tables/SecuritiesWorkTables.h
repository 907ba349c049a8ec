// Per-connection work tables (TempTable.h) of the securities runs: pay-in, unpaid securities,
// the T5 debit steps, auction penalty, stamp duty, LiquidBees and the pledge share
// allocation. Each run empties its table (emptyTempTable) before it fills it, so two
// workstations never mix their rows.
#pragma once

#include "core/schema/work_tables/TempTable.h"

namespace tamvex {

// A settlement's pay-in per client, scrip and beneficiary code before it is copied into BENPAYIN.
extern const TempTable kPayinTemp;
// The lines of the last client-delivery file imported (client, scrip, settlement, ISIN, quantity).
extern const TempTable kDematAllo;

// The T5 debit steps of the unpaid-securities screen: per client and scrip the value held on
// the date (T5_SCRIP_TODAY), the later settlements' net (T5SCRIP_NET), its totals per class
// (T5_SCRIP_TOTAL) and the final sums (T5_SCRIP_FINAL), all in one layout; the parts of each
// client's debit (T5DEBIT_DETAIL) and the debit (T5DEBIT).
extern const TempTable kT5ScripToday;
extern const TempTable kT5ScripNet;
extern const TempTable kT5ScripTotal;
extern const TempTable kT5ScripFinal;
extern const TempTable kT5DebitDetail;
extern const TempTable kT5Debit;
// The same four steps of the dated T5 debit computation, whose results go to the shared
// T5DEBIT_RANGE and T5DEBIT_DETAIL_RANGE.
extern const TempTable kT5ScripTodayRange;
extern const TempTable kT5ScripNetRange;
extern const TempTable kT5ScripTotalRange;
extern const TempTable kT5ScripFinalRange;

// Auction penalty per client and trade date of a settlement, as the last Show computed it.
extern const TempTable kPledgeTxn;
// Stamp duty per client of the posting date, with the CONTROLNO of its pair.
extern const TempTable kStampPost;
// LiquidBees accrual totals per client, as Show left them and Save posts them.
extern const TempTable kLiquidBeesNavClientPost;
// Share allocation against pay-in obligations: per client and scrip (M_PLEDGE_FO) and per
// pledge entry (M_PLEDGE_DATA_FO; ROW_ID numbers the entries so that the allocation passes
// address each one).
extern const TempTable kMPledgeFo;
extern const TempTable kMPledgeDataFo;

}  // namespace tamvex
