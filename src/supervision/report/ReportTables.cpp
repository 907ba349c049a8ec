#include "supervision/report/ReportTables.h"

namespace tamvex {

const OwnTable kTrialList{"TRIAL_LIST",
                          "RWNM NUMBER(14), WDATE DATE, CODE VARCHAR2(20), DETAIL VARCHAR2(100), AMT NUMBER(14,2),"
                          " ORD NUMBER(14), NAME VARCHAR2(100)",
                          {{"TRIAL_LIST_IX1", "WDATE"}},
                          "Save Calc Data"};

const OwnTable kEnhSupervision{"ENH_SUPERVISION",
                               "WDATE DATE, A NUMBER(14,2), B1 NUMBER(14,2), B2 NUMBER(14,2), C NUMBER(14,2),"
                               " D NUMBER(14,2), E1 NUMBER(14,2), E2 NUMBER(14,2), F NUMBER(14,2), P NUMBER(14,2),"
                               " MC NUMBER(14,2), MF1 NUMBER(14,2), MF2 NUMBER(14,2)",
                               {{"ENH_SUPERVISION_IX1", "WDATE"}},
                               "Show Save Data"};

// Rows are written by position: CONTROLAC stays last.
const OwnTable kMismatchTb{"MISMATCH_TB",
                           "TDATE DATE, PARTY_CD VARCHAR2(20), WDATE DATE, NARR VARCHAR2(250), DEBIT NUMBER(14,2),"
                           " CREDIT NUMBER(14,2), BILLNO VARCHAR2(100), CHQNO VARCHAR2(50), VALUE_DATE DATE,"
                           " REALDATE DATE, CONTROLAC VARCHAR2(20)",
                           {{"MISMATCH_TB_IX1", "TDATE, PARTY_CD"}},
                           "Mismatch Amount Report"};

const OwnColumns kPartyMstGroupDescriptions{
    "PARTYMST",
    "GROUPLEVEL3_DESC VARCHAR2(100), GRP3BSE_DESC VARCHAR2(100), GRP3MCX_DESC VARCHAR2(100), GRP3NCDEX_DESC VARCHAR2(100)"};

}  // namespace tamvex
