// The parts of the turnover brokerage screen that are no widget: its lists, the separate
// databases it loads when it opens (INIT_DB), the title rows, the choice of report and the
// reading of a report's statement into rows.
#pragma once

#include <QStringList>

#include "platform/db/Db.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::turnover {

// "Report Type" items, in list order.
const QStringList& turnoverReportTypes();
// "Segment Type" items: five with "COMBINE" ticked, three without.
QStringList turnoverSegments(bool combine);
// The leading label columns of a report type in the grid (1, 2, 3 or 5).
int turnoverLabelColumns(const QString& reportType);

// The separate databases of the exchanges NSE, BSE, FO, NCUR, COM, NCOM and BCOM: the rows of
// SYSTEM.DBMAST with SEP_DB "Y"; DBNAME the link, DBUSER the owner ("SYSADM" when empty).
// A later row of an exchange replaces an earlier one. A name that is no plain identifier is
// refused, naming it.
std::map<QString, SeparateDatabase> loadTurnoverDatabases(Session& session);

// A table of the currency database: "LINK.TABLE" over the "NCUR" link. Without that link a
// kit::Refusal names the missing row of SYSTEM.DBMAST.
QString currencyTable(Session& session, const TurnoverOptions& o, const QString& table);

// Company name, "Combined Turnover Brokerage Report", "From <from> To  <to>".
QStringList turnoverTitles(const TurnoverOptions& o);

// The builder that View runs for the options (null while that report is not built).
TurnoverReportBuilder turnoverReportBuilder(const TurnoverOptions& o);

// Runs a report's statement: one line per row, cells as the kinds say.
TurnoverRowSet readTurnoverRows(Session& session, const QString& sql, const Binds& binds, QStringList headings,
                                std::vector<TurnoverColumn> kinds);

}  // namespace tamvex::turnover
