#include "core/schema/import_tables/ClearingImportTables.h"

namespace tamvex {

const OwnTable kSupervision{"SUPERVISION",
                            "WDATE DATE, DETAIL VARCHAR2(50), AMOUNT NUMBER(14,2), ORD NUMBER(12)",
                            {{"SUPERVISION_IX1", "WDATE, ORD"}},
                            "MG01/MG05/VANDU Imp"};

// FILETYPE holds the NSE segment codes, "CO" among them; ACTIVE_COUNT is kept by the
// deposit allocations, which look registrations up by date and code.
const OwnTable kUccCode{"UCC_CODE",
                        "CODE VARCHAR2(25), EXCH VARCHAR2(10), FILETYPE VARCHAR2(2), TDATE DATE, SEG VARCHAR2(20),"
                        " ACTIVE VARCHAR2(10), PANNO VARCHAR2(20), EMAIL VARCHAR2(50), MOBILENO VARCHAR2(50),"
                        " BANKAC VARCHAR2(50), DEMATACNO VARCHAR2(50), INCOMERNG VARCHAR2(50), ACTIVE_COUNT NUMBER(2)",
                        {{"UCC_CODE_IDX", "TDATE, CODE"}},
                        "MG01/MG05/VANDU Imp"};

const OwnTable kComSettledClients{"COM_SETTLED_CLIENTS",
                                  "CODE VARCHAR2(25), TRADE_DATE DATE",
                                  {{"COM_SETTLED_CLIENTS_IX1", "TRADE_DATE, CODE"}},
                                  "MG01/MG05/VANDU Imp"};

void ensureClearingImportTables(Session& session)
{
    for (const OwnTable* t : {&kSupervision, &kUccCode, &kComSettledClients}) ensureTable(session, *t);
}

}  // namespace tamvex
