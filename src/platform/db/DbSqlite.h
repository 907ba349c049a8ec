// The SQLite backend: a data source is a folder, each owner a file <folder>/<OWNER>.db
// attached under the owner's name to an in-memory main database. An owner file that the
// program creates is readable by the user only (0600); SQLite gives its journal the same.
// While open, a connection holds the folder's session lock (FolderLock.h) shared.
#pragma once

#include <QHash>
#include <QSet>
#include <functional>

#include "platform/db/Db.h"
#include "platform/db/FolderLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tamvex {

// Creates the folder of a new embedded data source, and any missing parent, readable by
// the user only (0700). True when the folder exists afterwards; an existing folder keeps
// its permissions.
bool createSqliteDataSourceFolder(const QString& folder);

class SqliteDb final : public Db {
public:
    explicit SqliteDb(const ConnectInfo& info);
    ~SqliteDb() override;

    Engine engine() const override { return Engine::Sqlite; }
    bool isOpen() const override { return db_ != nullptr; }
    void close() override;

    using Db::exec;
    using Db::query;
    qint64 exec(const QString& sql, const Binds& binds = {}) override;
    qint64 exec(const QString& sql, const QVariantList& positional) override;
    Result query(const QString& sql, const Binds& binds = {}) override;
    Result query(const QString& sql, const QVariantList& positional) override;

    std::unique_ptr<BulkInsert> bulkInsert(const QString& table, const QStringList& columns) override;

    void ensureOwner(const QString& owner) override;
    bool hasOwner(const QString& owner) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    int transactionDepth() const override { return depth_; }
    void setBusyWait(const LockWait& wait) override;

    // The connection, for the backend's own helpers.
    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const QString& sql) const;  // throws DbError with sqlite3_errmsg

    // Prepares one statement (throws on error or on more than one statement).
    sqlite3_stmt* prepare(const QString& sql);
    // Binds values; the statement is finalized and DbError thrown on a mismatch.
    void bindNamed(sqlite3_stmt* st, const Binds& binds, const QString& sql);
    void bindPositional(sqlite3_stmt* st, const QVariantList& values, const QString& sql);

private:
    sqlite3* need() const;
    void simple(const char* sql);
    void failBusy(const QString& sql) const;
    void busyEnded();
    qint64 run(const QString& sql, const std::function<void(sqlite3_stmt*)>& bind);
    sqlite3_stmt* take(const QString& sql);
    void giveBack(const QString& sql, sqlite3_stmt* st);
    void clearCache();
    void attach(const QString& owner, const QString& file);

    sqlite3* db_ = nullptr;
    QString folder_;
    std::unique_ptr<FolderLock> sessionLock_;  // shared while open (FolderLock.h)
    QSet<QString> owners_;
    QHash<QString, sqlite3_stmt*> cache_;  // exec()'s prepared statements
    static constexpr int kCacheSize = 64;
    int depth_ = 0;
    std::unique_ptr<LockWait> busyWait_;
    qint64 busySince_ = 0;  // ms since epoch of the first busy call of the current wait
    bool busyShown_ = false;
    static int onBusy(void* self, int count);
};

}  // namespace tamvex
