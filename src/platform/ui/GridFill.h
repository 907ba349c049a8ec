// Lays the rows of one query out in a report grid: column 0 left empty, one column per
// field in the query's order, a heading row of the field names, one row per result row.
//
// Each column is formatted by what its values are: dates "dd-MM-yyyy"; numbers "0.00",
// right-aligned, numeric; text left-aligned. A NULL leaves its cell empty; a date is
// written dd-MM-yyyy and a number in plain decimal form (no grouping).
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {

class ReportGrid;

// Reads `rs` to its end. Row 0 is the one fixed row; data rows start at row 1.
void FillGridFromRecordset(Result& rs, ReportGrid& grid);
// The same with the numbers shown in another number pattern ("0": whole numbers).
void FillGridFromRecordset(Result& rs, ReportGrid& grid, const QString& numberFormat);

// The same under three title rows: row 0 the company name, row 1 the title, row 2
// empty, each merged from column 1 to the last; row 3 the field names; all four
// fixed. Data rows start at row 4.
void FillGridFromRecordsetWithTitle(Result& rs, ReportGrid& grid, const QString& title,
                                    const QString& gCompanyName);

// The same under title lines: one fixed row per line, each merged from column 1 to the
// last, then the field names; all fixed. Data rows start after them.
void FillGridFromRecordsetUnderLines(Result& rs, ReportGrid& grid, const QStringList& lines);

// A query run on `db` and laid out as above.
void FillGridFromRecordset(Db& db, const QString& sql, const Binds& binds, ReportGrid& grid);

}  // namespace tamvex
