// A connection that hands everything to another one and counts the statements sent through
// it (a bulk insert counts once): benchmarks and tests show with it that a run's number of
// statements does not grow with its rows.
#pragma once

#include <functional>
#include <memory>

#include "platform/db/Db.h"

namespace tamvex {

class CountingDb final : public Db {
public:
    explicit CountingDb(std::unique_ptr<Db> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<Db> release() { return std::move(inner_); }
    Db& inner() { return *inner_; }

    qint64 statements = 0;
    // When set, runs each exec with named binds in place of the plain call: `run` sends the
    // statement and returns its row count (for timing or tracing a run's statements).
    std::function<qint64(const QString& sql, const Binds& binds, const std::function<qint64()>& run)> watchExec;
    // When set, sees each query with named binds before it is sent.
    std::function<void(const QString& sql, const Binds& binds)> watchQuery;

    using Db::exec;
    using Db::query;

    Engine engine() const override { return inner_->engine(); }
    bool isOpen() const override { return inner_->isOpen(); }
    void close() override { inner_->close(); }
    qint64 exec(const QString& sql, const Binds& binds) override
    {
        ++statements;
        if (!watchExec) return inner_->exec(sql, binds);
        return watchExec(sql, binds, [&] { return inner_->exec(sql, binds); });
    }
    qint64 exec(const QString& sql, const QVariantList& positional) override
    {
        ++statements;
        return inner_->exec(sql, positional);
    }
    Result query(const QString& sql, const Binds& binds) override
    {
        ++statements;
        if (watchQuery) watchQuery(sql, binds);
        return inner_->query(sql, binds);
    }
    Result query(const QString& sql, const QVariantList& positional) override
    {
        ++statements;
        return inner_->query(sql, positional);
    }
    std::unique_ptr<BulkInsert> bulkInsert(const QString& table, const QStringList& columns) override
    {
        ++statements;
        return inner_->bulkInsert(table, columns);
    }
    void ensureOwner(const QString& owner) override { inner_->ensureOwner(owner); }
    bool hasOwner(const QString& owner) override { return inner_->hasOwner(owner); }
    void begin() override { inner_->begin(); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    int transactionDepth() const override { return inner_->transactionDepth(); }
    bool reconnect() override { return inner_->reconnect(); }
    void setReconnectWait(const ReconnectWait& wait) override { inner_->setReconnectWait(wait); }
    qint64 rowsWritten() const override { return inner_->rowsWritten(); }

private:
    std::unique_ptr<Db> inner_;
};

}  // namespace tamvex
