#include "platform/io/FileBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

// Syncs running at once: enough for the file system to commit many files together.
constexpr size_t kBatchSyncs = 64;

QString batchError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool writeAllBytes(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// 0 when the file's data is on disk, else the error.
int syncPath(const QByteArray& path, bool folder)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return errno;
    const int rc = folder ? ::fsync(fd) : ::fdatasync(fd);
    const int error = rc == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace

FileBatch::~FileBatch()
{
    for (const Pending& p : files_)
        if (!p.temp.isEmpty()) ::unlink(p.temp.constData());
}

void FileBatch::add(const QString& path, const QByteArray& bytes)
{
    if (committed_) throw TextFileError(QStringLiteral("%1: the files are already in place").arg(path));
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw TextFileError(QStringLiteral("Cannot create %1: %2").arg(path, batchError(errno)));
    const bool written = writeAllBytes(fd, bytes.constData(), bytes.size());
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.constData());
        throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(path, batchError(written ? errno : error)));
    }
    files_.push_back({path, std::move(temp)});
}

void FileBatch::commit()
{
    if (committed_) return;
    // Every file's data on disk before any rename, so a renamed file is never partial.
    std::atomic<size_t> next{0};
    std::mutex failedLock;
    size_t failed = files_.size();
    int failure = 0;
    const auto work = [&] {
        for (size_t i = next++; i < files_.size(); i = next++) {
            const int error = syncPath(files_[i].temp, false);
            if (error == 0) continue;
            const std::lock_guard<std::mutex> lock(failedLock);
            if (i < failed) {
                failed = i;
                failure = error;
            }
        }
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < std::min(kBatchSyncs, files_.size()); ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    if (failed < files_.size())
        throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(files_[failed].target, batchError(failure)));

    std::set<QString> folders;
    for (Pending& p : files_) {
        QString error;
        if (!placeFile(QFile::decodeName(p.temp), p.target, &error))
            throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(p.target, error));
        p.temp.clear();
        folders.insert(QFileInfo(p.target).absolutePath());
    }
    for (const QString& folder : folders)
        if (const int error = syncPath(QFile::encodeName(folder), true))
            throw TextFileError(QStringLiteral("Cannot save the folder %1: %2").arg(folder, batchError(error)));
    committed_ = true;
}

}  // namespace tamvex
