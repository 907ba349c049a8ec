// Permissions of the files the program writes. What it writes is the firm's and its clients'
// (statements, registers, upload files): a new file is the user's alone (0600) and a new
// folder too (0700), whatever the umask; a file written over an existing one keeps that
// file's permissions.
// Writers that build a file under a temporary name put it in place with placeFile.
#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

namespace tamvex {

// 0600.
QFileDevice::Permissions newFilePermissions();

// Gives the finished temporary file the permissions `target` should have (its own when it
// exists, else newFilePermissions) and renames it over `target`. False, with the reason
// in `error`, when either step fails; the temporary file is then left for the caller.
bool placeFile(const QString& temp, const QString& target, QString* error = nullptr);
// The same with the mode a new target gets read once (newFileMode) for many files.
unsigned newFileMode();  // 0600
bool placeFile(const QString& temp, const QString& target, unsigned newMode, QString* error);

// A QSaveFile opened for `target`: 0600 when the target is new (it keeps an existing one's).
void privateWhenNew(QFileDevice& file, const QString& target);

// Opens `file` to write as `mode` says (WriteOnly, Append...): a file it makes is 0600 from
// its first byte, one that exists keeps its mode. False, as QFile::open, when it cannot.
bool openPrivate(QFile& file, QIODevice::OpenMode mode);

// Makes `folder` and any missing folder above it, each new one 0700; false when it cannot.
bool makePrivateFolder(const QString& folder);

}  // namespace tamvex
