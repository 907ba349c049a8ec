#include "core/schema/shared_tables/MarginBalanceTable.h"

namespace tamvex {

const OwnTable kMarginBal{"MARGIN_BAL",
                          "WDATE DATE, CLIENTCD VARCHAR2(25), NSEBAL NUMBER(14,2), CASH NUMBER(14,2), EPI NUMBER(14,2),"
                          " PLG NUMBER(14,2), COMM_PLG NUMBER(14,2), CUSA NUMBER(14,2), POOL NUMBER(14,2),"
                          " PEAK NUMBER(14,2), DELV NUMBER(14,2), UNREL_STK NUMBER(14,2), T1 NUMBER(14,2),"
                          " T2 NUMBER(14,2), TOTAL NUMBER(14,2), BRV NUMBER(14,2), UNREL_BRV NUMBER(14,2),"
                          " TOTAL_PEAK NUMBER(14,2), DELV_T1 NUMBER(14,2)",
                          {{"MARGIN_BAL_IX1", "WDATE, CLIENTCD"}},
                          "Margin Detail"};

}  // namespace tamvex
