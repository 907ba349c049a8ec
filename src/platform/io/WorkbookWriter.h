// Writes a new workbook (.xlsx) row by row, as grid exports need it.
//
// Rows are written in order and leave memory as they are written, so a grid of any
// size goes out in constant memory. Values: QString, numbers, QDate (shown in the short
// date format), bool; a null QVariant or an empty text leaves the cell empty. A number is
// stored as the shortest text that reads back as the same double (1250.75, never
// 1250.7500000001); a column may be given a number format that the cells show it in. The
// file is written under a temporary name and put in place at close() (NewFiles.h); a
// writer destroyed without close() leaves no file.
//
//   WorkbookWriter w(path);
//   w.addSheet("Sheet1");
//   w.setColumnWidth(1, 12);
//   w.setColumnFormat(2, "0.00");
//   w.writeRow({"Code", "Amount"}, true);   // a bold heading row
//   w.writeRow({"A001", 12.5});             // shown as 12.50
//   w.close();
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/io/Workbook.h"

namespace tamvex {

class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& path);  // throws WorkbookError
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts a sheet; rows go to the sheet added last. A name Excel refuses (empty, longer
    // than 31 characters, holding []:*?/\, beginning or ending with an apostrophe, or used
    // twice) throws WorkbookError.
    void addSheet(const QString& name);
    void setColumnWidth(int column, double width);  // width in characters, column from 1
    // The number format ("0.00", "#,##0.00", "0") that numbers of the column are shown
    // in, in the current sheet; empty for the general form.
    void setColumnFormat(int column, const QString& numberFormat);
    void writeRow(const QVariantList& values, bool bold = false);
    int rowsWritten() const;  // rows of the current sheet

    void close();  // writes the file; throws WorkbookError

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tamvex
