// The yardstick of a run that writes one file per client: a minimal writer putting the same
// bytes into the same number of files in a fresh folder, on disk as the run's are (open, write
// and close each, then each file's data synced, 64 at a time as the run syncs them, and the
// folder).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "BenchSupport.h"

namespace tamvex::bench {

using FileBytes = std::vector<std::pair<QByteArray, QByteArray>>;  // name, bytes

// The files of `folder` matching `filter`, read into memory.
inline FileBytes readFiles(const QString& folder, const QString& filter)
{
    FileBytes files;
    for (const QString& name : QDir(folder).entryList({filter}, QDir::Files | QDir::CaseSensitive, QDir::Name)) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("cannot read %1").arg(f.fileName()));
        files.emplace_back(QFile::encodeName(name), f.readAll());
    }
    return files;
}

inline qint64 bytesOf(const FileBytes& files)
{
    qint64 n = 0;
    for (const auto& f : files) n += f.second.size();
    return n;
}

// Seconds the minimal writer takes for `files`, each run into a fresh folder under `under`.
inline double minimalWriter(const FileBytes& files, const QString& under)
{
    const auto fail = [](const QByteArray& what) { throw DbError(QStringLiteral("minimal writer: cannot write %1").arg(QString::fromLocal8Bit(what))); };
    QTemporaryDir fresh(QDir(under).filePath(QStringLiteral("minimal-XXXXXX")));
    const QByteArray folder = QFile::encodeName(fresh.path()) + '/';
    return seconds([&] {
        std::vector<QByteArray> paths;
        paths.reserve(files.size());
        for (const auto& [name, bytes] : files) {
            paths.push_back(folder + name);
            const QByteArray& path = paths.back();
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) fail(path);
            const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
            if (::close(fd) != 0 || !whole) fail(path);
        }
        std::atomic<size_t> next{0};
        std::atomic<bool> synced{true};
        const auto sync = [&] {
            for (size_t i = next++; i < paths.size(); i = next++) {
                const int fd = ::open(paths[i].constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || ::fdatasync(fd) != 0) synced = false;
                if (fd >= 0) ::close(fd);
            }
        };
        std::vector<std::thread> workers;
        for (size_t t = 1; t < std::min<size_t>(64, paths.size()); ++t) workers.emplace_back(sync);
        sync();
        for (std::thread& w : workers) w.join();
        if (!synced) fail(folder);
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) fail(folder);
        ::close(dir);
    });
}

inline QString minimalWriterLine(const FileBytes& files)
{
    return QStringLiteral("Minimal writer: the run's %1 files (%2 MB, read into memory first) written into a fresh folder,"
                          " open, write, close each, then each file's data synced (64 at a time) and the folder")
        .arg(files.size())
        .arg(double(bytesOf(files)) / 1e6, 0, 'f', 1);
}

}  // namespace tamvex::bench
