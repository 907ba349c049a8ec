// Values written into the statement pages and their list file, which are Windows-1252
// text: an HTML value has its markup characters as entities and a character that
// Windows-1252 cannot hold as a numeric reference, so that no client's data breaks a page.
#pragma once

#include <QString>

namespace tamvex::statements {

// &, <, >, " and ' as entities; a character outside Windows-1252 as "&#N;".
void appendHtml(QString& out, const QString& text);
QString html(const QString& text);

// A character outside Windows-1252 becomes "?" (for plain text files).
QString ansiText(const QString& text);

}  // namespace tamvex::statements
