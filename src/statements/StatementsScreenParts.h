// What the statement screens read alike from their boxes.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Session;

namespace statements {

// The date typed in a box, ddmmyy and ddmmyyyy taken as dd-mm-yyyy (NormalizeDateText);
// invalid when the box is empty or holds no date.
QDate typedDate(Session& session, const QString& text);

}  // namespace statements
}  // namespace tamvex
