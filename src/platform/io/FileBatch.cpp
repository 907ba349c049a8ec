#include "platform/io/FileBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

// Syncs running at once: enough for the file system to commit many files together.
constexpr size_t kBatchSyncs = 64;
// Bytes of a file from which its write-back starts as it is added.
constexpr qsizetype kWriteBack = 4 << 20;
// Files from which a batch is synced with one sync of each file system it is on.
constexpr size_t kWholeVolumeFiles = 256;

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

// 0 when the file's (or folder's) data is on disk, else the error.
int syncPath(const QByteArray& path, bool folder)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return errno;
    const int rc = folder ? ::fsync(fd) : ::fdatasync(fd);
    const int error = rc == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

struct SyncFailure {
    size_t index = SIZE_MAX;  // the first path that failed; SIZE_MAX when none
    int error = 0;
};

// Syncs the paths, many at once.
SyncFailure syncAll(const std::vector<QByteArray>& paths, bool folders)
{
    std::atomic<size_t> next{0};
    std::mutex lock;
    SyncFailure failure;
    const auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            const int error = syncPath(paths[i], folders);
            if (error == 0) continue;
            const std::lock_guard<std::mutex> hold(lock);
            if (i < failure.index) failure = {i, error};
        }
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < std::min(kBatchSyncs, paths.size()); ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running do the rest
        }
    }
    work();
    for (std::thread& w : workers) w.join();
    return failure;
}

// Whether one sync of the file system under fd puts every file written on it on disk and
// reports a write that failed since fd was opened: a local disk, and a kernel whose syncfs
// reports write errors (5.8 on).
bool volumeSyncsWhole(int fd)
{
#if defined(__linux__)
    static const bool reports = [] {
        struct utsname u;
        int major = 0, minor = 0;
        if (::uname(&u) != 0 || std::sscanf(u.release, "%d.%d", &major, &minor) != 2) return false;
        return major > 5 || (major == 5 && minor >= 8);
    }();
    struct statfs fs;
    if (!reports || ::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0xF2F52010UL:  // f2fs
    case 0x01021994UL:  // tmpfs
        return true;
    default:
        return false;  // a network or user-space file system: each file synced
    }
#else
    (void)fd;
    return false;
#endif
}

}  // namespace

struct FileBatch::WriteBacks {
    std::vector<std::thread> threads;
};

FileBatch::FileBatch() : writeBacks_(std::make_unique<WriteBacks>()) {}

void FileBatch::finishWriteBacks()
{
    for (std::thread& t : writeBacks_->threads) t.join();
    writeBacks_->threads.clear();
}

FileBatch::~FileBatch()
{
    finishWriteBacks();
    closeVolumes();
    for (const Pending& p : files_)
        if (!p.temp.isEmpty() && !p.whole) ::unlink(p.temp.constData());
    for (const WholeFolder& w : wholeFolders_)
        if (!w.placed) QDir(w.temp).removeRecursively();
}

int FileBatch::openTemp(const QString& path, Pending& file)
{
    if (committed_) throw TextFileError(QStringLiteral("%1: the files are already in place").arg(path));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString dir = path.left(slash + 1);
    if (!lastDirKnown_ || dir != lastDir_) {
        const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
        lastDir_ = dir;
        lastDirKnown_ = true;
        lastDirNew_ = newFolders_.count(folder) > 0;
        lastWhole_ = wholePathOf(folder);
        const QString real = lastWhole_.isEmpty() ? folder : lastWhole_;
        if (lastWhole_.isEmpty()) folders_.insert(folder);
        if (filed_.insert(real).second) noteVolume(real);
    }
    file.target = path;
    int fd = -1;
    if (!lastWhole_.isEmpty()) {
        // In a folder made whole: under its own name there, renamed with the folder. The same
        // file added again goes under a temporary name, renamed over the first at commit().
        file.name = QFile::encodeName(lastWhole_ + QLatin1Char('/') + path.mid(slash + 1));
        file.temp = file.name;
        file.whole = true;
        fd = ::open(file.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(newFileMode()));
        if (fd < 0 && errno == EEXIST) file.whole = false;
        else if (fd < 0) throw TextFileError(QStringLiteral("Cannot create %1: %2").arg(path, batchError(errno)));
    } else {
        file.name = QFile::encodeName(path);
        file.whole = false;
    }
    if (!file.whole) {
        file.temp = file.name + ".XXXXXX";
        fd = ::mkostemp(file.temp.data(), O_CLOEXEC);
        if (fd < 0) throw TextFileError(QStringLiteral("Cannot create %1: %2").arg(path, batchError(errno)));
    }
    // The mode the target will have, set on the open file so that commit() only renames; in a
    // folder the batch made there is no target yet.
    struct stat existing;
    const bool isNew = lastDirNew_ || !lastWhole_.isEmpty();
    const mode_t mode = !isNew && ::stat(file.name.constData(), &existing) == 0 ? (existing.st_mode & 07777) : mode_t(newFileMode());
    struct stat made;
    const bool asMade = ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == mode;
    if (!asMade && ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(file.temp.constData());
        throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(path, batchError(error)));
    }
    return fd;
}

void FileBatch::startWriteBack(int fd)
{
#if defined(__linux__)
    // A large file starts going to the disk now, while the next ones are made, as TextFile's
    // do: from a thread of its own, which may wait for the disk; the sync at commit() is what
    // makes it safe.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    const auto start = [copy] {
        ::sync_file_range(copy, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(copy);
    };
    std::vector<std::thread>& threads = writeBacks_->threads;
    if (threads.size() >= kBatchSyncs) {  // as many at once as commit() syncs
        threads.front().join();
        threads.erase(threads.begin());
    }
    try {
        threads.emplace_back(start);
    } catch (const std::system_error&) {
        start();
    }
#else
    (void)fd;
#endif
}

void FileBatch::closeTemp(int fd, qint64 size, int error, Pending file)
{
    if (error == 0 && size >= kWriteBack) startWriteBack(fd);
    if (::close(fd) != 0 || error != 0) {
        const int failure = error != 0 ? error : errno;
        ::unlink(file.temp.constData());
        throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(file.target, batchError(failure)));
    }
    files_.push_back(std::move(file));
}

void FileBatch::add(const QString& path, const QByteArray& bytes)
{
    Pending file;
    const int fd = openTemp(path, file);
    const int error = writeAllBytes(fd, bytes.constData(), bytes.size()) ? 0 : errno;
    closeTemp(fd, bytes.size(), error, std::move(file));
}

BatchFile::BatchFile(FileBatch& batch, const QString& path) : batch_(batch), path_(path)
{
    fd_ = batch_.openTemp(path, file_);
}

BatchFile::~BatchFile() { remove(); }

void BatchFile::remove()
{
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(file_.temp.constData());
    fd_ = -1;
}

void BatchFile::write(const char* data, qsizetype size)
{
    if (fd_ < 0) throw TextFileError(QStringLiteral("Cannot write %1: the file is closed").arg(path_));
    if (writeAllBytes(fd_, data, size)) {
        size_ += size;
        return;
    }
    const int error = errno;
    remove();
    throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(path_, batchError(error)));
}

void BatchFile::close()
{
    if (fd_ < 0) throw TextFileError(QStringLiteral("Cannot write %1: the file is closed").arg(path_));
    const int fd = std::exchange(fd_, -1);
    batch_.closeTemp(fd, size_, 0, std::move(file_));
}

QString FileBatch::wholePathOf(const QString& folder) const
{
    for (const WholeFolder& w : wholeFolders_) {
        if (w.placed || !folder.startsWith(w.target)) continue;
        if (folder.size() == w.target.size()) return w.temp;
        if (folder.at(w.target.size()) == QLatin1Char('/')) return w.temp + folder.mid(w.target.size());
    }
    return {};
}

QString FileBatch::targetOfWhole(const QString& path) const
{
    for (const WholeFolder& w : wholeFolders_)
        if (path == w.temp || path.startsWith(w.temp + QLatin1Char('/'))) return w.target + path.mid(w.temp.size());
    return path;
}

void FileBatch::makeInWhole(const QString& path, const QString& folder)
{
    if (!makePrivateFolder(path)) throw TextFileError(QStringLiteral("Cannot create the folder %1").arg(folder));
    for (QString f = path; inWhole_.insert(f).second;) {
        const auto top = std::find_if(wholeFolders_.begin(), wholeFolders_.end(), [&](const WholeFolder& w) { return w.temp == f; });
        if (top != wholeFolders_.end()) break;
        f = QFileInfo(f).path();
    }
    lastDirKnown_ = false;
}

void FileBatch::makeFolderWhole(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (!wholePathOf(clean).isEmpty() || QFileInfo::exists(clean)) {
        makeFolder(folder);
        return;
    }
    QString top = clean;  // the first missing folder from the root down
    for (QString up = QFileInfo(top).path(); up != top && !QFileInfo::exists(up); up = QFileInfo(top).path()) top = up;
    const QString parent = QFileInfo(top).path();
    if (!QFileInfo(parent).isDir()) throw TextFileError(QStringLiteral("Cannot create the folder %1").arg(folder));
    QByteArray temp = QFile::encodeName(top) + ".XXXXXX";
    if (!::mkdtemp(temp.data()))  // 0700, as a new folder is
        throw TextFileError(QStringLiteral("Cannot create the folder %1: %2").arg(folder, batchError(errno)));
    wholeFolders_.push_back({top, QFile::decodeName(temp)});
    folders_.insert(parent);  // where its name goes
    makeInWhole(wholePathOf(clean), folder);
}

void FileBatch::makeFolder(const QString& folder)
{
    if (!wholeFolders_.empty()) {
        const QString whole = wholePathOf(QDir::cleanPath(QDir(folder).absolutePath()));
        if (!whole.isEmpty()) {
            makeInWhole(whole, folder);
            return;
        }
    }
    QStringList missing;
    for (QString f = QDir(folder).absolutePath(); !QFileInfo::exists(f); f = QFileInfo(f).path()) {
        missing.prepend(f);
        if (QFileInfo(f).path() == f) break;
    }
    if (!makePrivateFolder(folder)) throw TextFileError(QStringLiteral("Cannot create the folder %1").arg(folder));
    for (const QString& f : missing) {
        folders_.insert(QFileInfo(f).path());  // where the new folder's name is
        newFolders_.insert(QDir::cleanPath(f));
    }
    lastDirKnown_ = false;
}

void FileBatch::noteVolume(const QString& folder)
{
    struct stat st;
    const QByteArray path = QFile::encodeName(folder);
    if (::stat(path.constData(), &st) != 0) {
        volumes_.push_back({~0ULL, -1, folder});  // the file's own creation reports it
        return;
    }
    for (const Volume& v : volumes_)
        if (v.device == st.st_dev) return;
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && !volumeSyncsWhole(fd)) {
        ::close(fd);
        fd = -1;
    }
    volumes_.push_back({static_cast<unsigned long long>(st.st_dev), fd, folder});
}

bool FileBatch::syncsWhole(const QString& folder, size_t files)
{
    if (files < kWholeVolumeFiles) return false;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool whole = volumeSyncsWhole(fd);
    ::close(fd);
    return whole;
}

void FileBatch::closeVolumes()
{
    for (Volume& v : volumes_)
        if (v.fd >= 0) ::close(std::exchange(v.fd, -1));
}

bool FileBatch::syncVolumes()
{
#if defined(__linux__)
    if (files_.size() < kWholeVolumeFiles || volumes_.empty()) return false;
    for (const Volume& v : volumes_)
        if (v.fd < 0) return false;
    for (const Volume& v : volumes_)
        if (::syncfs(v.fd) != 0)
            throw TextFileError(QStringLiteral("Cannot save the files in %1: %2").arg(v.folder, batchError(errno)));
    // As a sync of each file would: a temporary file gone fails the batch before any rename.
    for (const Pending& p : files_)
        if (::access(p.temp.constData(), F_OK) != 0)
            throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(p.target, batchError(errno)));
    return true;
#else
    return false;
#endif
}

void FileBatch::placeWholeFolders()
{
    for (WholeFolder& w : wholeFolders_) {
        const QByteArray temp = QFile::encodeName(w.temp), target = QFile::encodeName(w.target);
        if (std::rename(temp.constData(), target.constData()) == 0) {
            w.placed = true;
            continue;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            throw TextFileError(QStringLiteral("Cannot save the folder %1: %2").arg(w.target, batchError(errno)));
        // Made meanwhile (another workstation's run): its folders and files moved in one by
        // one, each file over the one of its name there, keeping that one's mode.
        const QString prefix = w.temp + QLatin1Char('/');
        const auto targetOf = [&](const QString& inTemp) { return w.target + inTemp.mid(w.temp.size()); };
        for (const QString& f : inWhole_) {
            if (f != w.temp && !f.startsWith(prefix)) continue;
            const QString to = targetOf(f);
            if (!makePrivateFolder(to)) throw TextFileError(QStringLiteral("Cannot create the folder %1").arg(to));
            folders_.insert(to);
            folders_.insert(QFileInfo(to).path());
        }
        for (Pending& p : files_) {
            if (!p.whole || p.temp.isEmpty()) continue;
            const QString from = QFile::decodeName(p.temp);
            if (!from.startsWith(prefix)) continue;
            QString error;
            if (!placeFile(from, targetOf(from), newFileMode(), &error))
                throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(p.target, error));
        }
        w.placed = true;
        QDir(w.temp).removeRecursively();
    }
    for (Pending& p : files_)
        if (p.whole) p.temp.clear();
}

void FileBatch::commit()
{
    if (committed_) return;
    finishWriteBacks();
    // Every file's data on disk before any rename, so a renamed file is never partial.
    if (!syncVolumes()) {
        std::vector<QByteArray> temps;
        temps.reserve(files_.size());
        for (const Pending& p : files_) temps.push_back(p.temp);
        const SyncFailure data = syncAll(temps, false);
        if (data.index < files_.size())
            throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(files_[data.index].target, batchError(data.error)));
        // The names in the folders made whole, before those folders are renamed.
        const std::vector<QString> inWhole(inWhole_.begin(), inWhole_.end());
        std::vector<QByteArray> paths;
        for (const QString& f : inWhole) paths.push_back(QFile::encodeName(f));
        const SyncFailure entries = syncAll(paths, true);
        if (entries.index < inWhole.size())
            throw TextFileError(QStringLiteral("Cannot save the folder %1: %2").arg(targetOfWhole(inWhole[entries.index]), batchError(entries.error)));
    }

    for (Pending& p : files_) {
        if (p.whole) continue;
        if (std::rename(p.temp.constData(), p.name.constData()) != 0)
            throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(p.target, batchError(errno)));
        p.temp.clear();
    }
    placeWholeFolders();
    const std::vector<QString> folders(folders_.begin(), folders_.end());
    std::vector<QByteArray> paths;
    for (const QString& f : folders) paths.push_back(QFile::encodeName(f));
    const SyncFailure entries = syncAll(paths, true);
    if (entries.index < folders.size())
        throw TextFileError(QStringLiteral("Cannot save the folder %1: %2").arg(folders[entries.index], batchError(entries.error)));
    committed_ = true;
    closeVolumes();
}

}  // namespace tamvex
