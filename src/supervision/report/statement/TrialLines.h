// The trial lines of the statement screen: calculated for the As On Date ("Calc Data"),
// stored per date in TRIAL_LIST ("Save Calc Data", SAVE_1) and read back ("Show Save Data").
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/rules/DayCoverage.h"
#include "supervision/report/statement/Statement.h"
#include "supervision/report/statement/SupervisionSettings.h"

namespace tamvex {

class Session;
struct BalanceOptions;
struct TrialOptions;

namespace supv {

// The menu entry of the statement screen, whose rights its runs ask for.
inline constexpr const char* kSupervisionReportMenu = "suprvrep";

// One line as the trial grid shows it (columns 1 to 5) and TRIAL_LIST stores it.
struct TrialRow {
    QString gr;    // DETAIL: the line's kind
    QString code;  // CODE: an account code, "#" on a summary line
    QString name;  // NAME
    double amt = 0;
    qint64 ord = 0;
    bool operator==(const TrialRow&) const = default;
};

// What the statement screen's boxes and check boxes hold when a calculation starts.
struct CalcRequest {
    QDate asOnDate;                // Text1
    QDate marginDate;              // Text3 (invalid when the box is empty)
    QDate currMarginDate;          // Text4
    QDate comMarginDate;           // Text7
    QString proClient;             // Text2
    QString marginType = QStringLiteral("MG13");      // Combo1
    QString marginFileType = QStringLiteral("MG13");  // Combo6
    bool kavro = false;             // Check1
    bool tvn = false;               // Check2
    bool newFormat20200601 = false; // Check3
    bool newFormat20220110 = false; // Check7
    bool stockRplgExchWise = false; // Check8
    bool mobile = false;            // Check4
    bool email = false;             // Check5
    bool pan = false;               // Check6
    bool includeTmCode = false;     // Check19
    bool beforeJune2020 = false;    // set when the As On Date box was last left
    SupervisionSettings settings;   // loaded when the screen opened

    // What the balance builders read of it.
    BalanceOptions balance() const;
    // What the trial balance reads of it.
    TrialOptions trialOptions() const;
};

// The firm Kavro's date lock of "Calc Data" and "Save Calc Data": true when the company
// is Like KAVR* and the date is locked for the logged-in user.
bool kavroDateLocked(Session& session, const QDate& date);

// With gProCalc "Y", the PRO balances of the As On Date: DRCR_COM_PRO in commodity mode,
// else DRCRCODE_PRO, DRCRCODE_MARGIN_PRO and DRCRCODE_REAL_PRO.
void rebuildProBalances(Session& session, const CalcRequest& request);

// The trial lines of the As On Date, in the order the trial query gives them.
std::vector<TrialRow> calcTrialLines(Session& session, const CalcRequest& request);

// "Calc Data" after the lock: the PRO balances, then the trial lines.
std::vector<TrialRow> calcData(Session& session, const CalcRequest& request);

// SAVE_1: replaces the date's TRIAL_LIST rows by the lines (the grid's rows from row 5 on;
// RWNM is the grid row, a line with an empty group is not stored), in one transaction
// after every value was checked against its column (a Refusal names the first that does
// not fit). Returns the rows deleted and inserted.
qint64 saveTrialLines(Session& session, const QDate& date, const std::vector<TrialRow>& lines);

// The date's stored lines by RWNM; an empty code comes back as "#".
std::vector<TrialRow> savedTrialLines(Session& session, const QDate& date);

// True when a line holds an amount other than 0 (to the paisa): a calculation found
// something to report.
bool anyAmount(const std::vector<TrialRow>& lines);

// What "Calc & Save Data" did for one day.
struct SavedDay {
    std::vector<TrialRow> lines;  // as calculated, in grid order
    StatementItems statement;     // the statement stored for the day
};

// The boxes the statement screen opens with: its loaded settings, the firm's Kavro and TVN
// boxes; the dates are left to the run.
CalcRequest openingRequest(const Session& session, const SupervisionSettings& settings);

// "Calc & Save Data" for one day, as the statement screen runs it for each day of its range:
// the user's Add right on the screen and the firm Kavro's date lock first (a Refusal), then
// the day's margin dates, its client balances and trial lines (calcData), the lines saved
// (saveTrialLines) and its statement stored (buildStatement). `boxes` gives the options; its
// dates are replaced by the day's.
SavedDay calcAndSaveDay(Session& session, const CalcRequest& boxes, const QDate& day);
// The same with the boxes the screen opens with.
SavedDay calcAndSaveDay(Session& session, const SupervisionSettings& settings, const QDate& day);

// The build that an upload file's check of its days offers (DayCoverage.h): "Calc & Save Data"
// of a missing day with the screen's opening boxes, its tables and settings prepared once, on
// the first day built. Empty (nothing offered) when the user may not add on the statement
// screen.
BuildDay calcAndSaveBuild(Session& session);

// The first grid row of the lines.
inline constexpr int kFirstLineRow = 5;

}  // namespace supv
}  // namespace tamvex
