#include "daily_collateral/chain/Calc.h"

#include "core/lookups/MasterLookups.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

const QString kCalcDmy = QStringLiteral("dd-MM-yyyy");

bool calcIsCapitalMarket(Builder b) { return b == Builder::Fin || b == Builder::Fin01Sep; }
bool calcIsClearingMember(Builder b) { return b == Builder::Zarvo || b == Builder::ZarvoNew; }

void runCalcCapitalMarket(CalcRun& run)
{
    ChainSteps& steps = run.steps;
    LoadStationDetails(run.session, QStringLiteral("N"));
    buildPeriodActiveClients(run);
    steps.collectors().capitalMarket(run);
    steps.assembly().reportRows(run);
    steps.allocation().allocate(run);
    steps.assembly().allocatedRows(run);
    steps.allocation().netDay(run);
    steps.assembly().nettedRows(run);
    steps.allocation().netPeak(run);
    steps.assembly().finalRows(run);
}

void runCalcChain(CalcRun& run)
{
    ChainSteps& steps = run.steps;
    switch (run.builder) {
    case Builder::Fin:
    case Builder::Fin01Sep: runCalcCapitalMarket(run); break;
    case Builder::Com:
    case Builder::Com01Sep:
        steps.collectors().commodity(run);
        steps.assembly().commodity(run);
        break;
    case Builder::Zarvo:
    case Builder::ZarvoNew:
        for (QDate day = run.reportDate(); day <= run.toDate(); day = day.addDays(1))
            steps.collectors().clearingMember(run, day);
        steps.assembly().clearingMember(run);
        break;
    case Builder::Snapshot:
        LoadStationDetails(run.session, QStringLiteral("N"));
        buildPeriodActiveClients(run);
        steps.collectors().snapshot(run);
        break;
    }
}

}  // namespace

bool isClearingMemberFirm(const Session& session, ReportScreen screen)
{
    const bool xan = screen == ReportScreen::Daily51 ? session.companyLike(QStringLiteral("XAN1"))
                                                      : session.companyLike(QStringLiteral("XAN"));
    return xan || session.companyLike(QStringLiteral("ZAR"));
}

Builder chooseBuilder(const Session& session, ReportScreen screen, bool newBox, bool rules01Sep2023)
{
    if (screen == ReportScreen::ReportNew) return Builder::Snapshot;
    if (isClearingMemberFirm(session, screen)) return newBox ? Builder::ZarvoNew : Builder::Zarvo;
    const bool sep = screen == ReportScreen::Daily65 && rules01Sep2023;
    if (session.gDbMode != QLatin1String("COM")) return sep ? Builder::Fin01Sep : Builder::Fin;
    return sep ? Builder::Com01Sep : Builder::Com;
}

ValuePct chooseValuePct(const Session& session)
{
    if (session.companyLike(QStringLiteral("ULV")) || session.companyLike(QStringLiteral("DEXO"))) return ValuePct::NoElm;
    if (session.gEnVarNew == QLatin1String("Y")) return ValuePct::EnVarNew;
    return ValuePct::Ordinary;
}

void requireForCalc(CalcRun& run, Prerequisites& p)
{
    if (!run.reportDate().isValid()) p.fail(QStringLiteral("the Date is not a valid date"));
    if (!run.toDate().isValid()) p.fail(QStringLiteral("the To date is not a valid date"));
    else if (run.reportDate().isValid() && run.toDate() < run.reportDate())
        p.fail(QStringLiteral("the To date %1 is before the Date %2")
                   .arg(run.toDate().toString(kCalcDmy), run.reportDate().toString(kCalcDmy)));
    if (calcIsCapitalMarket(run.builder) || run.builder == Builder::Snapshot) requirePeriodActiveClientSources(run.session, p);
    if (run.builder == Builder::Fin01Sep) requireLastYearActiveClientSources(run.session, p);
    if (run.builder == Builder::Com01Sep) requireCommodityActiveClientSources(run.session, p);
    if (!p.failures().isEmpty()) return;  // the steps need valid dates
    run.steps.collectors().require(run, p);
    run.steps.assembly().require(run, p);
    if (calcIsCapitalMarket(run.builder)) run.steps.allocation().require(run, p);
}

void lockCalcDates(Session& session, const QDate& from, const QDate& to)
{
    const QString table = session.table(QString::fromLatin1(kDailyCalcLock.name));
    RowReplace(session, {QStringLiteral("Calc"), runPeriodText(from, to)}).lockPeriod(table, from, to);
    const QString sql = QStringLiteral("INSERT INTO %1 (WDATE, USERID) VALUES (:D, :U)"
                                       " ON CONFLICT (WDATE) DO UPDATE SET USERID = excluded.USERID")
                            .arg(table);
    for (QDate d = from; d <= to; d = d.addDays(1))
        session.db().exec(sql, {{QStringLiteral("D"), d}, {QStringLiteral("U"), session.gUserId}});
}

bool runCalc(Session& session, const CalcInputs& inputs, ChainSteps& steps, CalcDone* done)
{
    CalcRun run(session, inputs, steps);
    run.builder = chooseBuilder(session, inputs.screen, inputs.newBox, inputs.rules01Sep2023);
    run.valuePct = chooseValuePct(session);
    if (calcIsClearingMember(run.builder))
        run.valuePct = inputs.screen == ReportScreen::Daily51 ? ValuePct::ClearingMember51 : ValuePct::ClearingMember;

    Prerequisites needs;
    requireForCalc(run, needs);
    const QStringList missing = needs.missing(session);
    if (!missing.isEmpty()) {
        QString text = QStringLiteral("Calc cannot run");
        if (run.reportDate().isValid()) text += QStringLiteral(" for ") + run.reportDate().toString(kCalcDmy);
        text += QStringLiteral(":\n- ") + missing.join(QStringLiteral("\n- "));
        session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
        return false;
    }

    // Full layouts before the run: no DDL inside it.
    ensureTable(session, kDailyCalcLock);
    for (const OwnTable* t : {&kEnDailyRep, &kEnDailyReport, &kEnDailyReport1, &kEnDailyReportFinal}) ensureTable(session, *t);
    steps.collectors().prepare(run);
    steps.assembly().prepare(run);
    if (calcIsCapitalMarket(run.builder)) steps.allocation().prepare(run);

    BusyCursor busy(session.ui());
    Transaction tx(session.db());
    lockCalcDates(session, run.reportDate(), run.toDate());
    runCalcChain(run);
    tx.commit();
    if (done) *done = {run.builder, run.valuePct, run.settDate, run.rateDate};
    return true;
}

}  // namespace tamvex::daily
