#include "daily_collateral/allocation/AllocationPhases.h"

#include <algorithm>

namespace tamvex::daily::allo {

namespace {

// Less the positive allocations of an earlier phase.
void lessAllocated(SegAmounts& req, const std::optional<PhaseRow>& earlier)
{
    if (!earlier) return;
    for (Seg s : kFoFirst) {
        const Money a = earlier->alloc[s];
        if (a != kUnset && a > 0) req[s] -= a;
    }
}

// What the segments still require of the client: the uncovered requirement, CM less the
// pool value, less what the earlier phases allocated, never below 0.
SegAmounts requirementLeft(const ClientInput& c, Money pool, const std::vector<const std::optional<PhaseRow>*>& earlier)
{
    SegAmounts req = c.uncovered;
    req[CM] -= pool;
    for (const std::optional<PhaseRow>* e : earlier) lessAllocated(req, *e);
    for (Money& m : req) m = std::max<Money>(m, 0);
    return req;
}

// A main-table row when the client still requires something.
std::optional<PhaseRow> mainRow(const SegAmounts& req, Money amount, const SegOrder& order, Cover cover)
{
    if (total(req) == 0) return std::nullopt;
    PhaseRow row = phaseRow(req, amount);
    runWaterfall(row, order, cover, greatestSegment(req));
    return row;
}

// A report row's amount, without requirement, to its first active segment.
LineRow fallbackRow(const ClientInput& c, const PhaseContext& ctx, int ucc, Money amount)
{
    LineRow out{phaseRow(zeroAmounts(), amount), ucc};
    allocateToActive(out.row, ctx.active(c, ucc));
    return out;
}

// The no-requirement rows of one field: one per report row whose amount is not 0, none for
// the firm's own accounts.
template <typename Field>
void fallbackRows(const ClientInput& c, const PhaseContext& ctx, Field field, std::vector<LineRow>& out)
{
    if (ctx.isPro(c)) return;
    for (const ReportLine& l : c.lines)
        if (field(l) != 0) out.push_back(fallbackRow(c, ctx, l.ucc, field(l)));
}

// Retained securities without requirement: summed per registration code; what finds no
// active segment goes to CM when the code has any registration row for the date.
void retainedFallback(const ClientInput& c, const PhaseContext& ctx, int k, std::vector<LineRow>& out)
{
    if (ctx.isPro(c)) return;
    std::vector<std::pair<int, Money>> byUcc;
    for (const ReportLine& l : c.lines) {
        if (l.retained[k] == 0) continue;
        auto it = std::find_if(byUcc.begin(), byUcc.end(), [&](const auto& p) { return p.first == l.ucc; });
        if (it == byUcc.end()) byUcc.emplace_back(l.ucc, l.retained[k]);
        else it->second += l.retained[k];
    }
    for (const auto& [ucc, amount] : byUcc) {
        LineRow row = fallbackRow(c, ctx, ucc, amount);
        bool listed = false;
        ctx.active(c, ucc, &listed);
        if (row.row.rem != 0 && listed) {
            setAllocation(row.row, CM, row.row.rem);
            row.row.rem = 0;
        }
        out.push_back(row);
    }
}

template <typename Field>
Money sumOf(const ClientInput& c, Field field)
{
    Money sum = 0;
    for (const ReportLine& l : c.lines) sum += field(l);
    return sum;
}

}  // namespace

QString retainedField(int k) { return QStringLiteral("A%1").arg(25 + k); }

QString summaryColumn(int col)
{
    static const int fields[kSummaryColumns] = {10, 12, 19, 20, 25, 26, 27};
    return QStringLiteral("A%1").arg(fields[col]);
}

void ClientAllocation::clear()
{
    bal.reset();
    epi.reset();
    cusa.reset();
    for (auto& r : rplg) r.reset();
    bal1.clear();
    peak.clear();
    epi1.clear();
    cusa1.clear();
    for (auto& v : rplg1) v.clear();
}

SegMask PhaseContext::active(const ClientInput& c, int ucc, bool* listed) const
{
    const QString& code = ucc >= 0 ? in.uccCodes[size_t(ucc)] : c.code;
    auto it = in.registrations.constFind(code);
    if (listed) *listed = it != in.registrations.constEnd();
    return it == in.registrations.constEnd() ? 0 : it->active;
}

void allocateClient(const ClientInput& c, const PhaseContext& ctx, ClientAllocation& out)
{
    out.clear();
    const Money pool = sumOf(c, [](const ReportLine& l) { return l.a21; });

    // Ledger balance: only CM is floored, after the pool value.
    SegAmounts balReq = c.uncovered;
    balReq[CM] = std::max<Money>(balReq[CM] - pool, 0);
    out.bal = mainRow(balReq, sumOf(c, [](const ReportLine& l) { return l.a10; }), kFoFirst, Cover::Whole);
    if (!out.bal) fallbackRows(c, ctx, [](const ReportLine& l) { return l.a10; }, out.bal1);

    // Peak: the whole amount to the ledger balance's greatest segment, never compared with a
    // requirement; clients without a ledger-balance row through their active segment.
    for (const ReportLine& l : c.lines) {
        LineRow p{phaseRow(zeroAmounts(), l.a12 - l.a11), l.ucc, l.a11};
        if (out.bal && p.row.amount != 0) {
            setAllocation(p.row, greatestSegment(out.bal->req), p.row.amount);
            p.row.rem = 0;
        } else {
            allocateToActive(p.row, ctx.active(c, l.ucc));
        }
        out.peak.push_back(p);
    }

    out.epi = mainRow(requirementLeft(c, pool, {&out.bal}), sumOf(c, [](const ReportLine& l) { return l.a20; }),
                      kCmFirst, Cover::Capped);
    if (!out.epi) fallbackRows(c, ctx, [](const ReportLine& l) { return l.a20; }, out.epi1);

    out.cusa = mainRow(requirementLeft(c, pool, {&out.bal, &out.epi}), sumOf(c, [](const ReportLine& l) { return l.a19; }),
                       kFoFirst, Cover::CappedRequired);
    if (!out.cusa) fallbackRows(c, ctx, [](const ReportLine& l) { return l.a19; }, out.cusa1);

    std::vector<const std::optional<PhaseRow>*> earlier{&out.bal, &out.cusa, &out.epi};
    for (int k = 0; k < kRetained; ++k) {
        out.rplg[size_t(k)] = mainRow(requirementLeft(c, pool, earlier),
                                      sumOf(c, [k](const ReportLine& l) { return l.retained[k]; }), kFoFirst,
                                      Cover::CappedRequired);
        earlier.push_back(&out.rplg[size_t(k)]);
    }
    for (int k = 0; k < kRetained; ++k)
        if (!out.rplg[size_t(k)]) retainedFallback(c, ctx, k, out.rplg1[size_t(k)]);
}

ClientSummary summarise(const ClientAllocation& a)
{
    ClientSummary s;
    for (SegAmounts& col : s.sums) col = unsetAmounts();
    std::array<bool, kSummaryColumns> has{};
    const auto add = [&](int col, const PhaseRow& r) {
        has[size_t(col)] = true;
        for (Seg seg : kFoFirst)
            if (r.alloc[seg] != kUnset) s.sums[size_t(col)][seg] = orZero(s.sums[size_t(col)][seg]) + r.alloc[seg];
    };
    const auto addAll = [&](int col, const std::optional<PhaseRow>& main, const std::vector<LineRow>& rows) {
        if (main) add(col, *main);
        for (const LineRow& r : rows) add(col, r.row);
    };
    addAll(kSumA10, a.bal, a.bal1);
    addAll(kSumA12, std::nullopt, a.peak);
    addAll(kSumA19, a.cusa, a.cusa1);
    addAll(kSumA20, a.epi, a.epi1);
    for (int k = 0; k < kRetained; ++k) addAll(kSumA25 + k, a.rplg[size_t(k)], a.rplg1[size_t(k)]);

    const int sources = int(std::count(has.begin(), has.end(), true));
    s.present = sources > 0;
    for (int col = 0; col < kSummaryColumns; ++col) {
        // Rows of another column's sources contribute 0 to this column.
        const bool zeroed = sources > (has[size_t(col)] ? 1 : 0);
        for (Money& m : s.sums[size_t(col)]) {
            if (m == kUnset) m = zeroed ? 0 : kUnset;
            else m = toPaise(m);
        }
    }
    return s;
}

}  // namespace tamvex::daily::allo
