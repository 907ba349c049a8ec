// Which days of a period an upload file built from per-date results covers, and which of
// them lack their source rows (the per-date balance tables, the saved trial lines, the
// report tables of the daily chain). An export or a Show checks its period first: a day
// without its rows would leave the file or the grid silently short.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace tamvex {

class Session;

// The kinds of file; each screen names its own.
enum class DayFile {
    WeeklyLedger,       // the weekly client ledger balance files (PAN "_CE_")
    WeeklyBank,         // the bank balance files (PAN "_BA_")
    FundsSecurities,    // the weekly funds-and-securities balance files of the as-on date
    RealBalances,       // the up/down file: the client balances by real date of its clearing date
    IsinDetails,        // the ISIN-wise files: the securities rows the balance's Show stored
    DailyCollateral,    // "_Collat_Details_" and the other files of the daily collateral report
    DailyAssembled,     // the same report of a clearing member or of the commodity back office: its assembled rows
    DailyAllocated,     // the clearing member's report after the segment allocation ("New")
    MarginReporting,    // the client margin reporting files of the margin detail
    FundingDisclosure,  // the funding disclosure file: the pay-in days of the month
    FundingDetail,      // the funding disclosure detail file: the rows of the peak day
};

// Which days of a period a layout covers.
enum class LayoutDays {
    Trading,  // neither Saturday, Sunday nor in HOLIDAY (the working-day rule of the date routines)
    Every,    // every calendar day (a file of one as-on date covers that date whatever it is)
};

// A table whose rows of a day must be there; `owner` empty: the login owner.
struct DaySource {
    QString table;
    QString dateColumn;
    QString owner;
};

struct DayCoverageRule {
    std::vector<DaySource> sources;  // a day is there when every source has a row of it
    LayoutDays days = LayoutDays::Trading;
    QString what;  // "saved supervision data"
    QString run;   // the run that fills a day: "Calc & Save Data"
};

const DayCoverageRule& dayCoverageRule(DayFile file);

// The days of from..to (both included) that the layout covers, in order.
std::vector<QDate> layoutDays(Session& session, DayFile file, const QDate& from, const QDate& to);

// The covered days of from..to without their rows, in order: one query for the period.
std::vector<QDate> missingDays(Session& session, DayFile file, const QDate& from, const QDate& to);
// The same for days a caller worked out itself (the pay-in days of a month); taken as given.
std::vector<QDate> missingDays(Session& session, DayFile file, const std::vector<QDate>& days);

// "No saved supervision data for 25-12-2026, 26-12-2026: run Calc & Save Data for them
// first"; empty when nothing is missing.
QString missingDaysText(DayFile file, const std::vector<QDate>& missing);

// Builds one missing day through the file's run.
using BuildDay = std::function<void(const QDate& day)>;

// Refuses (kit::Refusal with missingDaysText) when days of the period lack their rows.
// With `build`, it first asks whether to build them now; on Yes it runs `build` for each
// missing day under a progress that a closed screen stops (RunStopped), then checks again and
// refuses naming the days still missing. Returns the days it built.
int requireDays(Session& session, DayFile file, const QDate& from, const QDate& to, const BuildDay& build = {});
int requireDays(Session& session, DayFile file, const std::vector<QDate>& days, const BuildDay& build = {});

}  // namespace tamvex
