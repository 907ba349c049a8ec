// The staging collectors that Calc runs.
#include "daily_collateral/collectors/CollateralCollectors.h"

namespace tamvex::daily {

std::unique_ptr<StagingCollectors> makeStagingCollectors() { return std::make_unique<CollateralCollectors>(); }

}  // namespace tamvex::daily
