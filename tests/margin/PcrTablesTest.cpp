// The PCR tables: made whole on a new data source, an older ten-column table completed with
// its rows kept, and the client list of a date private to each connection.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "margin/pcr/PcrTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;

class PcrTables : public test::SessionDbTest {};

TEST_P(PcrTables, NewAndOlderTablesGetTheThirteenColumns)
{
    // An earlier version's NSE table: ten columns and a row.
    ddl::createTable(db(), "SYSADM", "DORVAPCR",
                     "TDATE DATE, CODE VARCHAR2(10), NAME VARCHAR2(100), HOLDINGVAL NUMBER(14,2), MARGIN NUMBER(14,2),"
                     " MTMVALUE NUMBER(14,2), NSEBAL NUMBER(14,2), SEC_VALUE NUMBER(14,2), MG02_MARGIN NUMBER(14,2),"
                     " FOBAL NUMBER(14,2)");
    db().exec("INSERT INTO SYSADM.DORVAPCR (TDATE, CODE, HOLDINGVAL) VALUES (:D, 'C1', 10)", {{"D", QDate(2024, 6, 14)}});
    ensurePcrTables(s());
    Catalog catalog(db());
    const QStringList all{"TDATE", "CODE", "NAME", "HOLDINGVAL", "MARGIN", "MTMVALUE", "NSEBAL", "SEC_VALUE",
                          "MG02_MARGIN", "FOBAL", "INITMARGIN", "SECURITYBAL", "CURBAL"};
    for (const char* table : {"DORVAPCR", "DORVAPCR_BSE"}) {
        QStringList names;
        for (const CatalogColumn& c : catalog.columns("SYSADM", table)) names << c.name;
        EXPECT_EQ(names, all) << table;
    }
    EXPECT_TRUE(catalog.indexExists("SYSADM", "DORVAPCR_IX1"));
    EXPECT_TRUE(catalog.tableExists("SYSADM", "ERROR_LOG"));
    EXPECT_EQ(test::tableRows(db(), "SELECT CODE, HOLDINGVAL, INITMARGIN, SECURITYBAL, CURBAL FROM SYSADM.DORVAPCR"),
              QStringList{"C1|10|~|~|~"});
    // A 20-character code fits (PostgreSQL would refuse it in the old VARCHAR2(10)).
    db().exec("INSERT INTO SYSADM.DORVAPCR (TDATE, CODE) VALUES (:D, 'ABCDEFGHIJKLMNOPQRST')", {{"D", QDate(2024, 6, 14)}});
    ensurePcrTables(s());  // again: nothing changes
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DORVAPCR").toLongLong(), 2);
}

TEST_P(PcrTables, TheClientListIsEachConnectionsOwn)
{
    auto other = extraSession();
    Db& mine = s().db();
    Db& theirs = other->session.db();
    emptyTempTable(mine, kDorvaTemp);
    emptyTempTable(theirs, kDorvaTemp);
    mine.exec("INSERT INTO DORVA_TEMP (CLIENT_CODE) VALUES ('C1'), ('C2')");
    theirs.exec("INSERT INTO DORVA_TEMP (CLIENT_CODE) VALUES ('Z9')");
    EXPECT_EQ(test::tableRows(mine, "SELECT CLIENT_CODE FROM DORVA_TEMP ORDER BY 1"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(test::tableRows(theirs, "SELECT CLIENT_CODE FROM DORVA_TEMP"), QStringList{"Z9"});
}

TAMVEX_ON_ENGINES(PcrTables);
