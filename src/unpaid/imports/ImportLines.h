// What the two imports of the "IMP" screen share: single-byte text read line by line, each
// non-empty line split at every comma (no quoting, no trimming), and the checks that refuse a
// line by its number before anything is written.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tamvex::unpaid {

inline constexpr const char* kFileMissing = "File Name is  Missing or Invalid!";

// Calls `take` with each non-empty line's fields and number, after the first `skip` lines.
// A missing file (kFileMissing), or one with a line that cannot be read as text, is refused (supv::Refusal)
// with a message that names the line.
void readCommaLines(const QString& path, int skip, const std::function<void(const QStringList&, qint64)>& take);

// Refusals naming the line: "Line 4: 3 fields, 5 expected" and the like.
[[noreturn]] void refuseLine(qint64 line, const QString& why);
// The field must fit its column of the layout ("CLIENTCD VARCHAR2(20), ..."); a line number
// of 0 is a box of the screen.
void checkWidth(const char* layout, const QString& column, const QString& value, qint64 line);
// A whole number of units ("150", "150.000"); negative ones only when `negative` is set.
qint64 wholeQuantity(const QString& text, qint64 line, bool negative);

}  // namespace tamvex::unpaid
