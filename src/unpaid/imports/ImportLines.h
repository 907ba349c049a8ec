// What the two imports of the "IMP" screen share: single-byte text read line by line, each
// non-empty line cut at every comma (a field in double quotes may hold a comma), its fields
// read by the field layer, and the checks that refuse a line by its file and number before
// anything is written.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/import/ImportFields.h"

namespace tamvex::unpaid {

inline constexpr const char* kFileMissing = "File Name is  Missing or Invalid!";

// Calls `take` with each non-empty line's fields after the first `skip` lines; returns the
// lines taken. A missing file (kFileMissing), or one with a line that cannot be read as
// text, is refused (kit::Refusal) naming the file and the line; a file without a line to
// take is refused with kit::noDataLinesText.
qint64 readCommaLines(const QString& path, int skip, const std::function<void(const kit::FieldLine&)>& take);

// The field must fit its column of the layout ("CLIENTCD VARCHAR2(20), ..."): a box of the
// screen, refused naming the column.
void checkWidth(const char* layout, const QString& column, const QString& value);

// Field n as a whole number of units ("150", "150.000") that fits `digits`; negative ones
// only when `negative` is set. The layout may carry fields after it, so "1,234" (field n
// "1", the next "234") is refused as a number written with a thousands comma.
qint64 wholeQuantity(const kit::FieldLine& line, int n, const QString& caption, int digits, bool negative);

}  // namespace tamvex::unpaid
