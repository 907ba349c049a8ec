#include "daily_collateral/collectors/CollateralCollectors.h"

#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/collectors/CapitalMarket.h"
#include "daily_collateral/collectors/ClearingMember.h"
#include "daily_collateral/collectors/Commodity.h"
#include "daily_collateral/collectors/Snapshot.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

// The repledge accounts are read from one row; a second row would count each movement twice.
void requireOneRepledgeRow(const CalcRun& run, Prerequisites& p)
{
    Session& s = run.session;
    if (!Catalog(s.db()).tableExists(s.USER, QStringLiteral("REPLEDGE_ACCOUNT"))) return;  // named by the masters' need
    const qint64 rows = s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table(QStringLiteral("REPLEDGE_ACCOUNT")))).toLongLong();
    if (rows > 1)
        p.fail(QStringLiteral("REPLEDGE_ACCOUNT holds %1 rows; the repledge accounts are read from one row (run \"Master\")").arg(rows));
}

}  // namespace

CollateralCollectors::CollateralCollectors() = default;
CollateralCollectors::~CollateralCollectors() = default;

void CollateralCollectors::require(const CalcRun& run, Prerequisites& p) const
{
    switch (run.builder) {
    case Builder::Fin:
    case Builder::Fin01Sep:
        staging::requireCapitalMarket(run, p);
        requireOneRepledgeRow(run, p);
        break;
    case Builder::Com:
    case Builder::Com01Sep:
        staging::requireCommodity(run, p);
        requireOneRepledgeRow(run, p);
        break;
    case Builder::Zarvo:
    case Builder::ZarvoNew: staging::requireClearingMember(run, p); break;
    case Builder::Snapshot: staging::requireSnapshot(run, p); break;
    }
}

void CollateralCollectors::prepare(CalcRun& run)
{
    Session& s = run.session;
    std::vector<const OwnTable*> tables;
    switch (run.builder) {
    case Builder::Fin:
    case Builder::Fin01Sep:
        ensureColumns(s, kDematQzeCode);
        tables = {&kEnZrv,    &kEnMrgZrv, &kEnMtmZrv,  &kEnMtfZrv,  &kEnFdrZrv, &kEnBgZrv, &kEnTZrv,      &kEnEarlyZrv, &kEnCommZrv,
                  &kEnStkZrv, &kEnStkMtf, &kEnPZrv,    &kEnPRZrv,   &kEnPRMtf,  &kEnRZrv,  &kEnAlloZrv,   &kEnAlloPro,  &kEnTZrvDt,
                  &kEnCommZrvDt, &kMarginClmg02};
        break;
    case Builder::Com:
    case Builder::Com01Sep:
        tables = {&kEnZrv,  &kEnMrgZrv, &kEnMtmZrv, &kEnFdrZrv, &kEnBgZrv,   &kEnTZrv,   &kEnEarlyZrv,
                  &kEnCommZrv, &kEnStkZrv, &kEnPZrv, &kEnPRZrv, &kEnRZrv, &kEnAlloZrv, &kEnAlloPro};
        break;
    case Builder::Zarvo:
    case Builder::ZarvoNew:
        tables = {&kEnZrv,  &kEnMrgZrv, &kEnMtmZrv, &kEnFdrZrv, &kEnTZrv,   &kEnBgZrv,  &kEnCommZrv, &kEnStkZrv,
                  &kEnPZrv, &kEnPrZrv,  &kEnRZrv,   &kEnBrvZrv, &kEnPLanto, &kEnRLanto, &kEnCpZrv,   &kEnCpMaster};
        break;
    case Builder::Snapshot: tables = {&kSgBal, &kSgStk, &kEnStockRplg, &kSecPledge, &kCSecPledge}; break;
    }
    for (const OwnTable* t : tables) ensureTable(s, *t);
}

void CollateralCollectors::capitalMarket(CalcRun& run) { staging::collectCapitalMarket(run); }

void CollateralCollectors::commodity(CalcRun& run) { staging::collectCommodity(run); }

void CollateralCollectors::clearingMember(CalcRun& run, const QDate& day)
{
    if (!period_ || &period_->run() != &run || day == run.reportDate()) period_ = std::make_unique<staging::ClearingMemberPeriod>(run);
    period_->collect(day);
}

void CollateralCollectors::snapshot(CalcRun& run) { staging::collectSnapshot(run); }

}  // namespace tamvex::daily
