// File names built from data (client codes, names, dates).
//
// safeFileName keeps the name a single harmless file name on Linux and Windows:
// path separators, the Windows-reserved characters <>:"/\|?* and control characters
// become "_"; every ".." becomes "_"; leading spaces and trailing dots and spaces go;
// a reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with or without an
// extension) gets a leading "_"; the name is cut to 200 characters keeping a short
// extension; an empty result is "_".
#pragma once

#include <QString>

namespace tamvex {

QString safeFileName(const QString& name);

// folder joined with safeFileName(name).
QString safeFilePath(const QString& folder, const QString& name);

}  // namespace tamvex
