// A capital gain statement as plain data: the cells of a report grid (text, bold, background,
// alignment), its merged ranges and column settings, written row by row from a current row.
// The screens copy a finished sheet into their ReportGrid.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "gains/SheetRange.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex::gains {

struct SheetCell {
    QString text;
    bool bold = false;
    QColor background;             // invalid: none
    Qt::Alignment alignment = {};  // none: the column's
};

struct StatementSheet {
    int cols = 0;
    int fixedRows = 0;
    std::vector<std::vector<SheetCell>> rows;  // every row has `cols` cells
    std::vector<SheetRange> merges;
    std::vector<int> widths;                   // per column; 0: the grid's default
    std::vector<int> autoFitCols;              // columns fitted to their contents at the end
    std::vector<Qt::Alignment> colAlignment;   // per column; none: the grid's default

    int rowCount() const { return int(rows.size()); }
    void setRows(int n);
    void setCols(int n);
    const SheetCell& cell(int row, int col) const { return rows[size_t(row)][size_t(col)]; }
    SheetCell& cell(int row, int col) { return rows[size_t(row)][size_t(col)]; }
    QString text(int row, int col) const { return cell(row, col).text; }
    bool isMerged(int row, int col) const;
};

// The colours of the statements.
namespace colour {
inline const QColor kCyan{0, 255, 255};
inline const QColor kPink{255, 153, 204};
inline const QColor kLightYellow{255, 255, 204};
inline const QColor kLavender{204, 204, 255};
inline const QColor kLightGreen{204, 255, 204};
inline const QColor kLightBlue{153, 204, 255};
inline const QColor kPeach{255, 204, 153};
}  // namespace colour

// The number a cell's text starts with: a point as the decimal mark, a leading minus kept,
// reading stops at the first character that cannot continue the number; empty text is 0.
Decimal8 readBack(const QString& text);
// A number in the format "0.00" (or `places` decimals): half away from zero on its decimal.
QString fixedText(double v, int places = 2);
QString fixedText(const Decimal8& v, int places = 2);
// A number as plain text: up to 15 significant digits, no trailing zeros, 0 as "0".
QString plainText(double v);

// Writes a sheet from a current row: every step down also adds one row at the end, so the
// row being written always exists.
class StatementWriter {
public:
    explicit StatementWriter(StatementSheet& sheet) : sheet_(sheet) {}

    StatementSheet& sheet() { return sheet_; }
    int row() const { return row_; }
    void setRow(int row) { row_ = row; }

    // Moves the current row down by n, adding n rows to the sheet.
    void step(int n = 1);
    // Adds one row at the end without moving.
    void addRow();

    void text(int col, const QString& text);
    void fixed(int col, double v, int places = 2) { text(col, fixedText(v, places)); }
    void fixed(int col, const Decimal8& v, int places = 2) { text(col, fixedText(v, places)); }
    void plain(int col, const Decimal8& v) { text(col, v.toText()); }
    QString cellText(int col) const { return sheet_.text(row_, col); }
    Decimal8 read(int col) const { return readBack(cellText(col)); }

    // Ranges of the current row.
    void bold(int col1, int col2);
    void background(int col1, int col2, const QColor& colour);
    void merge(int col1, int col2);
    void align(int col1, int col2, Qt::Alignment alignment);

private:
    StatementSheet& sheet_;
    int row_ = 0;
};

// Totals of columns, added from the texts just written.
class ColumnTotals {
public:
    explicit ColumnTotals(std::vector<int> cols) : cols_(std::move(cols)), sums_(cols_.size()) {}
    // Adds the texts of the writer's current row in the columns.
    void addRow(const StatementWriter& w);
    void add(int col, const Decimal8& v);
    Decimal8 total(int col) const;
    const std::vector<int>& cols() const { return cols_; }
    // Writes each total as plain text in its column of the current row.
    void write(StatementWriter& w) const;
    void clear();

private:
    std::vector<int> cols_;
    std::vector<Decimal8> sums_;
};

}  // namespace tamvex::gains
