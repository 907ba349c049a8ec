#include "peak_margin/allocation_files/AllocationReaders.h"

#include <map>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "peak_margin/allocation_files/AllocationFileTables.h"

namespace tamvex::allocation {

namespace {

inline constexpr const char* kNcdexMemberKey = "Firms/NcdexClearingMemberCode";

std::vector<int> run(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

std::vector<int> zeros(int n) { return std::vector<int>(size_t(n), kZero); }

AllocationFamily nseAllocation(const char* prefix, const char* segment)
{
    // CMCD, TMID, CPCD, CLIENT, CLIENTCODE, five NSE figures, eight ICCL and idle figures
    return {QString::fromLatin1(prefix), nullptr, QString::fromLatin1(segment), QStringLiteral("02"), 12, false, false, 7,
            join({{kNull, 0, kNull, 1, kNull}, run(2, 6), zeros(8)})};
}

// The intraday snapshots: the snapshot number ends the name.
AllocationFamily nseSnapshot(const char* prefix, const char* segment)
{
    // CPCD, CMCD, TMID, CLIENT, CLIENTCODE, five figures
    return {QString::fromLatin1(prefix), nullptr, QString::fromLatin1(segment), {}, 16, false, false, 8,
            join({{kNull, kNull, 1, 2, kNull}, run(3, 7)})};
}

AllocationFamily commoditySnapshot(const char* prefix, const char* memberKey, bool heading, int fieldsNeeded,
                                   std::vector<int> fieldMap)
{
    return {QString::fromLatin1(prefix), memberKey, QString::fromLatin1(memberKey ? "MCX" : "NCDEX"), {}, 15, true,
            heading, fieldsNeeded, std::move(fieldMap)};
}

// The end-of-day margin files: file 12 per trading member, file 13 per client.
AllocationFamily nseMargin(const char* prefix, const char* segment, bool clients)
{
    const QString p = QString::fromLatin1(prefix);
    const bool currency = p.startsWith(QLatin1String("X_"));
    // VARMGN_EXLOSSMGN, MIN_MGN, ADD_MGN, MTM_LOSS, EOD_TOT_MGN, EOD_TOT_MGN_COLL, PEAK_MGN_COLL, SPAN_MGN,
    // DELV_MGN, CRYSTAL_MGN, FILLER
    std::vector<int> figures = join({run(2, 8), zeros(4)});
    if (p.startsWith(QLatin1String("O_"))) figures = {4, kZero, kZero, kZero, kZero, 7, 8, 2, 5, 6, 3};
    if (currency) figures = {4, kZero, kZero, kZero, kZero, 7, kZero, 2, 5, 6, 3};
    const int flag = currency ? 8 : 9;
    // TMID, CLIENT, CLIENTCODE, the figures, CLIENTFLAG
    return {p, nullptr, QString::fromLatin1(segment), p.mid(4, 2), 12, false, false, (currency ? 8 : 9) + (clients ? 1 : 0),
            join({{clients ? kNull : 1, clients ? 1 : kNull, kNull}, figures, {clients ? flag : kNull}})};
}

AllocationFamily mcxMargin(const char* memberKey, bool clients)
{
    // TMID, CLIENT, CLIENTCODE, INIT_MGN, ADD_MGN, MTM, PEAK_PER, PEAK_MGN, INTRA_SHORT_ALLO, EOD_SHORT_ALLO
    return {QStringLiteral("MCX_MARGIN_"), memberKey, QStringLiteral("MCX"), QStringLiteral("01"), 12, true, false, 17,
            {1, clients ? 2 : kNull, kNull, 3, 4, 5, 11, 12, 15, 16}};
}

// The short-allocation reports: NSE file 04 per client, 05 per trading member.
AllocationFamily nseShortAllocation(const char* prefix, const char* segment)
{
    const QString p = QString::fromLatin1(prefix);
    const bool clients = p.endsWith(QLatin1String("04"));
    // CMCD, TMID, CPCD, CLIENT, CLIENTCODE, SNAPSHOT, six figures
    return {p, nullptr, QString::fromLatin1(segment), p.mid(4, 2), 12, false, false, 9,
            join({{kNull, clients ? kNull : 2, kNull, clients ? 2 : kNull, kNull, 1}, run(3, 8)})};
}

// The commodity short-allocation reports; the NCDEX codes may carry apostrophes.
AllocationFamily commodityShortAllocation(const char* prefix, const char* memberKey, const char* afterMember,
                                          int dateFromEnd, bool heading, int fieldsNeeded, std::vector<int> fieldMap)
{
    const bool mcx = QLatin1String(afterMember).startsWith(QLatin1String("_MCX"));
    AllocationFamily f{QString::fromLatin1(prefix), memberKey, QString::fromLatin1(mcx ? "MCX" : "NCDEX"),
                       QStringLiteral("01"), dateFromEnd, mcx, heading, fieldsNeeded, std::move(fieldMap)};
    f.afterMember = QString::fromLatin1(afterMember);
    if (!mcx) f.unquotedFields = {1, 2};
    return f;
}

// NCDEX margin reports: the clearing-member file carries CMCD and TMID, the trading-member file TMID and CLIENT.
std::vector<int> ncdexMargin(bool members)
{
    // CMCD, TMID, CLIENT, CLIENTCODE, EOD_SHORT_ALLO, EXCESS_COLL_NCL, _ICCL, _NCCL, _MCCIL, INIT_EXTREM_MGN ..
    // COLL_PSA, EXCESS_COLL_OTH, DELAY_PAR, TRADE_WRONG_CD, TOTAL_EOD_SHORTFALL, TOTAL_SHORTFALL_PSA
    return join({{members ? 1 : kNull, members ? 2 : 1, members ? kNull : 2, kNull, kZero, 20, 18, kZero, 19},
                 run(3, 17), run(21, 25)});
}

const std::vector<AllocationReader>& readers()
{
    static const std::vector<AllocationReader> list{
        {QStringLiteral("NSE"), QStringLiteral("CC02"), &kEodAllocationFile,
         {QStringLiteral("CM"), QStringLiteral("CD"), QStringLiteral("FO"), QStringLiteral("NCOM")},
         {nseAllocation("X_CC02", "CD"), nseAllocation("C_CC02", "CM"), nseAllocation("F_CC02", "FO"),
          nseAllocation("O_CC02", "NCOM")}},
        {QStringLiteral("ICCL"), QStringLiteral("ICCLALLO"), &kEodAllocationFile, {QStringLiteral("BFO")},
         {{QStringLiteral("ClientAllocation_"), kIcclClearingKey, QStringLiteral("BFO"), QStringLiteral("02"), 18, true, true,
           15, join({{2, 3, 6, 5, kNull}, zeros(5), run(7, 14)})}}},
        {QStringLiteral("COM"), QStringLiteral("EODALLO"), &kCoEodAllocationFile, {},
         {{QStringLiteral("MCX_WebAllocationDeallocation"), peak::kMcxMemberKey, QStringLiteral("MCX"), QStringLiteral("01"),
           12, true, false, 18, join({{0, 1, 2, kNull}, run(3, 17), zeros(20), {kNull}})},
          {QStringLiteral("VBXM_ClientNetEffectiveDeposits"), nullptr, QStringLiteral("NCDEX"), QStringLiteral("01"), 12,
           false, true, 24, join({{0, 1, 2, kNull}, zeros(15), run(3, 23)})}}},
        {QStringLiteral("NSE"), QStringLiteral("SA03"), &kIntradaySnapFile,
         {QStringLiteral("CM"), QStringLiteral("CD"), QStringLiteral("FO"), QStringLiteral("NCOM")},
         {nseSnapshot("X_SA03", "CD"), nseSnapshot("C_SA03", "CM"), nseSnapshot("F_SA03", "FO"),
          nseSnapshot("O_SA03", "NCOM")}},
        {QStringLiteral("ICCL"), QStringLiteral("ICCLINTRA"), &kIntradaySnapFile, {QStringLiteral("BFO")},
         {{QStringLiteral("BCX_INTRADAY_SHRTCOLL"), nullptr, QStringLiteral("BFO"), {}, 15, false, false, 11,
           {5, 2, 3, 4, kNull, 9, 6, 7, 8, 10}}}},
        // SNAPTIME, CMCD, TMID, CLIENT, CLIENTCODE, seven MCX figures, eleven NCDEX figures, NC_SNAPTIME,
        // NC_CLFLAG, three NCDEX figures
        {QStringLiteral("COM"), QStringLiteral("INTRA"), &kCoIntradaySnapFile, {},
         {commoditySnapshot("MCX_PeakMargin", peak::kMcxMemberKey, false, 11,
                            join({{1, 2, 3, kNull, kNull}, run(4, 10), zeros(11), {kNull, kNull}, zeros(3)})),
          commoditySnapshot("MCX_PeakMargin", kMcxSecondMemberKey, false, 12,
                            join({{1, 2, 3, 4, kNull}, run(5, 11), zeros(11), {kNull, kNull}, zeros(3)})),
          commoditySnapshot("NCCL_CM_MRGN_REP", nullptr, true, 16,
                            join({{kNull, kNull, 1, kNull, kNull, 4, kZero, 3}, zeros(4), {2}, run(5, 14), {15, kNull},
                                  zeros(3)})),
          commoditySnapshot("NCCL_MARGIN_REP", nullptr, true, 20,
                            join({{kNull, kNull, kNull, 1, kNull, 4, kZero, 3}, zeros(4), {2}, run(5, 13),
                                  {15, 16, 14}, run(17, 19)}))}},
        {QStringLiteral("NSE"), QStringLiteral("MG1213"), &kEodMarginSurplusFile, {},
         {nseMargin("X_MG12", "CD", false), nseMargin("C_MG12", "CM", false), nseMargin("F_MG12", "FO", false),
          nseMargin("O_MG12", "NCOM", false), nseMargin("X_MG13", "CD", true), nseMargin("C_MG13", "CM", true),
          nseMargin("F_MG13", "FO", true), nseMargin("O_MG13", "NCOM", true)}},
        {QStringLiteral("COM"), QStringLiteral("SURPLUS"), &kCoEodMarginSurplusFile, {},
         {mcxMargin(peak::kMcxMemberKey, false), mcxMargin(kMcxSecondMemberKey, true)}},
        {QStringLiteral("NSE"), QStringLiteral("SA0405"), &kReportingFile,
         {QStringLiteral("CM"), QStringLiteral("CD"), QStringLiteral("FO"), QStringLiteral("NCOM")},
         {nseShortAllocation("C_SA04", "CM"), nseShortAllocation("C_SA05", "CM"), nseShortAllocation("F_SA04", "FO"),
          nseShortAllocation("F_SA05", "FO"), nseShortAllocation("O_SA04", "NCOM"), nseShortAllocation("O_SA05", "NCOM"),
          nseShortAllocation("X_SA04", "CD"), nseShortAllocation("X_SA05", "CD")}},
        {QStringLiteral("ICCL"), QStringLiteral("ICCLSHORT"), &kReportingFile, {QStringLiteral("BFO")},
         {{QStringLiteral("SHORTALLOCATION_CM_"), kIcclClearingKey, QStringLiteral("BFO"), {}, 12, false, false, 9,
           {1, 2, 4, 3, kNull, 8, 6, kZero, kZero, kZero, 5, 7}, QStringLiteral("_"), {}, true}}},
        // CMCD, TMID, CLIENT, CLIENTCODE, then the figures; MCX gives the first five only.
        {QStringLiteral("COM"), QStringLiteral("EODSAR"), &kCoEodReportingFile, {},
         {commodityShortAllocation("", kMcxSecondMemberKey, "_MCX_EODSAR", 12, true, 9,
                                   join({{1, 2, 3, kNull}, run(4, 8), zeros(20)})),
          commodityShortAllocation("", kNcdexMemberKey, "_CM_MGN", 12, true, 26, ncdexMargin(true)),
          commodityShortAllocation("", kNcdexMemberKey, "_MGN", 12, true, 26, ncdexMargin(false))}},
        // CMCD, TMID, CLIENT, CLIENTCODE, INTRA_SHORT_ALLO, six excess and delay figures, PSA_SNAPTIME
        {QStringLiteral("COM"), QStringLiteral("PEAKSAR"), &kCoPeakReportingFile, {},
         {commodityShortAllocation("", kMcxSecondMemberKey, "_MCX_INTRASAR", 12, false, 5,
                                   join({{1, 2, 3, kNull, 4}, zeros(7)})),
          commodityShortAllocation("NCCL_COM_PSA_", kNcdexMemberKey, "", 18, true, 11,
                                   join({{kNull, 1, 2, kNull, 9}, run(3, 8), {10}}))}},
    };
    return list;
}

QString setting(Session& session, const char* key) { return peak::firmSetting(session, key); }

}  // namespace

QStringList allocationExchanges() { return {QStringLiteral("NSE"), QStringLiteral("COM"), QStringLiteral("ICCL")}; }

QStringList allocationReports(const QString& exchange)
{
    if (exchange == QLatin1String("NSE")) return initialAllocationReports();
    if (exchange == QLatin1String("COM"))
        return {QStringLiteral("EODALLO"), QStringLiteral("INTRA"), QStringLiteral("SURPLUS"), QStringLiteral("EODSAR"),
                QStringLiteral("PEAKSAR")};
    if (exchange == QLatin1String("ICCL"))
        return {QStringLiteral("ICCLALLO"), QStringLiteral("ICCLINTRA"), QStringLiteral("ICCLSHORT")};
    return {};
}

QStringList initialAllocationReports()
{
    return {QStringLiteral("CC02"), QStringLiteral("SA03"), QStringLiteral("SA0405"), QStringLiteral("MG1213")};
}

QString expectedFileNames(Session& session, const QString& exchange, const QString& report)
{
    if (!allocationReports(exchange).contains(report)) return {};
    const QString nse = setting(session, kNseClearingMemberKey);
    const QString mcx = setting(session, peak::kMcxMemberKey);
    const QString mcx2 = setting(session, kMcxSecondMemberKey);
    const QString ncdex = setting(session, kNcdexMemberKey);
    const QString iccl = setting(session, kIcclClearingKey);
    const std::map<QString, QString> names{
        {QStringLiteral("CC02"), QStringLiteral("C_CC02_%1_DDMMYYYY.csv|F_CC02_%1_DDMMYYYY.csv|O_CC02_%1_DDMMYYYY.csv|"
                                                "X_CC02_%1_DDMMYYYY.csv")
                                     .arg(nse)},
        {QStringLiteral("SA03"), QStringLiteral("C_SA03_P_*_i01.lis|F_SA03_P_*_i01.lis|O_SA03_P_*_i01.lis|X_SA03_P_*_i01.lis")},
        {QStringLiteral("SA0405"), QStringLiteral("C_SA04_*.lis|C_SA05_*.lis|F_SA04_*.lis|F_SA05_*.lis|O_SA04_*.lis|"
                                                  "O_SA05_*.lis|X_SA04_*.lis|X_SA05_*.lis")},
        {QStringLiteral("MG1213"), QStringLiteral("C_MG12_*.lis|C_MG13_*.lis|F_MG12_*.lis|F_MG13_*.lis|O_MG12_*.lis|"
                                                  "O_MG13_*.lis|X_MG12_*.lis|X_MG13_*.lis")},
        {QStringLiteral("EODALLO"),
         QStringLiteral("MCX_WebAllocationDeallocation%1_*.csv|VBXM_ClientNetEffectiveDeposits_*.csv ").arg(mcx)},
        {QStringLiteral("INTRA"), QStringLiteral("MCX_PeakMargin%1_*.csv|MCX_PeakMargin%2_*.csv|NCCL_CM_MRGN_REP_*.csv|"
                                                 "NCCL_MARGIN_REP_0*.csv")
                                      .arg(mcx, mcx2)},
        {QStringLiteral("SURPLUS"), QStringLiteral("MCX_MARGIN_%1_*.csv|MCX_MARGIN_%2_*.csv").arg(mcx, mcx2)},
        {QStringLiteral("EODSAR"), QStringLiteral("%1_MCX_EODSAR_*.csv|%2_CM_MGN_*.CSV|%2_MGN_*.CSV").arg(mcx2, ncdex)},
        {QStringLiteral("PEAKSAR"), QStringLiteral("%1_MCX_INTRASAR_*.csv|NCCL_COM_PSA_%2_*.CSV").arg(mcx2, ncdex)},
        {QStringLiteral("ICCLALLO"), QStringLiteral("ClientAllocation_%1_*.csv").arg(iccl)},
        {QStringLiteral("ICCLINTRA"), QStringLiteral("BCX_INTRADAY_SHRTCOLL_%1_*.CSV").arg(iccl)},
        {QStringLiteral("ICCLSHORT"), QStringLiteral("SHORTALLOCATION_CM_%1_*.csv").arg(iccl)},
    };
    const auto it = names.find(report);
    return it == names.end() ? QString() : it->second;
}

const AllocationReader* allocationReader(const QString& exchange, const QString& report)
{
    for (const AllocationReader& r : readers())
        if (r.exchange == exchange && r.report == report) return &r;
    return nullptr;
}

std::optional<AllocationFamily> allocationFamily(Session& session, const AllocationReader& reader, const QString& name)
{
    for (const AllocationFamily& f : reader.families) {
        QString begin = f.prefix;
        if (f.memberKey) {
            const QString code = setting(session, f.memberKey);
            if (code.isEmpty()) continue;
            begin += code + f.afterMember;
        }
        if (name.startsWith(begin)) return f;
    }
    return std::nullopt;
}

QString nameDate(const AllocationFamily& family, const QString& name)
{
    if (name.size() < family.dateFromEnd) return {};
    const QString d = name.right(family.dateFromEnd).left(8);
    return family.yyyymmdd ? d.mid(6, 2) + d.mid(4, 2) + d.left(4) : d;
}

}  // namespace tamvex::allocation
