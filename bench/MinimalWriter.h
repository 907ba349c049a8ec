// The yardstick of a run that writes one file per client: a minimal writer putting the same
// bytes into the same number of files in a fresh folder, on disk as the run's are (open, write
// and close each, then the files' data synced as the run syncs a batch of them, and the
// folder).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "platform/io/FileBatch.h"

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

// How the minimal writer syncs `files` files, for its line.
inline QString syncWords(size_t files)
{
    return FileBatch::syncsWhole(QDir::tempPath(), files)
               ? QStringLiteral("then their data synced with one sync of the file system (a local disk, as the run's batches are)"
                                " and the folder")
               : QStringLiteral("then each file's data synced (64 at a time) and the folder");
}

// Each file's data of `paths` synced as the run syncs a batch: many files on a local disk with
// one sync of its file system, else each file, 64 at a time; then `folder`.
template <typename Fail>
inline void syncWritten(const std::vector<QByteArray>& paths, const QByteArray& folder, const Fail& fail)
{
    if (FileBatch::syncsWhole(QString::fromLocal8Bit(folder), paths.size())) {
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::syncfs(dir) != 0 || ::fsync(dir) != 0) fail(folder);
        ::close(dir);
        return;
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
}

inline void failMinimalWriter(const QByteArray& what)
{
    throw DbError(QStringLiteral("minimal writer: cannot write %1").arg(QString::fromLocal8Bit(what)));
}

// Opens, writes and closes one file of the minimal writer: a new file, or with `over` the
// file of its run before, truncated.
inline void writeWhole(const QByteArray& path, const QByteArray& bytes, bool over = false)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | (over ? O_TRUNC : O_EXCL) | O_CLOEXEC, 0600);
    if (fd < 0) failMinimalWriter(path);
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (::close(fd) != 0 || !whole) failMinimalWriter(path);
}

// Seconds the minimal writer takes for `files`, each run into a fresh folder under `under`.
inline double minimalWriter(const FileBytes& files, const QString& under)
{
    QTemporaryDir fresh(QDir(under).filePath(QStringLiteral("minimal-XXXXXX")));
    const QByteArray folder = QFile::encodeName(fresh.path()) + '/';
    return seconds([&] {
        std::vector<QByteArray> paths;
        paths.reserve(files.size());
        for (const auto& [name, bytes] : files) {
            paths.push_back(folder + name);
            writeWhole(paths.back(), bytes);
        }
        syncWritten(paths, folder, failMinimalWriter);
    });
}

inline QString minimalWriterLine(const FileBytes& files)
{
    return QStringLiteral("Minimal writer: the run's %1 files (%2 MB, read into memory first) written into a fresh folder,"
                          " open, write, close each, %3")
        .arg(files.size())
        .arg(double(bytesOf(files)) / 1e6, 0, 'f', 1)
        .arg(syncWords(files.size()));
}

// A run's files known by name only, for runs whose files together need not fit in memory:
// the minimal writer reads each just before it writes it.
struct FileList {
    QString folder;
    std::vector<QByteArray> names;
    qint64 bytes = 0;
};

// The names in order, read one entry at a time: a list of the folder's entries would hold a
// file information of each of a run's hundreds of thousands of files at once.
inline FileList listFiles(const QString& folder, const QString& filter)
{
    FileList files{folder, {}, 0};
    QDirIterator it(folder, {filter}, QDir::Files | QDir::CaseSensitive);
    while (it.hasNext()) {
        const QFileInfo f = it.nextFileInfo();
        files.names.push_back(QFile::encodeName(f.fileName()));
        files.bytes += f.size();
    }
    std::sort(files.names.begin(), files.names.end());
    return files;
}

inline QByteArray readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

// Seconds of writing `files` into `folder` (ending in '/') and syncing them: each file read
// just before it is written, untimed, one at a time in memory.
inline double writeListed(const FileList& files, const QByteArray& folder, bool over)
{
    std::vector<QByteArray> paths;
    paths.reserve(files.names.size());
    double spent = 0;
    for (const QByteArray& name : files.names) {
        const QByteArray bytes = readWhole(QDir(files.folder).filePath(QFile::decodeName(name)));
        spent += seconds([&] {
            paths.push_back(folder + name);
            writeWhole(paths.back(), bytes, over);
        });
    }
    return spent + seconds([&] { syncWritten(paths, folder, failMinimalWriter); });
}

// Seconds the minimal writer takes for `files`, as above; only its writing is timed, not the
// reading of each file before it, and one file at a time is held in memory.
inline double minimalWriter(const FileList& files, const QString& under)
{
    QTemporaryDir fresh(QDir(under).filePath(QStringLiteral("minimal-XXXXXX")));
    return writeListed(files, QFile::encodeName(fresh.path()) + '/', false);
}

// Seconds the minimal writer takes for one file too large to hold in memory: the file at
// `source` copied into a fresh folder under `under` through one open file, 8 MB at a time,
// then its data and the folder synced. Only the writing is timed; the seconds spent reading
// each piece are added to `untimed`.
inline double minimalWriterStreamed(const QString& source, const QString& under, double& untimed)
{
    QTemporaryDir fresh(QDir(under).filePath(QStringLiteral("minimal-XXXXXX")));
    const QByteArray folder = QFile::encodeName(fresh.path()) + '/';
    const QByteArray path = folder + QFile::encodeName(QFileInfo(source).fileName());
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("cannot read %1").arg(source));
    QByteArray piece(8 << 20, Qt::Uninitialized);
    double spent = 0;
    int fd = -1;
    spent += seconds([&] {
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) failMinimalWriter(path);
    });
    for (;;) {
        qint64 got = 0;
        untimed += seconds([&] { got = in.read(piece.data(), piece.size()); });
        if (got < 0) {
            ::close(fd);
            throw DbError(QStringLiteral("cannot read %1").arg(source));
        }
        if (got == 0) break;
        spent += seconds([&] {
            if (::write(fd, piece.constData(), size_t(got)) != got) {
                ::close(fd);
                failMinimalWriter(path);
            }
        });
    }
    return spent + seconds([&] {
        if (::close(fd) != 0) failMinimalWriter(path);
        syncWritten({path}, folder, failMinimalWriter);
    });
}

// The yardstick of a re-run that replaces the files of the run before it: the minimal writer
// writing `files` over its own earlier ones in `folder`, in place (opened with truncation),
// then syncing as above. Its first call writes them new.
inline double minimalRewriter(const FileList& files, const QString& folder)
{
    return writeListed(files, QFile::encodeName(folder) + '/', true);
}

// The minimal writer as above, for runs whose files and their copies need not be on the disk
// together: each file is removed once read (untimed), before its copy is written, and `files`
// then names the copies in `into` (a fresh folder), where the next pass reads them.
inline double minimalWriterMoving(FileList& files, const QString& into)
{
    const QByteArray folder = QFile::encodeName(into) + '/';
    std::vector<QByteArray> paths;
    paths.reserve(files.names.size());
    double spent = 0;
    for (const QByteArray& name : files.names) {
        const QString from = QDir(files.folder).filePath(QFile::decodeName(name));
        const QByteArray bytes = readWhole(from);
        if (!QFile::remove(from)) throw DbError(QStringLiteral("cannot remove %1").arg(from));
        spent += seconds([&] {
            paths.push_back(folder + name);
            writeWhole(paths.back(), bytes);
        });
    }
    files.folder = into;
    return spent + seconds([&] { syncWritten(paths, folder, failMinimalWriter); });
}

inline QString minimalWriterMovingLine(const FileList& files)
{
    return QStringLiteral("Minimal writer: the run's %1 files (%2 MB, each read just before it is written, then removed, untimed:"
                          " the files and their copies are never on the disk together) written into a fresh folder, open, write,"
                          " close each, %3")
        .arg(files.names.size())
        .arg(double(files.bytes) / 1e6, 0, 'f', 1)
        .arg(syncWords(files.names.size()));
}

inline QString minimalWriterLine(const FileList& files)
{
    return QStringLiteral("Minimal writer: the run's %1 files (%2 MB, each read just before it is written) written into a fresh"
                          " folder, open, write, close each, %3")
        .arg(files.names.size())
        .arg(double(files.bytes) / 1e6, 0, 'f', 1)
        .arg(syncWords(files.names.size()));
}

inline QString minimalRewriterLine(const FileList& files)
{
    return QStringLiteral("Minimal rewriter: the run's %1 files (%2 MB, each read just before it is written, untimed) written over"
                          " its own earlier run's files in place (opened with truncation), write, close each, %3")
        .arg(files.names.size())
        .arg(double(files.bytes) / 1e6, 0, 'f', 1)
        .arg(syncWords(files.names.size()));
}

}  // namespace tamvex::bench
