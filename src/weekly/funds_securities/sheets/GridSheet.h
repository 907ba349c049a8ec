// The content of a result grid as plain data: the services lay out and fill it, the screens
// show it and the exports write it, so what a file holds is what "Show" produced.
//
// Rows and columns count from 0; column 0 is the grid's fixed column and stays empty; the
// first `fixedRows` rows are heading rows. Every row holds `cols` cells.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tamvex::fundsec {

struct GridSheet {
    int cols = 1;
    int fixedRows = 0;
    int headingRow = 0;  // the row of the column headings
    std::vector<QStringList> rows;
    std::vector<std::pair<int, QString>> formats;  // (column, display format "0.00" or "0")
    struct Span {
        int row, firstCol, lastCol;
    };
    std::vector<Span> centred;  // headings centred over several columns

    int rowCount() const { return int(rows.size()); }
    QString text(int row, int col) const;
    void set(int row, int col, const QString& text);  // grows the rows when needed
    void setCols(int n);                              // drops or adds cells at the right
    void setRows(int n);                              // drops rows at the end or adds empty ones
    void clearRow(int row, int firstCol, int lastCol);
    // Appends a row: fields go to columns 1 onwards; fields beyond the last column are dropped.
    void addRow(QStringList fields);
    // The data rows (after the fixed rows).
    int dataRows() const { return rowCount() - fixedRows; }
};

}  // namespace tamvex::fundsec
