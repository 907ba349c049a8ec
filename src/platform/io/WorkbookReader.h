// Reads the cells of a workbook: an .xlsx file, or a comma-separated text file opened as
// a workbook of one sheet (named after the file), as a spreadsheet opens it.
//
// Values: text (shared or inline strings, and formula texts) as QString, numbers as
// double, booleans as bool; a formula cell gives its last computed value; a date is the
// day number it is stored as (dateFromExcelSerial in Workbook.h turns it into a QDate).
// A number cell whose value does not read as a double ("1e309", text) gives its text as
// it stands, so that a field that reads the cell as a number refuses it by its cell.
// Cells of a comma-separated file are texts as they stand in the file, read line by line
// through LineReader (a quoted field may run over several lines).
//
// A damaged file is refused with WorkbookError naming the part (or the line of a
// comma-separated file): XML that ends early or whose tags do not match, a cell that
// refers to a shared string that is not there, a row or column past the sheet's limits,
// a quoted field that is never closed, a line holding a NUL byte or bytes that are not
// text.
//
//   WorkbookReader book(path);
//   SheetCells cells = book.sheet(0);            // the first sheet
//   for (int r = 2; r <= cells.lastRow(1); ++r)  // the last row with a value in column A
//       use(cells.text(r, 1), cells.value(r, 7));
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/io/Workbook.h"

namespace tamvex {

class SheetCells {
public:
    SheetCells() = default;

    QString name() const { return name_; }
    QVariant value(int row, int column) const;  // null when empty
    QString text(int row, int column) const;    // "" when empty; numbers without trailing zeros
    bool isEmpty(int row, int column) const;

    int lastRow(int column = 1) const;  // last row with a value in the column; 0 when none
    int rowCount() const { return int(rows_.size()); }  // last row that holds a cell
    int columnCount() const { return columns_; }         // last column that holds a cell

    // The text form of a value, as text() gives it.
    static QString textOf(const QVariant& value);

private:
    friend class WorkbookReader;
    struct Cell {
        int column;
        QVariant value;
    };
    const Cell* find(int row, int column) const;
    void put(int row, int column, QVariant value);  // an empty value is left out
    void finish();  // orders each row's cells; of a cell given twice the last counts

    QString name_;
    std::vector<std::vector<Cell>> rows_;  // rows_[r - 1]: the row's cells by column
    int columns_ = 0;
};

class WorkbookReader {
public:
    // Opens the file; throws WorkbookError when it cannot be read or is no workbook.
    explicit WorkbookReader(const QString& path);
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader&) = delete;
    WorkbookReader& operator=(const WorkbookReader&) = delete;

    QStringList sheetNames() const;
    SheetCells sheet(int index = 0) const;         // 0 is the first sheet
    SheetCells sheet(const QString& name) const;   // name compared without regard to case

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tamvex
