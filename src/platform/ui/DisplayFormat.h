// Display formats of grid columns and report columns.
//
// A format is a number pattern ("0", "0.00", "#,##0.00": digits after the point give the
// decimals, a comma in the whole part asks for grouping by thousands) or a date pattern
// in Qt's letters ("dd-MM-yyyy"). Numbers round half away from zero on their decimal
// value, so 2.675 shows as "2.68"; a value that rounds to zero shows without a sign.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

#include "platform/db/numbers/Rounding.h"

namespace tamvex {

enum class FormatKind { None, Number, Date };

FormatKind formatKind(const QString& format);

// A number in a number pattern.
QString formatNumber(double value, const QString& format);

// The text as a format shows it: a number pattern formats text that reads fully as a
// number; a date pattern formats text that reads as a date. Other text, and empty text,
// is shown as it is.
QString formatText(const QString& text, const QString& format);

// The number a cell's text holds in full ("1250", "-125.50", "1,250.00"); none otherwise.
std::optional<double> parseNumber(const QString& text);

// A date in one of the forms the grids write: dd-MM-yyyy, dd/MM/yyyy, yyyy-MM-dd
// (a time part after the date is ignored).
std::optional<QDate> parseDate(const QString& text);

// The date a database value holds: a date, a time stamp's day, or text of the form
// yyyy-MM-dd (how an SQLite data source returns a DATE column).
std::optional<QDate> dateOf(const QVariant& value);

// The number at the start of a text: leading blanks skipped, digit-grouping commas
// accepted, reading stops at the first character that cannot continue the number; a
// text without a leading number is 0.
double leadingNumber(QStringView text);
inline double leadingNumber(const QString& text) { return leadingNumber(QStringView(text)); }

// The amount texts of files and grid cells, the same wherever they are written. Amounts
// that hold whole paise are written from their paise, so the float noise of a sum never
// shows (79193705.07, not 79193705.06999999); anything near a rounding tie is rounded on its
// decimal value.
// Two decimals, no grouping, a leading minus when negative ("834340.00", "-20.50"): the
// form of an amount wherever a file's layout names no other.
QString amountText(double value);
// Rounded to `decimals`, without grouping, with a point and the decimals only when there is
// a fraction ("1500", "1500.5", "-250"); zero is "0". The form of layouts that ask for the
// plain decimal text of a number.
QString plainNumberText(double value, int decimals);

}  // namespace tamvex
