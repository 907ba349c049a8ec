// The statement of funds page of one client: the statement table with its Grand Total,
// the pending obligations and uncleared cheques with theirs, and for two firms the FDR
// balance line; capital-market or commodity layout.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "weekly/statements/FundRows.h"

namespace tamvex::statements {

struct HeaderSources;
struct StatementClient;
struct StatementOptions;

struct FundPage {
    std::vector<FundLine> statement, pending;
    std::optional<double> fdrBalance;  // the FDR balance line, when due
};

// The page's text.
QString fundPageText(const HeaderSources& h, const StatementClient& client, const StatementOptions& o, const FundPage& page);

// "Fin_" + ddmmyyyy + "_" + code + ".html" ("_COM.html" in the commodity back office).
QString fundPageName(const StatementOptions& o, const QString& code, bool commodity);

}  // namespace tamvex::statements
