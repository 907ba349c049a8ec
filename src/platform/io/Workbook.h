// What the workbook classes share: their error, cell names and Excel's date numbers.
//
// Rows and columns count from 1, as on a sheet: row 1 column 1 is A1.
#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

namespace tamvex {

class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

QString columnName(int column);          // 1 -> "A", 27 -> "AA"
int columnNumber(const QString& letters);  // "AA" -> 27; 0 when not letters A..XFD
QString cellName(int row, int column);   // (1, 1) -> "A1"

// A rectangle of cells; a single cell has top == bottom and left == right.
struct CellRange {
    int top = 0, left = 0, bottom = 0, right = 0;
    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool overlaps(const CellRange& o) const
    {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
    QString name() const;  // "A1:I1", or "B3" for one cell
};

// Parses "B3" or "A1:N100000" (a "$" before a part is allowed); throws WorkbookError
// when the text is not a cell or range of a sheet.
CellRange parseRange(const QString& text);

// Excel's serial day numbers (the 1900 date system, with its day 60 = 29-02-1900).
double excelSerial(const QDate& date);
QDate dateFromExcelSerial(double serial);  // the day part; invalid when out of range

}  // namespace tamvex
