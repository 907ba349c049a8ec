#include "core/schema/import_tables/PledgeStatementTables.h"

namespace tamvex {

namespace {

// The nine figures from OVERALL_PERM_QTY_ALL_SEG to FINAL_VALUE are kept as the report writes them.
const char* const kPledgeStatementLayout =
    "TDATE DATE, TM VARCHAR2(20), CPUCC VARCHAR2(25), INST_TYPE VARCHAR2(10), SYMB VARCHAR2(30),"
    " ISINCD VARCHAR2(25), SERIES VARCHAR2(2), QTY NUMBER(15,3), PRICE NUMBER, GROSS_VAL NUMBER, HAIRCUT NUMBER,"
    " NET_VAL NUMBER, OVERALL_PERM_QTY_ALL_SEG VARCHAR2(20), MEMBER_PERM_QTY VARCHAR2(20),"
    " NET_QTY_AFTR_LIMITS VARCHAR2(20), NET_VALUE_AFTR_LIMITS VARCHAR2(20), EXCESS_QTY VARCHAR2(20),"
    " EFFECTIVE_CASH VARCHAR2(20), LIMIT_BASE_CASH VARCHAR2(20), LIMIT_BASE_LIQUID_ASSET VARCHAR2(20),"
    " FINAL_VALUE VARCHAR2(20), CODE VARCHAR2(20)";

}  // namespace

const OwnTable kSecPledge{"SEC_PLEDGE", kPledgeStatementLayout, {{"SEC_PLEDGE_IX1", "TDATE, CPUCC"}},
                          "Zarvo pledge statement import"};
const OwnTable kCSecPledge{"CSEC_PLEDGE", kPledgeStatementLayout, {{"CSEC_PLEDGE_IX1", "TDATE, CPUCC"}},
                           "Zarvo pledge statement import"};

}  // namespace tamvex
