#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

void ChainStep::require(const CalcRun&, Prerequisites&) const {}
void ChainStep::prepare(CalcRun&) {}

void StagingCollectors::capitalMarket(CalcRun&) {}
void StagingCollectors::commodity(CalcRun&) {}
void StagingCollectors::clearingMember(CalcRun&, const QDate&) {}
void StagingCollectors::snapshot(CalcRun&) {}

void ReportAssembly::reportRows(CalcRun&) {}
void ReportAssembly::allocatedRows(CalcRun&) {}
void ReportAssembly::nettedRows(CalcRun&) {}
void ReportAssembly::finalRows(CalcRun&) {}
void ReportAssembly::commodity(CalcRun&) {}
void ReportAssembly::clearingMember(CalcRun&) {}

void SegmentAllocation::allocate(CalcRun&) {}
void SegmentAllocation::netDay(CalcRun&) {}
void SegmentAllocation::netPeak(CalcRun&) {}

ChainSteps::ChainSteps(std::unique_ptr<StagingCollectors> collectors, std::unique_ptr<ReportAssembly> assembly,
                       std::unique_ptr<SegmentAllocation> allocation)
    : collectors_(std::move(collectors)), assembly_(std::move(assembly)), allocation_(std::move(allocation))
{
}
ChainSteps::ChainSteps(ChainSteps&&) noexcept = default;
ChainSteps& ChainSteps::operator=(ChainSteps&&) noexcept = default;
ChainSteps::~ChainSteps() = default;

ChainSteps installedChainSteps() { return ChainSteps(makeStagingCollectors(), makeReportAssembly(), makeSegmentAllocation()); }

}  // namespace tamvex::daily
