// The stock movement screen's bulk off-market transfer file against the hostile files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/screen/Refusal.h"
#include "holding_block/MovementFixture.h"
#include "movement/bulk_import/BulkTransferImport.h"
#include "movement/holding_block/HoldingBlock.h"
#include "support/HostileFiles.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"

namespace tamvex::test::movementtest {
namespace {

class MovementHostileFiles : public MovementTest {
protected:
    QTemporaryDir dir_;
};

TEST_P(MovementHostileFiles, TheTransferFileStoresItsRowsOrRefusesNamingTheField)
{
    movement::ensureMovementTable(s());
    for (int i = 1; i <= 2; ++i)
        insert("SYSADM.PARTYMST",
               {{"PAR_CODE", QString("C%1").arg(i)}, {"DPCODE", "12081600"}, {"DPACCOUNTNO", QString("0000000%1").arg(i)}});
    insert("SYSADM.SHAREMST", {{"SH_CODE", "A"}, {"ISINCODE", "INE000A01011"}});
    for (const char* client : {"C1", "C2"})
        insert("SYSADM.DEMATLGR",
               {{"CLIENTCD", "BEN01"}, {"CLIENTTO", client}, {"SCRIPCD", "A"}, {"DEBIT", 80}, {"TRXTYPE", "B"}, {"DDATE", kClose}});

    HostileReader r;
    r.name = "bulk transfer file";
    r.file = {.fileName = "trf.csv",
              .lines = {"C1,INE000A01011,X1,30", "C2,INE000A01011,,12.5"},
              .numberLine = "C1,INE000A01011,X1,1,234.5",
              .probes = {{4, "Quantity", ProbeKind::Number},
                         {1, "Client Code", ProbeKind::KeyCode, 10},
                         {2, "ISIN", ProbeKind::KeyCode, 12},
                         {3, "Scrip Code", ProbeKind::Text}},
              .namesField = true};
    r.reset = [&] { db().exec("DELETE FROM SYSADM.DEMATLGR_POA WHERE SCROLLNO = 'BTOC'"); };
    r.rows = [&] {
        return tableRows(db(), "SELECT CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT FROM SYSADM.DEMATLGR_POA"
                               " WHERE SCROLLNO = 'BTOC' ORDER BY CLIENTTO, CLIENTCD");
    };
    r.run = [&](const QString& path) {
        ReaderRun out;
        try {
            const movement::BulkImportResult done = movement::importBulkTransfers(s(), {kHolding, {"IN300999", "10001000", "BEN01"}, path});
            out.stored = done.transfers > 0;
            out.said = QStringLiteral("Import Done: %1 lines read").arg(done.lines);
        } catch (const kit::Refusal& e) {
            out.said = e.text();
        }
        return out;
    };
    checkHostileFiles(r, dir_.path());

    // A transfer row the database refuses: nothing stays, and its text is not shown.
    r.reset();
    refuseInserts(db(), "SYSADM", "DEMATLGR_POA", "NEW.CLIENTTO = 'C2'");
    QFile bad(dir_.filePath("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("C1,INE000A01011,,30\r\nC2,INE000A01011,,12\r\n");
    bad.close();
    EXPECT_EQ(r.run(bad.fileName()).said, "bad.csv: the database could not store this line; nothing of this file was stored");
    EXPECT_EQ(r.rows(), QStringList());
}

}  // namespace

TAMVEX_ON_ENGINES(MovementHostileFiles);

}  // namespace tamvex::test::movementtest
