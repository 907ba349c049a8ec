// The demo's clearing allocation and reporting files: every report of every exchange imports
// from the one samples folder and the record counts list each file.
#include <gtest/gtest.h>

#include <QDir>

#include "DemoFixture.h"
#include "demo/peak_margin/DemoAllocationFiles.h"
#include "demo/peak_margin/DemoPeakMargin.h"
#include "imports/ImportFixture.h"
#include "peak_margin/allocation_files/AllocationImport.h"
#include "peak_margin/allocation_files/AllocationReaders.h"

using namespace tamvex;
using namespace tamvex::allocation;

class AllocationSamples : public test::ImportTest {};

TEST_P(AllocationSamples, EveryReportImportsItsSampleFiles)
{
    createDemoData(db(), test::demoOptions(40, 500));
    addPeakSettings(s().settings());
    addAllocationSettings(s().settings());
    QTemporaryDir dir;
    const int files = writeAllocationSamples(db(), "SYSADM", dir.path(), test::kDemoToday);
    ensureAllocationTables(s());
    int reports = 0;
    for (const QString& exchange : allocationExchanges())
        for (const QString& report : allocationReports(exchange)) {
            SCOPED_TRACE((exchange + " " + report).toStdString());
            AllocationImportOptions o;
            o.exchange = exchange;
            o.report = report;
            o.dateText = test::kDemoToday.toString("dd-MM-yyyy");
            o.folder = QDir(dir.path()).filePath("allocation");
            const AllocationImportResult r = importAllocationFiles(s(), o);
            EXPECT_EQ(r.outcome, AllocationImportOutcome::Imported) << ui().messageTexts().join('\n').toStdString();
            EXPECT_GT(r.rows, 0);
            ++reports;
        }
    EXPECT_EQ(reports, 12);
    qint64 counted = 0;
    for (Result r = allocationRecordCounts(s(), test::kDemoToday); r.next();) ++counted;
    EXPECT_EQ(counted, files);
    // The NCDEX codes lose their apostrophes.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SYSADM.COPEAKREPORTINGFILE WHERE SEGMENT = 'NCDEX' AND TMID = '00123'"), QStringList{"3"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SYSADM.COEODREPORTINGFILE WHERE CLIENT LIKE :Q OR TMID LIKE :Q", {{"Q", "%'%"}}),
              QStringList{"0"});
}

TAMVEX_ON_ENGINES(AllocationSamples);
