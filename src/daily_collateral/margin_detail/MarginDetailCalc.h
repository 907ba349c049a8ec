// The run behind the margin detail's "Calc".
#pragma once

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct MarginDetailOptions;

// Runs the margin detail allocation of the options' date.
void calcMarginDetail(Session& session, const MarginDetailOptions& options);

}  // namespace tamvex::daily
