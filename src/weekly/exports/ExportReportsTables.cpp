#include "weekly/exports/ExportReportsTables.h"

#include "core/schema/shared_tables/HoldingParameterTable.h"

namespace tamvex::exports {

const OwnTable kPayinPayoutImp{"PAYIN_PAYOUT_IMP",
                               "SETTNO VARCHAR2(20), CLIENT VARCHAR2(20), SCRIPCD VARCHAR2(50), QTY NUMBER(14,3),"
                               " CCAUCTION NUMBER(14,3), CCCLOSEOUT NUMBER(14,3), INTERALSHORTAGE NUMBER(14,3),"
                               " RECOTYPE NUMBER(14)",
                               {},
                               "Payin Payout Shortage Import"};

const OwnTable kDematHoldingN{"DEMAT_HOLDING_N",
                              "CLIENTCD VARCHAR2(20), ISINCODE VARCHAR2(20), SH_NAME VARCHAR2(50), STOCK NUMBER(14,2),"
                              " PRO_STK NUMBER(14,2), POOL_STK NUMBER(14,2), COLL_STK NUMBER(14,2),"
                              " COLL_CMSTK NUMBER(14,2), NSE_POOL NUMBER(14,2), BSE_POOL NUMBER(14,2),"
                              " NSE_CPOOL NUMBER(14,2), BSE_CPOOL NUMBER(14,2)",
                              {},
                              "Holding Statement"};

const OwnTable kHoldExpRange{"HOLD_EXP_RANGE", kHoldingRowLayout, {{"HOLD_EXP_RANGE_IDX1", "TDATE"}}, "Holding Statement"};

const OwnTable kNholdExpRange{"NHOLD_EXP_RANGE",
                              "MEM_PAN VARCHAR2(50), TDATE DATE, CODE VARCHAR2(50), ITAXNO VARCHAR2(50)",
                              {{"NHOLD_EXP_RANGE_IDX1", "TDATE, CODE"}},
                              "Holding Statement"};

const OwnColumns kSubClientType{"SUBCLIENT", "TYPE VARCHAR2(25)"};

void ensureExportReportsTables(Session& session)
{
    ensureTable(session, kPayinPayoutImp);
    ensureColumns(session, kSubClientType);
    ensureTable(session, kDematHoldingN);
    ensureTable(session, kHoldPara);
    ensureTable(session, kHoldExpRange);
    ensureTable(session, kNholdExpRange);
}

}  // namespace tamvex::exports
