// The peak import's own table and the firm settings of the peak imports.
//
//   PEAK_MAX  (WDATE, CODE, PEAK, FILENAME, SEGMENT, TMCODE, BACKOFF_CODE, FILENO, FILETYPE)
//             one row per line of the day's peak files; an older four-column table is
//             completed column by column. PEAK_MAX_NEW (core/schema) has the same layout.
//
// Settings (installation, empty unless set):
//   Firms/McxMemberId            the MCX member code of "MCX_PeakMargin<code>" files
//   Firms/McxComMemberId         the same in the commodity back office
//   Firms/ComOwnPartyCode        the commodity back office's own-account party code
//   Firms/ComOwnTmCode           the member code of own-account "*OWN*" rows
//   Firms/ComOwnMemberCode       the code of own-account rows whose code and member are it
//   Firms/PeakNseTmCode          member codes written on the back-office peak rows
//   Firms/PeakMcxTmCode
//   Firms/PeakNcdexTmCode
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::peak {

extern const OwnTable kPeakMax;

inline constexpr const char* kMcxMemberKey = "Firms/McxMemberId";
inline constexpr const char* kMcxComMemberKey = "Firms/McxComMemberId";
inline constexpr const char* kComOwnPartyKey = "Firms/ComOwnPartyCode";
inline constexpr const char* kComOwnTmKey = "Firms/ComOwnTmCode";
inline constexpr const char* kComOwnMemberKey = "Firms/ComOwnMemberCode";
inline constexpr const char* kPeakNseTmKey = "Firms/PeakNseTmCode";
inline constexpr const char* kPeakMcxTmKey = "Firms/PeakMcxTmCode";
inline constexpr const char* kPeakNcdexTmKey = "Firms/PeakNcdexTmCode";

// A firm setting, trimmed.
QString firmSetting(Session& session, const char* key);

}  // namespace tamvex::peak
