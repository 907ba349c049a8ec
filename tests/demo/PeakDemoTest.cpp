// The demo's latest-margin folder and penalty master: the exchange file import of the Latest
// Margin screen works on its default folder, and Peak Short Penalty finds its "ALL" rate.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "DemoFixture.h"
#include "core/session/Settings.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "demo/peak_margin/DemoPeakMargin.h"
#include "demo/DemoSession.h"
#include "imports/ImportFixture.h"
#include "peak_margin/peak_import/MarginFolderImport.h"
#include "peak_margin/short_penalty/PenaltyMaster.h"

using namespace tamvex;

class PeakDemo : public test::ImportTest {};

TEST_P(PeakDemo, LatestMarginFolderHoldsOneSnapshotPerSegmentAndImports)
{
    createDemoData(db(), test::demoOptions(40, 500));
    addPeakSettings(s().settings());
    QTemporaryDir dir;
    writePeakSamples(db(), "SYSADM", dir.path(), test::kDemoToday);
    const QString folder = QDir(dir.path()).filePath("latest_margin");
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), 2);
    // Each client has its margin row of each segment once, so the client margins take them.
    ensureTable(s(), daily::kEnNmass);
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, TOTAL_MARGIN)"
              " SELECT :D, PAR_CODE, 'CM', 1 FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'",
              {{"D", test::kDemoToday}});
    peak::FolderImportOptions o;
    o.latest = true;
    o.dateText = test::kDemoToday.toString("dd-MM-yyyy");
    o.folder = folder;
    EXPECT_EQ(peak::importMarginFolder(s(), o).outcome, peak::FolderImportOutcome::Imported) << ui().messageTexts().join('\n').toStdString();
    EXPECT_GT(count("LATEST_MARGIN"), 0);
    EXPECT_GT(rows("SELECT COUNT(*) FROM SYSADM.EN_NMASS WHERE TOTAL_MARGIN > 1").value(0).toInt(), 0);
}

TEST_P(PeakDemo, PenaltyMasterGetsItsDefaultRateOnce)
{
    createDemoData(db(), test::demoOptions(40, 500));
    for (int i = 0; i < 2; ++i) addPenaltyMasterRate(source().info(), "SYSADM", test::kDemoToday);
    EXPECT_EQ(rows("SELECT CODE, CHRG, PEN_YN FROM SYSADM.PENALTY_MST"), QStringList{"ALL|18|Y"});
}

TAMVEX_ON_ENGINES(PeakDemo);
