// The daily margin statements as HTML files: one per client with a margin on the day, in the
// day's folder under the program folder (<ddmmyyyy>/MGN_<code>_<ddmmyyyy>.html, Windows-1252,
// CRLF). A statement sets each segment's collateral (EN_DAILY_REPORT_FINAL) against its
// requirement (MARGIN_DEPOSIT) and lists the margin pledge, CUSA and commodity pledge rows of
// the daily collateral staging tables. Nothing in the database is changed.
//
// The screen's "Export(HTML)" runs, inside supv::guarded (errors go to ShowErrorMessage):
//   dmargin::exportHtmlStatements(session, Text1->text());
// (with a ScreenRun `run` of the screen, `[&] { run.step(); }` as `step` keeps it responsive).
#pragma once

#include <QString>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

inline constexpr int kHtmlClientsPerRound = 2000;

struct HtmlStatementRun {
    int clients = 0;  // clients listed (a non-zero TOTALMGN on the day)
    int files = 0;    // statements written
    QString folder;   // the day's folder (empty when nothing was written)
};

// Writes every statement of the day in "Date"'s text (dd-mm-yyyy), then shows "Successfully
// Generated" ("Message") with the count and folder, or, when no client has a margin, that no
// statement was written. The files of a round are synced
// and put in place together while the next round is written. Throws on a database or file error: the statements finished
// before it are put in place, no partial file is left.
// `step` runs after each statement (a stop it throws ends the run like an error).
HtmlStatementRun exportHtmlStatements(Session& session, const QString& dateText, const std::function<void()>& step = {});

// The statements alone, without the message; the clients' rows are read `clientsPerRound`
// clients at a time.
HtmlStatementRun writeHtmlStatements(Session& session, const QString& dateText, int clientsPerRound = kHtmlClientsPerRound,
                                     const std::function<void()>& step = {});

// One client's statement (whatever its TOTALMGN); false when the client has no segment row
// on the day (no file is written).
bool generate(Session& session, const QString& dateText, const QString& clientCode);

}  // namespace tamvex::dmargin
