// What the turnover brokerage screen hands its report builders, and the row set a builder
// gives back: headings, the kind of each column and the rows, in the statement's order.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tamvex::turnover {

struct TurnoverReportInputs {
    QDate from, to;                     // trade dates, both included
    QString reportType = QStringLiteral("Branch Wise");
    QString turnoverOn = QStringLiteral("S+P");  // "S+P" or "P"
    QString segment = QStringLiteral("All");     // "All", "Cash+FO", "Currency", "Cash", "FO"
    bool allExchange = false;           // one exchange label "All"
    bool summaryTable = false;          // cash and F&O trades from the summarised tables
    bool withoutTm = false;             // clients of TM branches left out
    QString ignoreSettTypes;            // comma-separated settlement types to leave out
    QString client, branch, rm;         // one code each; blank: any
    QString currLink, currOwner;        // the currency database (the link table's "NCUR" row)
};

enum class CellKind { Text, Number, Date };

struct TurnoverRows {
    QStringList headings;
    std::vector<CellKind> kinds;
    std::vector<std::vector<QVariant>> rows;  // NULL as an invalid QVariant, dates as QDate
    int labelColumns = 0;                     // leading columns that are not amounts
    bool empty() const { return rows.empty(); }
};

}  // namespace tamvex::turnover
