// The register of securities' heading in its grid: firm, address, title and period, the
// compliance officer and the firm's registration numbers, and the column heads in row 9;
// the register's rows start at row 10.
#pragma once

#include <QString>

namespace tamvex {

class ReportGrid;
class Session;

namespace registers {

constexpr int kRegisterHeaderRows = 10;  // rows 0-9, fixed
constexpr int kRegisterCols = 9;         // column 0 a margin, the register in 1-7, 8 empty

// Empties the grid and lays the heading for the period as typed (the boxes' texts, unchecked).
void GridHeader(ReportGrid& grid, const Session& session, const QString& fromText, const QString& toText);

}  // namespace registers
}  // namespace tamvex
