// Many files put in place as one step, for runs that write a file per client.
//
// Each file is written whole under a temporary name in its target's folder, without a sync
// (a large one's write-back is started, on a thread of its own that commit() waits for).
// commit() syncs every temporary file (many at once, so the file system commits them
// together instead of once a file; a large batch on a local disk with one sync of the
// whole file system), renames each over its target and then syncs each folder. A batch
// destroyed without commit() removes the temporary files it still holds, so no target is ever
// half written: it is either as it was or complete and on disk.
// A file written over an existing one keeps that file's permissions, a new one is 0600; the
// mode is set as the file is written, so commit() only renames.
// A new folder whose files all come through the batch can be made whole: under a temporary
// name until commit() renames it into place, its files written in it under their own names.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <set>
#include <vector>

namespace tamvex {

class FileBatch {
public:
    FileBatch();
    ~FileBatch();  // removes the temporary files not yet renamed
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Writes bytes as the coming content of path; throws TextFileError when the temporary
    // file cannot be created or written (the target's folder must exist).
    void add(const QString& path, const QByteArray& bytes);

    // Makes the folder and those above it that are missing; commit() syncs the folders
    // that hold their names. Throws TextFileError when it cannot.
    void makeFolder(const QString& folder);

    // Makes the folder as makeFolder() does, except that a folder that is missing is made under
    // a temporary name beside it and put in place by commit() with every file and folder added
    // under it, which are written there under their own names (one rename for all of them).
    // For a folder whose files all come through the batch: it is not there before commit().
    // Throws TextFileError when it cannot.
    void makeFolderWhole(const QString& folder);

    // Syncs, renames and syncs the folders; throws TextFileError naming the first file or
    // folder that failed. Files renamed before a failure are complete; the rest stay as
    // they were.
    void commit();

    size_t size() const { return files_.size(); }

    // Whether a batch of `files` files in `folder` is synced with one sync of its file system
    // (a local disk), rather than file by file.
    static bool syncsWhole(const QString& folder, size_t files);

private:
    friend class BatchFile;
    struct Pending {
        QString target;
        QByteArray name;  // where temp is renamed to: target, or its path in a folder made whole
        QByteArray temp;  // encoded name; empty once renamed
        bool whole = false;  // written under its own name in a folder made whole (temp is that path)
    };
    // The temporary file of path, its mode set; throws TextFileError.
    int openTemp(const QString& path, Pending& file);
    // Closes a temporary file written whole (size bytes; error: errno of a failed write, else
    // 0) and keeps it for commit(); throws TextFileError, the file removed.
    void closeTemp(int fd, qint64 size, int error, Pending file);
    void startWriteBack(int fd);
    // A folder made whole: its temporary name until commit() renames it.
    struct WholeFolder {
        QString target, temp;
        bool placed = false;
    };
    // Where a folder (absolute, clean) is until commit(): its path in a folder made whole;
    // empty when it is not under one.
    QString wholePathOf(const QString& folder) const;
    QString targetOfWhole(const QString& path) const;  // the other way round
    void makeInWhole(const QString& path, const QString& folder);  // path: folder's temporary one
    void placeWholeFolders();
    std::vector<WholeFolder> wholeFolders_;
    std::set<QString> inWhole_;  // folders under the temporary names, synced before the rename
    QString lastWhole_;          // wholePathOf the last path's folder
    struct WriteBacks;  // large files' write-back, started on threads of their own
    void finishWriteBacks();
    // The file system of a folder that holds files of the batch, opened before the first of
    // them is written so that its sync reports any write that failed since.
    struct Volume {
        unsigned long long device;
        int fd;  // -1 when it cannot be synced whole
        QString folder;
    };
    void noteVolume(const QString& folder);
    bool syncVolumes();  // false when the files must be synced one by one
    void closeVolumes();
    std::vector<Volume> volumes_;
    std::set<QString> filed_;  // folders holding files of the batch
    std::unique_ptr<WriteBacks> writeBacks_;
    std::vector<Pending> files_;
    std::set<QString> folders_;     // to sync at commit
    std::set<QString> newFolders_;  // made by the batch: no file in them to keep the mode of
    QString lastDir_;               // the folder part of the last path added, and whether
    bool lastDirNew_ = false;       // that folder is a new one
    bool lastDirKnown_ = false;
    bool committed_ = false;
};

// A file of a batch written as its bytes come, for a file too large to gather first: made
// under its temporary name at once, handed to the batch by close() (the batch's commit() then
// puts it in place, as an added file). One destroyed before close() is removed.
class BatchFile {
public:
    // Throws TextFileError as FileBatch::add() does.
    BatchFile(FileBatch& batch, const QString& path);
    ~BatchFile();
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;

    // Throws TextFileError naming the file; the file is then removed.
    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void close();

    QString path() const { return path_; }

private:
    void remove();
    FileBatch& batch_;
    QString path_;
    FileBatch::Pending file_;
    int fd_ = -1;
    qint64 size_ = 0;
};

}  // namespace tamvex
