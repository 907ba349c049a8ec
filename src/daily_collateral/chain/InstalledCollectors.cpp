// The staging collectors that Calc runs.
#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

std::unique_ptr<StagingCollectors> makeStagingCollectors() { return std::make_unique<StagingCollectors>(); }

}  // namespace tamvex::daily
