#include "platform/io/NewFiles.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace tamvex {

namespace {

// The umask as /proc shows it; the set-and-restore dance where /proc says nothing.
mode_t currentUmask()
{
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return mode_t(mask);
    }
    static std::mutex m;
    const std::lock_guard<std::mutex> lock(m);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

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

QFileDevice::Permissions newFilePermissions() { return permissionsOf(0666 & ~currentUmask()); }

unsigned newFileMode() { return 0666 & ~currentUmask(); }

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
