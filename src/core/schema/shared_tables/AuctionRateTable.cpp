#include "core/schema/shared_tables/AuctionRateTable.h"

namespace tamvex {

// Client codes are as wide as the back office's (20).
const OwnTable kAucRate{"AUC_RATE",
                        "CODE VARCHAR2(20), SCRIP VARCHAR2(25), QTY NUMBER(14), CLRATE NUMBER(14,2),"
                        " PRORATE NUMBER(14,2), FINALRATE NUMBER(14,2), AMT NUMBER(14,2), SETTNO VARCHAR2(10)",
                        {{"AUC_RATE_IX1", "SETTNO, CODE"}},
                        "Auction Rate Save"};

}  // namespace tamvex
