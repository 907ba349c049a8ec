// The clearing corporations' allocation and reporting files of a date, one table per kind.
// Every table begins with WDATE, EXCH, SEGMENT, FILETYPE, FILENAME, FILENO and is indexed by
// (WDATE, SEGMENT); only the allocation screen reads them.
//
// Settings (installation, empty unless set), the member codes the file names carry:
//   Firms/NseClearingMemberCode   shown in the NSE names only
//   Firms/McxMemberId             MCX files
//   Firms/McxSecondMemberId       MCX client-level files and short-allocation reports
//   Firms/IcclClearingCode        ICCL files
//   Firms/NcdexClearingMemberCode NCDEX short-allocation reports
#pragma once

#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex::allocation {

extern const OwnTable kEodAllocationFile;
extern const OwnTable kCoEodAllocationFile;
extern const OwnTable kIntradaySnapFile;
extern const OwnTable kCoIntradaySnapFile;
extern const OwnTable kEodMarginSurplusFile;
extern const OwnTable kCoEodMarginSurplusFile;
extern const OwnTable kReportingFile;
extern const OwnTable kCoEodReportingFile;
extern const OwnTable kCoPeakReportingFile;

inline constexpr const char* kNseClearingMemberKey = "Firms/NseClearingMemberCode";
inline constexpr const char* kIcclClearingKey = "Firms/IcclClearingCode";
inline constexpr const char* kMcxSecondMemberKey = "Firms/McxSecondMemberId";

// The tables of the record counts, in the order the screen lists them.
const std::vector<const OwnTable*>& allocationTables();

}  // namespace tamvex::allocation
