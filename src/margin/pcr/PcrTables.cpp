#include "margin/pcr/PcrTables.h"

#include "core/schema/shared_tables/LogTables.h"

namespace tamvex::margin {

namespace {

// Codes widened to the back office's 20 characters; NAME holds the first 25 of PAR_NAME.
const char* const kPcrLayout =
    "TDATE DATE, CODE VARCHAR2(20), NAME VARCHAR2(100), HOLDINGVAL NUMBER(14,2), MARGIN NUMBER(14,2),"
    " MTMVALUE NUMBER(14,2), NSEBAL NUMBER(14,2), SEC_VALUE NUMBER(14,2), MG02_MARGIN NUMBER(14,2),"
    " FOBAL NUMBER(14,2), INITMARGIN NUMBER(14,2), SECURITYBAL NUMBER(14,2), CURBAL NUMBER(14,2)";

const char* const kPcrRun = "PCR Calculation";

}  // namespace

const OwnTable kDorvaPcr{"DORVAPCR", kPcrLayout, {{"DORVAPCR_IX1", "TDATE, CODE"}}, kPcrRun};
const OwnTable kDorvaPcrBse{"DORVAPCR_BSE", kPcrLayout, {{"DORVAPCR_BSE_IX1", "TDATE, CODE"}}, kPcrRun};
const TempTable kDorvaTemp{"DORVA_TEMP", "CLIENT_CODE VARCHAR2(20)", {{"DORVA_TEMP_IX1", "CLIENT_CODE"}}};

void ensurePcrTables(Session& session)
{
    for (const OwnTable* t : {&kDorvaPcr, &kDorvaPcrBse, &kErrorLog}) ensureTable(session, *t);
}

}  // namespace tamvex::margin
