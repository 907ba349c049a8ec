// The plug-in points of the daily collateral chain. Calc (Calc.h) runs one chain per date
// inside one transaction and calls these steps in a fixed order:
//
//   capital market (showdata_fin, showdata_fin_01sep):
//     active clients of the period (MAXTRDATE) -> collectors.capitalMarket
//     -> assembly.reportRows       (EN_DAILY_REP)
//     -> allocation.allocate       (ALLO_MRG, ALLO_PEAKMRG, EN_ALLO_ALL)
//     -> assembly.allocatedRows    (EN_DAILY_REPORT)
//     -> allocation.netDay         (EN_DAILY_SHORT)
//     -> assembly.nettedRows       (EN_DAILY_REPORT_1)
//     -> allocation.netPeak        (EN_DAILY_PEAK)
//     -> assembly.finalRows        (EN_DAILY_REPORT_FINAL; 01SEP2023: buildLastYearActiveClients)
//   commodity (showdata_com, showdata_com_01sep):
//     collectors.commodity -> assembly.commodity (EN_DAILY_REP; 01SEP2023: buildCommodityActiveClients)
//   clearing member (showdata_ZARVO, showdata_ZARVO_NEW; run.valuePct set for it):
//     collectors.clearingMember(day) for every day from D to E -> assembly.clearingMember
//   Report New (SHOWDATA):
//     active clients of the period -> collectors.snapshot (SG_BAL, SG_STK)
//
// Before the transaction every step's require() declares what it reads (checked at once,
// nothing deleted when something is missing) and prepare() makes sure of the full layouts
// of the tables it writes (no DDL inside the run). A step works on run.reportDate() and the
// other values of the run, writes through run.session.db() (the transaction is open) and
// throws DbError to stop the run; the whole run is then rolled back. Work tables are this
// connection's TEMP tables. Each default below is a stand-in that does nothing.
#pragma once

#include <QDate>
#include <memory>

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

class ChainStep {
public:
    virtual ~ChainStep() = default;
    // What the step reads, declared into p.
    virtual void require(const CalcRun& run, Prerequisites& p) const;
    // Makes sure of the tables the step writes (full layouts, indexes); runs before the
    // transaction.
    virtual void prepare(CalcRun& run);
};

// The staging collectors: fill the date's staging tables per client and segment.
class StagingCollectors : public ChainStep {
public:
    // fin_ALL: the capital-market collector of the screen (run.fields65() tells 65 from 51
    // fields), ending with the broker's own collateral (PRO_CL, EN_ALLO_PRO). Sets
    // run.settDate and run.rateDate.
    virtual void capitalMarket(CalcRun& run);
    // fin_COM: the commodity-database collector, ending with PRO_CL. Sets run.rateDate.
    virtual void commodity(CalcRun& run);
    // fin_ZARVO: the clearing-member collector for one day of the period.
    virtual void clearingMember(CalcRun& run, const QDate& day);
    // The Report New collector: the date's SG_BAL and SG_STK. Sets run.settDate, run.rateDate.
    virtual void snapshot(CalcRun& run);
};

// The report assembly: staging values to report rows, and on to the final table.
class ReportAssembly : public ChainStep {
public:
    // Capital market, in the order above.
    virtual void reportRows(CalcRun& run);     // the date's EN_DAILY_REP rows
    virtual void allocatedRows(CalcRun& run);  // EN_DAILY_REPORT from EN_DAILY_REP and EN_ALLO_ALL
    virtual void nettedRows(CalcRun& run);     // EN_DAILY_REPORT_1 with the day's moves
    virtual void finalRows(CalcRun& run);      // EN_DAILY_REPORT_FINAL with the peak's moves, filters, fix-ups
    // Commodity database: the date's EN_DAILY_REP rows.
    virtual void commodity(CalcRun& run);
    // Clearing member: the date's EN_DAILY_REP rows ("New": also EN_DAILY_REPORT).
    virtual void clearingMember(CalcRun& run);
};

// The segment allocation and the shortfall netting of the capital-market run.
class SegmentAllocation : public ChainStep {
public:
    // DRCR_ALLOCATION with its requirements (ALLO_MRG, ALLO_PEAKMRG): EN_ALLO_ALL of the date.
    virtual void allocate(CalcRun& run);
    // FINAL_ALLO: EN_DAILY_SHORT of the date from EN_DAILY_REPORT.
    virtual void netDay(CalcRun& run);
    // FINAL_PEAK: EN_DAILY_PEAK of the date from EN_DAILY_REPORT_1.
    virtual void netPeak(CalcRun& run);
};

// The steps one Calc runs.
class ChainSteps {
public:
    ChainSteps(std::unique_ptr<StagingCollectors> collectors, std::unique_ptr<ReportAssembly> assembly,
               std::unique_ptr<SegmentAllocation> allocation);
    ChainSteps(ChainSteps&&) noexcept;
    ChainSteps& operator=(ChainSteps&&) noexcept;
    ~ChainSteps();

    StagingCollectors& collectors() { return *collectors_; }
    ReportAssembly& assembly() { return *assembly_; }
    SegmentAllocation& allocation() { return *allocation_; }
    const StagingCollectors& collectors() const { return *collectors_; }
    const ReportAssembly& assembly() const { return *assembly_; }
    const SegmentAllocation& allocation() const { return *allocation_; }

private:
    std::unique_ptr<StagingCollectors> collectors_;
    std::unique_ptr<ReportAssembly> assembly_;
    std::unique_ptr<SegmentAllocation> allocation_;
};

// The program's steps. Each factory lives in a file of its own (InstalledCollectors.cpp,
// InstalledAssembly.cpp, InstalledAllocation.cpp) and returns the stand-in until the real
// step is written.
std::unique_ptr<StagingCollectors> makeStagingCollectors();
std::unique_ptr<ReportAssembly> makeReportAssembly();
std::unique_ptr<SegmentAllocation> makeSegmentAllocation();
ChainSteps installedChainSteps();

}  // namespace tamvex::daily
