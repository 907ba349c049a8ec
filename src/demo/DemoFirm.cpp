#include "demo/DemoFirm.h"

#include <QElapsedTimer>

#include "demo/peak_margin/DemoAllocationFiles.h"
#include "demo/exchange_files/DemoBankTransfers.h"
#include "demo/exchange_files/DemoBgFiles.h"
#include "demo/turnover/DemoBrokerage.h"
#include "demo/DemoCalendar.h"
#include "demo/exchange_files/DemoClearingReport.h"
#include "demo/daily_collateral/DemoClientEod.h"
#include "demo/daily_collateral/DemoClientEodClearing.h"
#include "demo/DemoCommodity.h"
#include "demo/postings/DemoEarlyPayinFiles.h"
#include "demo/gst/DemoGstNumbering.h"
#include "demo/registers/DemoLedgerAndPcr.h"
#include "demo/margin/DemoMargin.h"
#include "demo/daily_collateral/DemoMarginDetail.h"
#include "demo/postings/DemoMarginResponse.h"
#include "demo/peak_margin/DemoMarginResponses.h"
#include "demo/exchange_files/DemoMcxCollateral.h"
#include "demo/statements/DemoNri.h"
#include "demo/postings/DemoPayout.h"
#include "demo/peak_margin/DemoPeakMargin.h"
#include "demo/statements/DemoPmlaMail.h"
#include "demo/firms/DemoQzeBranches.h"
#include "demo/daily_margin/DemoShortOptions.h"
#include "demo/turnover/DemoStpi.h"
#include "demo/registers/DemoTradeBook.h"
#include "demo/turnover/DemoTurnover.h"
#include "demo/unpaid/DemoUnpaidImports.h"
#include "demo/unpaid/DemoUnpaidSell.h"
#include "demo/exchange_files/DemoUpDown.h"
#include "demo/weekly/DemoWeekly.h"
#include "demo/firms/DemoZarvo.h"
#include "demo/firms/DemoZarvoDaily.h"
#include "platform/db/Db.h"
#include "platform/io/NewFiles.h"

namespace tamvex {

void gatherDemoStatistics(Db& db)
{
    if (db.engine() == Engine::Sqlite) {
        db.exec(QStringLiteral("PRAGMA analysis_limit = 1000"));
        db.exec(QStringLiteral("ANALYZE"));
        return;
    }
    // Table by table, the account's own, never a temporary one: a database-wide ANALYZE also
    // lists other sessions' temporary tables, and one dropped meanwhile fails it ("relation with
    // OID … does not exist").
    const auto tables = db.rows(QStringLiteral("SELECT schemaname, tablename FROM pg_catalog.pg_tables"
                                               " WHERE tableowner = CURRENT_USER AND schemaname NOT IN ('pg_catalog', 'information_schema')"
                                               " AND schemaname NOT LIKE 'pg\\_temp\\_%' AND schemaname NOT LIKE 'pg\\_toast%'"
                                               " ORDER BY schemaname, tablename"));
    for (const Row& t : tables) {
        const QString schema = t.text(0), table = t.text(1);
        db.exec(QStringLiteral("ANALYZE \"%1\".\"%2\"").arg(QString(schema).replace('"', QStringLiteral("\"\"")),
                                                          QString(table).replace('"', QStringLiteral("\"\""))));
    }
}

DemoFirmSummary createDemoFirm(Db& db, const ConnectInfo& info, const DemoOptions& options, const QString& samplesFolder)
{
    const auto say = [&](const QString& line) {
        if (options.progress) options.progress(line);
    };
    DemoFirmSummary out;
    // The sample files and what screens export beside them hold the demo's client data.
    makePrivateFolder(samplesFolder);
    QElapsedTimer clock;
    clock.start();
    out.data = createDemoData(db, options);
    out.dataSeconds = clock.restart() / 1000.0;

    const DemoCalendar calendar(options.today);
    const std::vector<QDate>& days = calendar.days();
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    QElapsedTimer step;
    step.start();
    const auto done = [&](const QString& what) { say(QStringLiteral("%1: %2 s").arg(what).arg(step.restart() / 1000.0, 0, 'f', 1)); };
    addQzeBranchDemoRows(db, options.owner, days.empty() ? today : days.back(), today);
    out.fridays = buildWeekEndBalances(info, options.owner, days);
    done(QStringLiteral("client balances of %1 Fridays").arg(out.fridays));
    if (!samplesFolder.isEmpty()) {
        out.samples = writeImportSamples(db, options.owner, samplesFolder, today);
        out.samplesImported = importDemoSamples(info, options.owner, samplesFolder, out.samples, today);
        out.marginSamples = writeMarginSamples(db, options.owner, samplesFolder, today);
        out.marginSamplesImported = importMarginSamples(info, options.owner, samplesFolder, out.marginSamples, today);
        writeMarginPostingSamples(db, options.owner, samplesFolder, today);
        addPenaltyLetterRows(db, options.owner, today);
        addMarginFileSettlement(db, options.owner, today);
        writePeakSamples(db, options.owner, samplesFolder, today);
        writeAllocationSamples(db, options.owner, samplesFolder, today);
        writeUnpaidImportSamples(db, options.owner, samplesFolder, today);
        writeEarlyPayinSample(db, options.owner, samplesFolder, today);
        writeMcxCollateralSamples(db, options.owner, samplesFolder, today);
        writeMarginResponseSample(samplesFolder, today);
        writeBgFileSamples(db, options.owner, samplesFolder, today);
        writeClearingReportSamples(db, options.owner, samplesFolder, today);
        writeBankTransferSamples(samplesFolder, today);
        writePmlaMailSamples(db, options.owner, samplesFolder, today);
        writeZarvoSamples(db, options.owner, samplesFolder, today);
        writeZarvoDailySamples(db, options.owner, samplesFolder, today);
        done(QStringLiteral("%1 sample files, %2 imported").arg(out.samples.size()).arg(out.samplesImported));
    }
    out.supervision = runDemoSupervision(info, options.owner, false, days, today);
    done(QStringLiteral("%1 supervision statements").arg(out.supervision.statements));
    if (out.data.commodityBackOffice) {
        out.commodity = runDemoSupervision(info, demoCommodityOwner(), true, days, today);
        done(QStringLiteral("%1 supervision statements of the commodity back office").arg(out.commodity.statements));
    }
    addUpDownDemo(db, info, options.owner, samplesFolder, today);
    out.marginDetailDates = runDemoMarginDetail(info, options.owner, false, today);
    if (out.data.commodityBackOffice) out.marginDetailDates += runDemoMarginDetail(info, demoCommodityOwner(), true, today);
    done(QStringLiteral("the margin detail of %1 dates").arg(out.marginDetailDates));
    addShortOptionTrades(db, options.owner, calendar);
    if (!days.empty()) addTodaysTrades(db, options.owner, days.back(), today);
    addTradeBookDemoData(db, options.owner);
    // The NRI contract notes of the day (the screen opens on today).
    addNriDemoRows(db, options.owner, today);
    addBrokerageDemoData(db, options.owner, calendar);
    addStpiDemoData(db, options.owner, calendar);
    addTurnoverDemoData(db, options.owner, calendar.days());
    // The client collateral end of day reads the day's balances the statement runs build.
    addClientEodDemoData(db, options.owner, today);
    addClientEodClearingRows(db, options.owner, today);
    if (!samplesFolder.isEmpty()) {
        const std::vector<ImportSample> eod = writeClientEodSamples(db, options.owner, samplesFolder, today);
        importClientEodSamples(info, options.owner, samplesFolder, eod, today);
        out.samples.insert(out.samples.end(), eod.begin(), eod.end());
        const std::vector<ImportSample> responses = writeMarginResponseSamples(db, options.owner, samplesFolder, today);
        out.samples.insert(out.samples.end(), responses.begin(), responses.end());
        const std::vector<ImportSample> payouts = writePayoutSamples(db, options.owner, samplesFolder, today);
        out.samples.insert(out.samples.end(), payouts.begin(), payouts.end());
    }
    out.fundsBalanceShown = showDemoFundsBalance(info, options.owner, today);
    done(QStringLiteral("the weekly balance of the day"));
    out.runSeconds = clock.restart() / 1000.0;

    addPeakPenaltyRows(db, options.owner, today);
    addPenaltyMasterRate(info, options.owner, today);
    addUnpaidSellDemoRows(db, options.owner);
    addRegisterBalances(db, options.owner);
    addGstNumberingDemoData(db, options.owner, days.empty() ? today : days.back(), today);
    runDemoPcr(info, options.owner, today);
    gatherDemoStatistics(db);
    out.statisticsSeconds = clock.elapsed() / 1000.0;
    done(QStringLiteral("statistics"));
    return out;
}

}  // namespace tamvex
