#include "daily_collateral/client_eod/ClientEodTables.h"

#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily {

const OwnTable& cashAllocateColl()
{
    static const OwnTable table{"CASH_ALLOCATE_COLL", kCashAllocate.layout, {{"CASH_ALLOCATE_COLL_IX1", "WDATE"}},
                                "MASTER of Client EOD"};
    return table;
}
const OwnColumns kMarginIncrement{"PARA", "MARGIN_INCR_PER NUMBER"};
const OwnTable kUccSegment{"UCC_SEGMENT", "CODE VARCHAR2(10), SEG VARCHAR2(20)", {{"UCC_SEGMENT_IX1", "CODE, SEG"}},
                           "the client segment list (kept outside)"};
const OwnTable kLatestMargin{"LATEST_MARGIN",
                             "WDATE DATE, ACTUAL_CODE VARCHAR2(20), MARGIN NUMBER, FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20),"
                             " TMCODE VARCHAR2(20), CODE VARCHAR2(20), FILENO VARCHAR2(20), FILETYPE VARCHAR2(20), MARGIN_P NUMBER",
                             {{"LATEST_MARGIN_IX1", "WDATE, CODE"}},
                             "MARGIN Import"};

}  // namespace tamvex::daily
