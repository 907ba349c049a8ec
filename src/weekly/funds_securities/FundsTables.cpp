#include "weekly/funds_securities/FundsTables.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/ParaOptions.h"

namespace tamvex::fundsec {

// Client codes are as wide as the back office's, and scrip names as SHAREMST's.
const OwnTable kSecurityFund{"SECURITY_FUND",
                             "WDATE DATE, CODE VARCHAR2(20), ISINCODE VARCHAR2(50), PLEDGEABLE VARCHAR2(1),"
                             " STOCK NUMBER(14,2), RATE NUMBER(14,2), VAR NUMBER(14,2), STOCKVAL NUMBER(14,2),"
                             " SH_CODE VARCHAR2(20), SH_NAME VARCHAR2(100), VALUE2 NUMBER(14,2)",
                             {{"SECURITY_FUND_IX1", "WDATE, CODE"}},
                             "Fin Bal and Security Report"};

const OwnTable kEnRecord{"EN_RECORD",
                         "EXCH VARCHAR2(10), MONTH VARCHAR2(10), RECORD NUMBER(14), WDATE DATE",
                         {{"EN_RECORD_IX1", "WDATE, EXCH"}}};


void ensureFundsSecuritiesSchema(Session& session)
{
    ensureParaOptions(session);
    ensureColumns(session, kDepositMainCode);
    ensureColumns(session, kDematMainCode);
    ensureTable(session, kEnRecord);
    ensureTable(session, kSecurityFund);
    ensureTable(session, kUccCode);
}

}  // namespace tamvex::fundsec
