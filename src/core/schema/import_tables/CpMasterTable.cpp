#include "core/schema/import_tables/CpMasterTable.h"

namespace tamvex {

namespace {

// Participant codes are matched with client short codes and reported as client codes.
const char* const kCpMasterLayout =
    "CATEGORY VARCHAR2(10), CPCODE VARCHAR2(25), CLIENTNAME VARCHAR2(200), REGPASSPORTNO VARCHAR2(50),"
    " PAN VARCHAR2(10), FPIINVESTCATG VARCHAR2(50), MARGININDICATOR VARCHAR2(20), MAINCPCODE VARCHAR2(25),"
    " EXCHANGE VARCHAR2(5), UDATE DATE";

}  // namespace

const OwnTable kEnCpMaster{"EN_CPMASTER", kCpMasterLayout, {{"EN_CPMASTER_IX1", "UDATE, EXCHANGE"}},
                           "Financial and Bank Book Export"};

const OwnTable kEnCp{"EN_CP", kCpMasterLayout, {{"EN_CP_IX1", "UDATE, CPCODE"}}, "Financial and Bank Book Export"};

void ensureCpMasterTables(Session& session)
{
    ensureTable(session, kEnCpMaster);
    ensureTable(session, kEnCp);
}

}  // namespace tamvex
