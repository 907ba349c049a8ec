// What the pay-in allocation, posting and deletion share: the firm rules picked by the
// company name and the fields a refusal sends the focus to.
#pragma once

#include <QString>

namespace tamvex {

class Session;

namespace payin_post {

// The box a refusal puts the focus on.
enum class PayinField { None, SettNo, ExecDate, BenCode, RefNo };

// Firms whose Auto Allocate and demat ledger update need a Ben Code.
bool firmNeedsBenCode(const Session& session);
// "Ben Code is required." (default title) when the firm needs one and `benCode` is blank.
bool refuseMissingBenCode(Session& session, const QString& benCode);

}  // namespace payin_post
}  // namespace tamvex
