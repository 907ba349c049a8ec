// What the turnover brokerage screen asks of a report: the boxes read into one struct,
// the separate databases' links it loaded when it opened, and the rows a report gives back.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::turnover {

// The link and owner of one exchange's separate database (SYSTEM.DBMAST).
struct SeparateDatabase {
    QString link;
    QString owner;
    bool operator==(const SeparateDatabase&) const = default;
};

struct TurnoverOptions {
    QDate from, to;                 // trade dates, both included
    QString fromText, toText;       // the boxes' texts, for the title row
    QString reportType = QStringLiteral("Branch Wise");  // an item of turnoverReportTypes()
    QString turnoverOn = QStringLiteral("S+P");          // "P" or "S+P"
    QString segment = QStringLiteral("All");             // an item of turnoverSegments()
    bool allExchange = false;       // one label "All" for every exchange
    bool combine = true;            // the report with statutory charges
    bool horizontal = false;        // "Horizontal" chosen (when not combined)
    bool summaryTable = false;      // cash and F&O trades from the summary tables
    bool withoutTm = false;         // clients of TM branches left out
    QString ignoreSettTypes;        // comma-separated settlement types left out
    QString client, branch, rmCode;
    // Exchange code ("NCUR", "FO", ...) -> its separate database, as the screen loaded them.
    std::map<QString, SeparateDatabase> databases;
    QString companyName;            // gCompanyName: the title, and the firm rules

    bool operator==(const TurnoverOptions&) const = default;
};

// How a result column is shown: text left, numbers right as "0.00", dates "dd-MM-yyyy".
enum class TurnoverColumn { Text, Number, Date };

// The rows of one report, ready for the grid: headings and kinds per column (grid column 1
// on), one tab-joined line per row (numbers as plain decimals, dates dd-mm-yyyy, NULL empty).
struct TurnoverRowSet {
    QStringList headings;
    std::vector<TurnoverColumn> kinds;
    std::vector<QString> lines;
    bool netRow = false;  // the grid ends with the " Net : " totals row

    bool empty() const { return lines.empty(); }
    QString cell(size_t row, int col) const;  // col counted from 0 (grid column 1)
};

// A report builder: options in, rows out. Throws kit::Refusal for what the user can mend.
using TurnoverReportBuilder = TurnoverRowSet (*)(Session&, const TurnoverOptions&);

}  // namespace tamvex::turnover
