#include "platform/io/NewFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace tamvex {

namespace {

constexpr mode_t kPrivateFile = 0600;

QFileDevice::Permissions permissionsOf(mode_t mode)
{
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IXUSR, QFileDevice::ExeOwner},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}, {S_IXOTH, QFileDevice::ExeOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit) p |= permission;
    // Qt reports the owner's bits as the user's too.
    if (mode & S_IRUSR) p |= QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteUser;
    if (mode & S_IXUSR) p |= QFileDevice::ExeUser;
    return p;
}

}  // namespace

QFileDevice::Permissions newFilePermissions() { return permissionsOf(kPrivateFile); }

unsigned newFileMode() { return kPrivateFile; }

void privateWhenNew(QFileDevice& file, const QString& target)
{
    if (!QFileInfo::exists(target)) file.setPermissions(newFilePermissions());
}

bool openPrivate(QFile& file, QIODevice::OpenMode mode)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    // Made empty and private before Qt opens it with the umask's mode; one made meanwhile stays as it is.
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kPrivateFile);
    if (fd >= 0) ::close(fd);
    return file.open(mode);
}

bool makePrivateFolder(const QString& folder)
{
    QStringList missing;
    for (QString f = QDir(folder).absolutePath(); !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (QFileInfo(f).path() == f) break;
    }
    if (!QDir().mkpath(folder)) return false;
    for (const QString& f : missing) ::chmod(QFile::encodeName(f).constData(), 0700);
    return true;
}

bool placeFile(const QString& temp, const QString& target, QString* error)
{
    return placeFile(temp, target, newFileMode(), error);
}

bool placeFile(const QString& temp, const QString& target, unsigned newMode, QString* error)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    struct stat existing;
    const mode_t mode = ::stat(to.constData(), &existing) == 0 ? (existing.st_mode & 07777) : mode_t(newMode);
    if (::chmod(from.constData(), mode) != 0 || std::rename(from.constData(), to.constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace tamvex
