// The allocation phases of one client, in memory, in the run's order: ledger balance, peak,
// early pay-in, unpaid securities and the three retained-securities fields, each with its
// no-requirement companion; and the client's summary per segment.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "daily_collateral/allocation/AllocationInputs.h"

namespace tamvex::daily::allo {

// A report row's own allocation: a no-requirement row or a peak row.
struct LineRow {
    PhaseRow row;
    int ucc = -1;     // SHORTNM
    Money clBal = 0;  // peak rows: CL_BAL (A11)
};

// The retained-securities fields, in phase order.
inline constexpr int kRetained = 3;
QString retainedField(int k);  // "A25", "A26", "A27"

struct ClientAllocation {
    std::optional<PhaseRow> bal, epi, cusa;
    std::array<std::optional<PhaseRow>, kRetained> rplg;
    std::vector<LineRow> bal1, peak, epi1, cusa1;
    std::array<std::vector<LineRow>, kRetained> rplg1;  // one per registration code
    void clear();
};

// Everything the phases need besides the client.
struct PhaseContext {
    const AllocationInputs& in;
    // The segments in which a registration code (or the client code when it has none) is
    // active on the date; `listed` tells whether the code has any row for the date.
    SegMask active(const ClientInput& c, int ucc, bool* listed = nullptr) const;
    bool isPro(const ClientInput& c) const { return in.pro.contains(c.code); }
};

// Runs every phase for the client into `out` (cleared first).
void allocateClient(const ClientInput& c, const PhaseContext& ctx, ClientAllocation& out);

// EN_ALLO_ALL columns, in order.
enum SummaryColumn { kSumA10, kSumA12, kSumA19, kSumA20, kSumA25, kSumA26, kSumA27, kSummaryColumns };
QString summaryColumn(int col);  // "A10" ..

// The client's rows of EN_ALLO_ALL: per column and segment the sum of the allocations, in
// paise; kUnset where the column's sources allocated nothing there and the client has no
// row in another column's sources. `present` is false when the client has no row anywhere.
struct ClientSummary {
    bool present = false;
    std::array<SegAmounts, kSummaryColumns> sums;
};
ClientSummary summarise(const ClientAllocation& a);

}  // namespace tamvex::daily::allo
