// Values written into HTML pages that are Windows-1252 text (the statement pages and their
// list files): an HTML value has its markup characters as entities and a character that
// Windows-1252 cannot hold as a numeric reference, so that no client's data breaks a page.
#pragma once

#include <QString>

namespace tamvex {

// &, <, >, " and ' as entities; a character outside Windows-1252 as "&#N;".
void appendHtml(QString& out, const QString& text);
QString html(const QString& text);

// A character outside Windows-1252 becomes "?" (for plain text files).
QString ansiText(const QString& text);

}  // namespace tamvex
