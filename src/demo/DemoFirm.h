// The whole demo firm, as the demo tool and `scripts/run` make it: the back office's inputs
// (DemoData), the sample import files, then the runs of the program's own services whose
// stored output the screens show or the later runs read (the client balances of every
// Friday; the day's clearing statements and pay-in shortages imported from the samples; the
// supervision statements (saved trial lines and client balances) of every trading day of
// the last two weeks, of the last Fridays and of the day, in the capital-market and the
// commodity back office; the margin detail of the margin dates with client balances, in
// both; the weekly balance of the day), then planner statistics of every table.
#pragma once

#include "demo/DemoData.h"
#include "demo/DemoImports.h"
#include "demo/margin/DemoMargin.h"
#include "demo/supervision/DemoSupervision.h"

namespace tamvex {
class Db;
struct ConnectInfo;

struct DemoFirmSummary {
    DemoSummary data;
    int fridays = 0;  // Fridays with client balances
    DemoSupervisionRuns supervision;
    DemoSupervisionRuns commodity;  // empty when another demo filled the commodity back office
    std::vector<ImportSample> samples;  // written to the samples folder
    int samplesImported = 0;
    std::vector<ImportSample> marginSamples;  // the day's clearing margin files, in the samples folder
    int marginSamplesImported = 0;
    int marginDetailDates = 0;       // margin detail Calc runs, both back offices
    bool fundsBalanceShown = false;  // the weekly balance of the day stored its rows
    double dataSeconds = 0, runSeconds = 0, statisticsSeconds = 0;
};

// `db` is a connection to the data source of `info` (on PostgreSQL with the project's
// functions installed); the runs open connections of their own. The samples, dated the day
// the firm is made, go to `samplesFolder` (none when empty). Throws DbError, TextFileError.
DemoFirmSummary createDemoFirm(Db& db, const ConnectInfo& info, const DemoOptions& options, const QString& samplesFolder);

// Planner statistics of every table of the data source (a sample of each index on SQLite).
void gatherDemoStatistics(Db& db);

}  // namespace tamvex
