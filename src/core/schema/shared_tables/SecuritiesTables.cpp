#include "core/schema/shared_tables/SecuritiesTables.h"

#include <string>

#include "core/schema/BackOfficeSchema.h"

namespace tamvex {

namespace {

const char* dematLgrPoaLayout()
{
    static const std::string layout =
        std::string(kDematLgrLayout) +
        ", COLLCODE VARCHAR2(20), POAID VARCHAR2(20), OTHERACCOUNT VARCHAR2(20), POSTED_CONTROLNO NUMBER(15)";
    return layout.c_str();
}

}  // namespace

const OwnTable kDematLgrPoa{"DEMATLGR_POA",
                            dematLgrPoaLayout(),
                            {{"DEMATLGR_POA_IX1", "DDATE, SCROLLNO"},
                             {"DEMATLGR_POA_IX2", "DDATE, CLIENTTO, SCRIPCD"},
                             {"DEMATLGR_POA_IX3", "CONTROLNO"}},
                            "Holding Block"};

const OwnTable kCusaRate{"CUSA_RATE",
                         "CODE VARCHAR2(20), SCRIP VARCHAR2(20), SETTNO VARCHAR2(20), AVJ NUMBER",
                         {{"CUSA_RATE_IX1", "SETTNO, CODE, SCRIP"}},
                         "Update Demat Ledger"};

const OwnTable kDematAllocation{
    "DEMAT_ALLOCATION",
    "WDATE DATE, CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(50), ISINCODE VARCHAR2(50), DEBIT NUMBER(14,2),"
    " CREDIT NUMBER(14,2), TRXTYPE VARCHAR2(5), TYPE VARCHAR2(5), CL_RATE NUMBER(14,2), FIN_DEBIT NUMBER(14,2),"
    " SYMBOL VARCHAR2(50), SERIES VARCHAR2(50), SETTNO VARCHAR2(50), ACTUAL_DEBIT NUMBER(14,2),"
    " TRANSFER NUMBER(14,2)",
    {{"DEMAT_ALLOCATION_IX1", "WDATE, TYPE, CLIENTCD"}},
    "Calculation-1 of Unpaid Selling Qty"};

const OwnTable kEarlyPayin{"EARLY_PAYIN",
                           "DDATE DATE, SETTNO VARCHAR2(20), CODE VARCHAR2(20), SCRIPCD VARCHAR2(20), QTY NUMBER(14),"
                           " SUCCESS VARCHAR2(1), SYMBOL VARCHAR2(50), SERIES VARCHAR2(50)",
                           {{"EARLY_PAYIN_IX1", "DDATE, SETTNO"}}};

const OwnTable kT5DebitRange{"T5DEBIT_RANGE", "TDATE DATE, CODE VARCHAR2(20), T5_DEBIT NUMBER(14,2)",
                             {{"T5DEBIT_RANGE_IX1", "TDATE, CODE"}}, "T5 Debit Calc"};

const OwnTable kT5DebitDetailRange{"T5DEBIT_DETAIL_RANGE",
                                   "TDATE DATE, CODE VARCHAR2(20), SCRIP VARCHAR2(50), T5_DEBIT NUMBER(14,2)",
                                   {{"T5DEBIT_DETAIL_RANGE_IX1", "TDATE, CODE"}},
                                   "T5 Debit Calc"};

const OwnTable kSecurityPledge{
    "SECURITY_PLEDGE",
    "WDATE DATE, CODE VARCHAR2(20), ISINCODE VARCHAR2(50), PLEDGEABLE VARCHAR2(1), STOCK NUMBER(14,2),"
    " RATE NUMBER(14,2), VAR NUMBER(14,2), STOCKVAL NUMBER(14,2), SH_CODE VARCHAR2(20), SH_NAME VARCHAR2(50),"
    " VALUE2 NUMBER(14,2), DPNAME VARCHAR2(50), DPCODE VARCHAR2(50)",
    {{"SECURITY_PLEDGE_IX1", "WDATE, CODE"}}};

const OwnTable kDrCrPledge{"DRCR_PLEDGE", "WDATE DATE, CODE VARCHAR2(20), BAL NUMBER(14,2)",
                           {{"DRCR_PLEDGE_IX1", "WDATE, CODE"}}};

const OwnColumns kDematLgrMainCode{"DEMATLGR", "MAINCODE VARCHAR2(20)"};
const OwnColumns kSecurityDepositMainCode{"SECURITYDEPOSIT", "MAINCODE VARCHAR2(20)"};

// Unpaid securities imports.
const OwnTable kDematAllo1{"DEMAT_ALLO1",
                           "WDATE DATE, CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(20), SETTNO VARCHAR2(20),"
                           " ISINCODE VARCHAR2(20), QTY NUMBER(14), FLAG VARCHAR2(1)",
                           {{"DEMAT_ALLO1_IX1", "CLIENTCD, SCRIPCD"}},
                           "Import of NET SELL QTY (Demat Import)"};

}  // namespace tamvex
