#include "margin/posting/MarginPostingTables.h"

namespace tamvex::margin {

const OwnTable kOfsMargin{"OFSMARGIN",
                          "CLIENT VARCHAR2(20), SYM VARCHAR2(20), BIDPRICE NUMBER(14,2), BIDQTY NUMBER(15),"
                          " ALLOTQTY NUMBER(15), TOTAL_BID_AMOUNT NUMBER(16,2), EXCH VARCHAR2(5), OFSSETTNO VARCHAR2(20), DT DATE",
                          {{"OFSMARGIN_IX1", "DT, EXCH, OFSSETTNO"}},
                          "outside the system"};

}  // namespace tamvex::margin
