// The bulk transfer screen's two readers against the hostile files: the "BTOB" transfer file
// and the off-market file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/ui/ScriptedUi.h"
#include "support/HostileFiles.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"
#include "transfers/bulk/BulkFileImport.h"
#include "transfers/bulk/BulkFixture.h"
#include "transfers/bulk/BulkOffMarketImport.h"

using namespace tamvex;
using namespace tamvex::transfers::bulk;

namespace {

using test::FieldProbe;
using test::ProbeKind;

class TransfersHostileFiles : public test::BulkTransferTest {
protected:
    QTemporaryDir dir_;
    QStringList ledgerRows(const QString& scroll)
    {
        return test::tableRows(db(), QStringLiteral("SELECT CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT, DDATE, CLIENTDP, ACNO,"
                                                    " DPCODE FROM SYSADM.DEMATLGR WHERE SCROLLNO = '%1'"
                                                    " ORDER BY CLIENTCD, CLIENTTO, SCRIPCD, DEBIT")
                                         .arg(scroll));
    }
};

TEST_P(TransfersHostileFiles, TheTransferFileAndTheOffMarketFileStoreTheirRowsOrRefuseNamingTheField)
{
    test::HostileReader btob;
    btob.name = "transfer file";
    btob.file = {.fileName = "btob.csv",
                 .lines = {"ISIN,SCRIP CODE,DATE(DD/MM/YYYY),QTY,FROM DP(16),TO DP (16),CODE,SETTNO",
                           "INE001,S1,14/06/2024,5.000,1201090000011111,IN30000110000002,C1,OFBTOB",
                           "INE002,S2,15/06/2024,2.5,IN30000110000002,1201090000011111,C3,OFBTOB"},
                 .header = true,
                 .numberLine = "INE001,S1,14/06/2024,1,234.5,1201090000011111,IN30000110000002,C1,OFBTOB",
                 .probes = {FieldProbe{4, "Qty", ProbeKind::Number}, FieldProbe{2, "Scrip Code", ProbeKind::KeyCode, 20},
                            FieldProbe{7, "Code", ProbeKind::KeyCode, 20}, FieldProbe{3, "Date", ProbeKind::Date},
                            FieldProbe{6, "To DP", ProbeKind::KeyCode, 16}},
                 .namesField = true};
    btob.reset = [&] { db().exec("DELETE FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'BTOB'"); };
    btob.rows = [&] { return ledgerRows("BTOB"); };
    btob.run = [&](const QString& path) {
        const FileImportResult r = importBulkTransferFile(s(), path, false);
        return test::ReaderRun{r.ok && r.ledgerRows > 0,
                               r.ok ? QStringLiteral("%1 Record  Imported Successfully").arg(r.records) : r.error};
    };
    test::checkHostileFiles(btob, dir_.path());

    test::HostileReader off;
    off.name = "off-market file";
    off.file = {.fileName = "off.csv",
                .lines = {"C1,INE001,X1,80", "C3,INE001,X1,30"},
                .numberLine = "C1,INE001,X1,1,234.5",
                .probes = {FieldProbe{4, "Quantity", ProbeKind::Number}, FieldProbe{1, "Client Code", ProbeKind::KeyCode, 10},
                           FieldProbe{2, "ISIN", ProbeKind::KeyCode, 12}},
                .namesField = true};
    off.reset = [&] { db().exec("DELETE FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'OFF-B'"); };
    off.rows = [&] { return ledgerRows("OFF-B"); };
    off.run = [&](const QString& path) {
        ui().answers.clear();
        ui().answer(Answer::Yes);  // "Record Already Exist on ...": the earlier rows stay
        const OffMarketResult r = importBulkOffMarket(s(), {path, test::kBulkDay, "OFBTOB", test::ben1(), test::ben2()});
        const bool done = r.end == OffMarketResult::End::Done;
        return test::ReaderRun{done && r.pairs > 0, done ? QStringLiteral("Import Done") : r.message};
    };
    test::checkHostileFiles(off, dir_.path());
}

// A ledger row the database refuses: nothing is posted and the database's text is not shown.
TEST_P(TransfersHostileFiles, ALedgerRowTheDatabaseRefusesPostsNothing)
{
    test::refuseInserts(db(), "SYSADM", "DEMATLGR", "NEW.CLIENTTO = 'C3'");
    const FileImportResult btob =
        importBulkTransferFile(s(),
                               file("btob.csv", "H\r\nINE001,S1,14/06/2024,5,1201090000011111,IN30000110000002,C1,X\r\n"
                                                "INE002,S2,15/06/2024,2,IN30000110000002,1201090000011111,C3,X\r\n"),
                               false);
    EXPECT_FALSE(btob.ok);
    EXPECT_EQ(btob.error, "btob.csv: the database could not store this line; nothing of this file was stored");
    const OffMarketResult off =
        importBulkOffMarket(s(), {file("off.csv", "C1,INE001,X1,80\r\nC3,INE001,X1,30\r\n"), test::kBulkDay, "OFBTOB", test::ben1(),
                                  test::ben2()});
    EXPECT_EQ(int(off.end), int(OffMarketResult::End::Aborted));
    EXPECT_EQ(off.message, "off.csv: the database could not store this line; nothing of this file was stored");
    EXPECT_EQ(ledgerRows("BTOB"), QStringList());
    EXPECT_EQ(ledgerRows("OFF-B"), QStringList());
}

}  // namespace

TAMVEX_ON_ENGINES(TransfersHostileFiles);
