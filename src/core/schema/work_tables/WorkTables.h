// Per-connection work tables (TempTable.h) that several screens of one run read: each is made
// sure of with ensureTempTable (emptyTempTable before a refill) and indexed with
// indexTempTable once loaded.
#pragma once

#include "core/schema/work_tables/TempTable.h"

namespace tamvex {

// FIFO matching of funded trades: matched parcels, stock rows, unmatched sales and jobbing
// rows of the last flagging run; read by the FIFO screen, its Show and View and the capital
// gain statements. Indexed on (TRN_CLIENTCD, TRN_SCRIP).
extern const TempTable kLongTermTempM;
// Its columns, which the owner's copy of the last run (LONGTERMTEMP_MTF) shares.
extern const char* const kLongTermLayout;

// Brokerage recalculation: the slab terms per client (CAPBROK_TEMP), the order-wise minimum
// per client and order (CAPBROK_OB1; BROKTYPE empty for the order-only variant) and the flat
// brokerage per trade (CAPBROK_TR1).
extern const TempTable kCapBrokTemp;
extern const TempTable kCapBrokOb1;
extern const TempTable kCapBrokTr1;

// GST invoice numbering of one run: the numbering keys with their number text (GSTBILLNO)
// and serial (GSTNO); SCH_GST the invoices, SCH_GST1 the reversals. Columns a numbering does
// not key on (BILLNO, DEALING_STATECD, EXCH) stay empty.
extern const TempTable kSchGst;
extern const TempTable kSchGst1;

}  // namespace tamvex
