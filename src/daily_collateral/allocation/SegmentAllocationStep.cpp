#include "daily_collateral/allocation/SegmentAllocationStep.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/AllocationRun.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/Netting.h"
#include "daily_collateral/allocation/Requirements.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

bool oldLayout(const CalcRun& run) { return run.in.screen == ReportScreen::Daily51; }

// EN_COMPLG_FILE of PARA as read at connect: the 65-field screen takes the commodity
// pledges from REPLEDGEMCX.
bool pledgesFromFile(const CalcRun& run)
{
    return !oldLayout(run) && !run.session.gComLink.isEmpty() && run.session.gComplianceLogFile == QLatin1String("Y");
}

// A table of another schema, reached through a link when one is given.
TableNeed tableOf(const char* table, const QString& owner, const QString& link = {})
{
    return {QString::fromLatin1(table), owner, link, {}, {}, {}};
}

}  // namespace

void DailySegmentAllocation::require(const CalcRun& run, Prerequisites& p) const
{
    Session& s = run.session;
    p.rowsFor(run.balanceTable(), QStringLiteral("WDATE"), run.reportDate(), QStringLiteral("Vevevedd Supervision Report"));
    for (const char* t : {"FOMARGIN", "PARTYTRN", "PARTYMST", "DEMATLGR", "SHAREMST", "RATEFILE", "CLGRATE"})
        p.table(QString::fromLatin1(t));
    const QString accounts = QStringLiteral("REPLEDGE_ACCOUNT");
    p.table(accounts, QStringLiteral("Master"));
    if (!s.gCurrLink.isEmpty()) p.add(tableOf("CUMARGIN", s.gCurrDbUser, s.gCurrLink));
    if (!s.gComLink.isEmpty()) {
        for (const char* t : {"FOMARGIN_MC", "FOMARGIN_NC", "FOMARGIN"}) p.add(tableOf(t, s.gComDbUser, s.gComLink));
        if (pledgesFromFile(run)) {
            p.add(tableOf("REPLEDGEMCX", s.gComDbUser));
        } else {
            for (const char* t : {"STOCKPLEDGE", "STOCKPLEDGERATE"}) p.add(tableOf(t, s.gComDbUser, s.gComLink));
        }
    }
    // The repledge accounts are one row.
    if (TableExists(s, accounts)) {
        const qint64 rows = s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table(accounts))).toLongLong();
        if (rows > 1)
            p.fail(QStringLiteral("%1 holds %2 rows: keep the one row of the repledge accounts (run \"Master\")")
                       .arg(s.table(accounts))
                       .arg(rows));
    }
}

void DailySegmentAllocation::prepare(CalcRun& run)
{
    ensureAllocationTables(run.session);
    ensureTable(run.session, kUccCode);
    ensureTable(run.session, kSlbMg02);
    ensureColumns(run.session, kDematQzeCode);
}

void DailySegmentAllocation::allocate(CalcRun& run)
{
    RequirementOptions r;
    r.date = run.reportDate();
    r.ratesByDate = !oldLayout(run);
    r.nseRate = run.in.nseRate;
    r.bseRate = run.in.bseRate;
    r.valuePct = run.valuePct;
    r.balanceTable = run.in.balanceTable;
    r.proCodes = run.proCodes();
    r.pledgeFile = pledgesFromFile(run);
    rebuildRequirements(run.session, r);
    allo::allocateSegments(run.session, {run.reportDate(), run.proCodes(), !oldLayout(run)});
}

void DailySegmentAllocation::netDay(CalcRun& run) { netShortfalls(run.session, run.reportDate(), NettingRun::Day); }

void DailySegmentAllocation::netPeak(CalcRun& run) { netShortfalls(run.session, run.reportDate(), NettingRun::Peak); }

}  // namespace tamvex::daily
