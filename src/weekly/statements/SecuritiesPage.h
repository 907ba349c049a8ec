// The statement of securities page of one client: the movements per ISIN with their
// opening, running and closing balances, and the pending obligations; in the commodity
// back office the same page with one empty row in each table.
#pragma once

#include <QStringList>
#include <vector>

namespace tamvex::statements {

struct HeaderSources;
struct StatementClient;
struct StatementOptions;

// A printed row: the 21 cell texts in column order.
using SecuritiesLine = QStringList;
struct SecuritiesPage {
    std::vector<SecuritiesLine> statement, pending;
};

QString securitiesPageText(const HeaderSources& h, const StatementClient& client, const StatementOptions& o,
                           const SecuritiesPage& page);

// "ROS_" + ddmmyyyy + "_" + code + ".html" ("_COM.html" in the commodity back office).
QString securitiesPageName(const StatementOptions& o, const QString& code, bool commodity);

}  // namespace tamvex::statements
