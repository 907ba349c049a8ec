#include "core/schema/ClientMoneyTables.h"

namespace tamvex {

const char* const kCmSettledClientsLayout =
    "CODE VARCHAR2(20), TRADE_DATE DATE, DEPOSITBAL NUMBER(15,2), REQUIREDBAL NUMBER(15,2), BPV NUMBER(15,2)";

const OwnTable kCmSettledClients{"CM_SETTLED_CLIENTS", kCmSettledClientsLayout,
                                 {{"CM_SETTLED_CLIENTS_IX1", "CODE, TRADE_DATE"}}};

const OwnTable kQzeVou{"QZE_VOU",
                       "WDATE DATE, CLIENTCD VARCHAR2(20), TYPE VARCHAR2(12), DEBIT NUMBER, CREDIT NUMBER,"
                       " SERIALNO NUMBER(14), POST_FLAG VARCHAR2(1)",
                       {{"QZE_VOU_IX1", "WDATE, CLIENTCD"}},
                       "Voucher"};

}  // namespace tamvex
