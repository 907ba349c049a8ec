#include "weekly/clearing_member/ClearingMember.h"

namespace tamvex::clearing {

std::optional<LedgerFile> showClearingMemberFile(Session& session, finbank::Build build, const FinBankRequest& request,
                                                 const FinBankParameters& parameters)
{
    switch (build) {
    case finbank::Build::ClearingStock: return showSecurities(session, request, parameters, false);
    case finbank::Build::ClearingStockValue: return showSecurities(session, request, parameters, true);
    case finbank::Build::ClearingCommodity: return showCommodityCollateral(session, request, parameters);
    default: return showCashCollateral(session, request, parameters);
    }
}

}  // namespace tamvex::clearing
