// Permissions of the files the program writes. A new file gets read and write for
// everyone less the process's umask, as a plain open() gives it; a file written over an
// existing one keeps that file's permissions (as QSaveFile, behind TextFile, does).
// Writers that build a file under a temporary name put it in place with placeFile.
#pragma once

#include <QFileDevice>
#include <QString>

namespace tamvex {

// 0666 less the umask.
QFileDevice::Permissions newFilePermissions();

// Gives the finished temporary file the permissions `target` should have (its own when it
// exists, else newFilePermissions) and renames it over `target`. False, with the reason
// in `error`, when either step fails; the temporary file is then left for the caller.
bool placeFile(const QString& temp, const QString& target, QString* error = nullptr);
// The same with the mode a new target gets read once (newFileMode) for many files.
unsigned newFileMode();  // 0666 less the umask
bool placeFile(const QString& temp, const QString& target, unsigned newMode, QString* error);

}  // namespace tamvex
