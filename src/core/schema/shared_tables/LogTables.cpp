#include "core/schema/shared_tables/LogTables.h"

namespace tamvex {

const OwnTable kEmailLog{"EMAIL_LOG",
                         "CLIENTID VARCHAR2(20), DOC_TYPE VARCHAR2(100), SEND_DATE DATE, EMAIL_ID VARCHAR2(100),"
                         " STATUS VARCHAR2(10), NARR VARCHAR2(2000), DOC_DATE DATE, SEND_TIME VARCHAR2(8), RESULT VARCHAR2(500)",
                         {{"EMAIL_LOG_IX1", "DOC_DATE, CLIENTID"}},
                         "Email"};

const OwnTable kSmsLog{"SMS_LOG",
                       "CLIENTID VARCHAR2(20), DOC_TYPE VARCHAR2(100), SEND_DATE DATE, MOBILENO VARCHAR2(100),"
                       " STATUS VARCHAR2(10), NARR VARCHAR2(2000), DOC_DATE DATE, SEND_TIME VARCHAR2(8), RESULT VARCHAR2(500)",
                       {{"SMS_LOG_IX1", "DOC_DATE, CLIENTID"}},
                       "Email"};

const OwnTable kErrorLog{"ERROR_LOG",
                         "ERRORSTR VARCHAR2(4000), ERROR_DATE DATE, ERROR_TIME VARCHAR2(10), ERRORDATE DATE,"
                         " OPTION1 VARCHAR2(100), LOGINUSER VARCHAR2(20), ERRORSTRING VARCHAR2(4000)"};

}  // namespace tamvex
