// The clients of one margin detail Calc as the staging leaves them and the allocation passes
// fill them: one StagedClient per ALLOCATION_MRG row of the business date, the columns in the
// table's order, amounts in millionths of a rupee (allo::Money). The list is in ascending
// client code, the order the first pass serves the clients in.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "daily_collateral/allocation/Segments.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// Whose rows: the margin detail's (ALLOCATION_MRG, from CASH_ALLOCATE and ALLOCATION_PRO) or the
// client end of day's (ALLOCATION_COLL_MRG with CLR_BAL, from CASH_ALLOCATE_COLL and
// ALLOCATION_COLL_PRO).
enum class StagingRun { MarginDetail, ClientEod };

struct StagedClient {
    QString clientCd;                                  // CLIENTCD
    allo::SegAmounts req = allo::zeroAmounts();        // NFO, CM, CD, MCX .. SLB (FO first)
    allo::Money early = 0;                             // EARLY
    allo::SegAmounts plg = allo::zeroAmounts();        // FO_PLG .. SLB_PLG, never negative
    allo::Money comPlg = 0;                            // COM_PLG (counts against MCX only)
    allo::Money depo = 0;                              // DEPO, negative for a debit balance
    allo::SegAmounts uncovered = allo::zeroAmounts();  // NFO_D .. SLB_D, never negative
    allo::SegAmounts cash = allo::unsetAmounts();      // FO_CASH .. SLB_CASH; kUnset stays empty (FO, CM, CD)
    allo::Money bankCash = 0;                          // BANK_CASH
    allo::Money depoD = 0;                             // DEPO_D: DEPO, 0 when negative
    allo::Money clrBal = 0;                            // CLR_BAL (client end of day only)

    // The first pass: FO_A, FO_CASH_A .. SLB_A, SLB_CASH_A in pairs and DEPO_REM; kUnset
    // until a pass sets them. BANK_D, BANK_A and BANK_CASH_A are always written empty.
    allo::SegAmounts alloc = allo::unsetAmounts();     // FO_A .. SLB_A
    allo::SegAmounts cashLeft = allo::unsetAmounts();  // FO_CASH_A .. SLB_CASH_A
    allo::Money depoRem = allo::kUnset;                // DEPO_REM
};

using StagedClients = std::vector<StagedClient>;

// The columns of ALLOCATION_MRG (ALLOCATION_COLL_MRG) in table order.
QStringList stagedClientColumns(StagingRun run = StagingRun::MarginDetail);

// Inserts the rows of `date` into ALLOCATION_MRG (ALLOCATION_COLL_MRG) in bulk, every column by
// name (FO_A to BCOM_A and their _CASH_A in paise, SLB_A and SLB_CASH_A as set). The caller has
// removed the date's rows inside its transaction.
qint64 writeStagedClients(Session& session, const QDate& date, const StagedClients& rows,
                          StagingRun run = StagingRun::MarginDetail);

}  // namespace tamvex::daily
