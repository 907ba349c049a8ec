#include "core/schema/PledgeStatementTables.h"

namespace tamvex {

const OwnTable kSecPledge{"SEC_PLEDGE", "TDATE DATE, CPUCC VARCHAR2(25), ISINCD VARCHAR2(25), QTY NUMBER(15,3)",
                          {{"SEC_PLEDGE_IX1", "TDATE, CPUCC"}}, "Zarvo pledge statement import"};
const OwnTable kCSecPledge{"CSEC_PLEDGE", "TDATE DATE, CPUCC VARCHAR2(25), ISINCD VARCHAR2(25), QTY NUMBER(15,3)",
                           {{"CSEC_PLEDGE_IX1", "TDATE, CPUCC"}}, "Zarvo pledge statement import"};

}  // namespace tamvex
