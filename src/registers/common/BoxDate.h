// The date a box's "dd-mm-yyyy" text names; invalid (bound as NULL, matching no row) when it
// names none.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::registers {

inline QDate boxDate(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy")); }

}  // namespace tamvex::registers
