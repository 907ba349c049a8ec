// The register's rows laid out for the grid: group headings, the movement rows with the
// group's running balance, and a totals row closing each group. Client-Scrip groups by
// client then scrip; Scrip-Client by scrip then client, over the rows in the register's own
// order (client, scrip), so each change of scrip within a client opens a group.
#pragma once

#include <QStringList>
#include <vector>

namespace tamvex {

class ReportGrid;

namespace registers {

struct SecurityRegisterRow;

enum class RegisterGrouping { ClientScrip, ScripClient };  // Option4, Option3

enum class RegisterLineKind {
    Outer,       // H1: "<label>:  <key>", centred across columns 1-8
    Inner,       // H2: "<label> :  <key>"
    InnerAgain,  // H3: "<label>:  <key>", after a change of the inner key alone
    Movement,
    Totals,      // "** <inner label> Totals", received, delivered, balance
    Empty,
};

struct RegisterLine {
    RegisterLineKind kind;
    QStringList cells;  // columns 1 to 7
};

std::vector<RegisterLine> registerLines(const std::vector<SecurityRegisterRow>& rows, RegisterGrouping grouping);

// Writes the lines under the heading (GridHeader) from row 10, followed by one empty row,
// with the headings merged, the headings and totals bold, and columns 2 to 8 fitted and
// right-aligned; drawn once (by the caller's refresh when it keeps the grid from redrawing).
void fillRegisterGrid(ReportGrid& grid, const std::vector<RegisterLine>& lines);

}  // namespace registers
}  // namespace tamvex
