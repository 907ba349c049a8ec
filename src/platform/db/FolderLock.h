// The lock every session of an SQLite data source holds on a file of its folder.
//
// Each connection to the folder holds a shared lock (flock) on FOLDER/tamvex-sessions.lock
// for as long as it is open; tamvex-admin restore takes it exclusively before it replaces the
// folder's files, so it never replaces them under an open session (whose later writes would
// go to the replaced files), and no session opens while it runs. The lock goes with the
// connection, or with its process however that ends.
#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace tamvex {

extern const char* const kFolderLockFile;  // "tamvex-sessions.lock"

class FolderLock {
public:
    enum class Kind { Shared, Exclusive };
    enum class Outcome {
        Taken,
        Held,       // another session holds it the other way
        Unlockable  // the lock file cannot be made or locked (a read-only folder)
    };
    // Tries once, without waiting.
    static std::unique_ptr<FolderLock> take(const QString& folder, Kind kind, Outcome* outcome = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

// A process holding the folder's lock, as the system's lock table names it (Linux).
struct FolderLockHolder {
    qint64 pid = 0;
    QString program;  // "tamvex"; empty when the process cannot be read
    QString user;     // its login; empty when unknown
    bool self = false;  // this process
};
std::vector<FolderLockHolder> folderLockHolders(const QString& folder);

// "tamvex (process 4321, user clerk)"; "this program (process 77)".
QString holderText(const FolderLockHolder& holder);

}  // namespace tamvex
