#include "core/schema/shared_tables/HoldingParameterTable.h"

namespace tamvex {

// The four flags hold "1" or "0".
const OwnTable kHoldPara{"HOLD_PARA",
                         "PRO_CODE VARCHAR2(150), N_BENE VARCHAR2(50), B_BENE VARCHAR2(50), PRO VARCHAR2(50),"
                         " COLL VARCHAR2(50), CM_COLL VARCHAR2(50), N_NPOOL VARCHAR2(50), N_CPOOL VARCHAR2(50),"
                         " B_NPOOL VARCHAR2(50), B_CPOOL VARCHAR2(50), M_NPOOL VARCHAR2(50), M_CPOOL VARCHAR2(50),"
                         " CLIENTID VARCHAR2(50), IGN_CODE VARCHAR2(50), BEN_MINUS_PLG VARCHAR2(1),"
                         " HOLDINGMST VARCHAR2(1), SECURITYDEPOSIT VARCHAR2(1), IGN_NEGHOLD VARCHAR2(1),"
                         " MEM_PANNO VARCHAR2(20), EPI VARCHAR2(20), NSECM VARCHAR2(20)",
                         {},
                         "Export Reports"};

}  // namespace tamvex
