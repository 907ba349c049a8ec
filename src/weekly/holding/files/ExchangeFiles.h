// The exchanges' holding statement files of a date: NSE, BSE and MSEI, the same rows in
// each exchange's header, client code and account forms.
#pragma once

#include "weekly/holding/files/HoldingFiles.h"

namespace tamvex::holding {

std::unique_ptr<HoldingWriter> makeExchangeFiles(Session& session, const HoldingContext& context);

}  // namespace tamvex::holding
