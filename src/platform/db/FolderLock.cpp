#include "platform/db/FolderLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

namespace tamvex {

const char* const kFolderLockFile = "tamvex-sessions.lock";

namespace {

QString lockPath(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kFolderLockFile)); }

QString processUser(qint64 pid)
{
    struct stat st {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) != 0) return {};
    if (const passwd* pw = ::getpwuid(st.st_uid)) return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(st.st_uid);
}

QString processName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, Kind kind, Outcome* outcome)
{
    const auto said = [&](Outcome o) {
        if (outcome) *outcome = o;
    };
    const QByteArray path = QFile::encodeName(lockPath(folder));
    // A restore that put a new folder in place meanwhile leaves the lock taken on the file of
    // the folder it replaced: then the new folder's file is locked instead.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The file holds nothing: it is readable by whoever may read the folder, so that every
        // user of a shared folder locks the same file, whoever made it.
        const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            said(Outcome::Unlockable);
            return nullptr;
        }
        struct stat dir {}, file {}, now {};
        if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && ::fstat(fd, &file) == 0 && file.st_uid == ::geteuid())
            ::fchmod(fd, 0600 | (dir.st_mode & 0044));
        int rc;
        do {
            rc = ::flock(fd, (kind == Kind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            said(held ? Outcome::Held : Outcome::Unlockable);
            return nullptr;
        }
        const bool current = ::fstat(fd, &file) == 0 && ::stat(path.constData(), &now) == 0 && now.st_ino == file.st_ino
                             && now.st_dev == file.st_dev;
        if (!current) {
            ::close(fd);
            continue;
        }
        said(Outcome::Taken);
        return std::unique_ptr<FolderLock>(new FolderLock(fd));
    }
    said(Outcome::Unlockable);
    return nullptr;
}

FolderLock::~FolderLock() { ::close(fd_); }

std::vector<FolderLockHolder> folderLockHolders(const QString& folder)
{
    std::vector<FolderLockHolder> out;
    struct stat st {};
    if (::stat(QFile::encodeName(lockPath(folder)).constData(), &st) != 0) return out;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return out;
    // "3: FLOCK  ADVISORY  READ  4321 fd:01:1234567 0 EOF"; a "->" line waits for a lock.
    const QString device = QStringLiteral("%1:%2:").arg(major(st.st_dev), 2, 16, QLatin1Char('0')).arg(minor(st.st_dev), 2, 16, QLatin1Char('0'));
    const QString inode = QStringLiteral(":%1").arg(qulonglong(st.st_ino));
    std::vector<FolderLockHolder> sameInode;  // a file system whose lock table names another device
    for (const QByteArray& raw : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 6 || f[1] != QLatin1String("FLOCK")) continue;
        const QString& where = f[5];
        if (!where.endsWith(inode)) continue;
        FolderLockHolder h;
        h.pid = f[4].toLongLong();
        h.self = h.pid == qint64(::getpid());
        if (h.pid > 0) {
            h.program = processName(h.pid);
            h.user = processUser(h.pid);
        }
        const auto seen = [&](const std::vector<FolderLockHolder>& list) {
            for (const FolderLockHolder& o : list)
                if (o.pid == h.pid) return true;
            return false;
        };
        if (where.startsWith(device)) {
            if (!seen(out)) out.push_back(h);
        } else if (!seen(sameInode)) {
            sameInode.push_back(h);
        }
    }
    return out.empty() ? sameInode : out;
}

QString holderText(const FolderLockHolder& h)
{
    if (h.pid <= 0) return QStringLiteral("a program of another system or container");
    QString text = h.self ? QStringLiteral("this program") : (h.program.isEmpty() ? QStringLiteral("a program") : h.program);
    text += QStringLiteral(" (process %1").arg(h.pid);
    if (!h.user.isEmpty() && !h.self) text += QStringLiteral(", user ") + h.user;
    return text + QLatin1Char(')');
}

}  // namespace tamvex
