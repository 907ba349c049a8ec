// Turnover over one lakh: the clients whose capital-market sale or purchase turnover in a
// date range reaches 1,00,000, per trade date or over the range ("Consolidated"), with
// address, PAN and father's name; the list as rows for the grid and as the report, and its
// text file "report.txt" (15 characters an inch).
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Report;
class Session;

namespace registers {

inline constexpr double kOneLakh = 100000.0;

struct TurnoverOptions {
    QDate from, to;             // inclusive; an invalid date lists nothing
    bool allExchanges = false;  // "All": no exchange test
    QString stationCode;        // otherwise: the delivery settlement's first letter
    QString branch;             // empty: every branch
    bool excludeBranch = false;  // with a branch: every branch but it ("HO" for no branch)
    bool consolidated = false;  // one row per client over the range
};

struct TurnoverRow {
    QDate tradeDate;  // invalid when consolidated
    QString code, name, address, pincode, pan, billNo, fatherName;
    double sale = 0, purchase = 0, netDiff = 0;
};

// By client code (then trade date). The firm's own account codes of the stations "N" and
// "B" never appear; trades at a market rate of 0 count nowhere.
std::vector<TurnoverRow> turnoverRows(Session& session, const TurnoverOptions& o);

// The rows as the "Turnover Report(Above 1 Lac)" report.
Report turnoverReport(Session& session, const TurnoverOptions& o, const std::vector<TurnoverRow>& rows);

// Writes the report to "report.txt" in the program folder; the path, or empty text when the
// list is empty (the user is told, nothing is written).
QString exportTurnover(Session& session, const TurnoverOptions& o);

}  // namespace registers
}  // namespace tamvex
