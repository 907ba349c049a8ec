// The demo's early pay-in file imports into the credit date's rows, every line in the NN
// settlement it was written for and with its scrip found.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "DemoFixture.h"
#include "core/SessionFixture.h"
#include "demo/postings/DemoEarlyPayinFiles.h"
#include "postings/early_payin/import/EarlyPayinImport.h"
#include "support/TableRows.h"

using namespace tamvex;

class EarlyPayinSample : public test::SessionDbTest {};

TEST_P(EarlyPayinSample, ImportsIntoTheLatestNnSettlement)
{
    createDemoData(db(), test::demoOptions(40, 500));
    QTemporaryDir dir;
    const QString path = writeEarlyPayinSample(db(), "SYSADM", dir.path(), test::kDemoToday);
    ASSERT_FALSE(path.isEmpty());
    earlypayin::ImportOptions o;
    o.fileImport = true;
    o.settNo = "NN";
    o.creditDateText = test::kDemoToday.toString("dd-MM-yyyy");
    o.clientOption = "Y";
    o.folder = QFileInfo(path).absolutePath();
    const earlypayin::ImportResult r = earlypayin::importEarlyPayinFiles(s(), o);
    EXPECT_EQ(r.outcome, earlypayin::ImportOutcome::Imported) << ui().messageTexts().join('\n').toStdString();
    EXPECT_GT(r.rows, 0);
    EXPECT_EQ(test::tableRows(db(), "SELECT COUNT(DISTINCT SETTNO), COUNT(*) - COUNT(SCRIPCD), COUNT(*) - SUM(CASE WHEN SETTNO LIKE 'NN%'"
                                    " THEN 1 ELSE 0 END) FROM SYSADM.EARLY_PAYIN"),
              QStringList{"1|0|0"});
}

TAMVEX_ON_ENGINES(EarlyPayinSample);
