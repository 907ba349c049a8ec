// Lists of codes typed into a box ("A01,A02"): cut at every comma, each entry one code
// exactly as typed (a blank after a comma stays part of the next code), and bound one
// value per code.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex::weekly {

// The entries of the text; empty text gives no entry.
QStringList boxCodes(const QString& text);

// ":<prefix>0, :<prefix>1, ..." for an IN (...) list, each code added to binds. The
// prefix is a plain name ("LST"); codes must not be empty.
QString bindCodes(const QStringList& codes, const QString& prefix, Binds& binds);

}  // namespace tamvex::weekly
