// A connection that counts the statements sent through it (a bulk insert counts once).
#pragma once

#include <memory>

#include "platform/db/Db.h"

namespace tamvex::test {

class CountingDb final : public Db {
public:
    explicit CountingDb(std::unique_ptr<Db> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<Db> release() { return std::move(inner_); }
    int statements = 0;

    Engine engine() const override { return inner_->engine(); }
    bool isOpen() const override { return inner_->isOpen(); }
    void close() override { inner_->close(); }
    qint64 exec(const QString& sql, const Binds& binds) override { return ++statements, inner_->exec(sql, binds); }
    qint64 exec(const QString& sql, const QVariantList& p) override { return ++statements, inner_->exec(sql, p); }
    Result query(const QString& sql, const Binds& binds) override { return ++statements, inner_->query(sql, binds); }
    Result query(const QString& sql, const QVariantList& p) override { return ++statements, inner_->query(sql, p); }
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

private:
    std::unique_ptr<Db> inner_;
};

}  // namespace tamvex::test
