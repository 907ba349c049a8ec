#include "core/rules/BatchCounters.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/io/TextFile.h"

namespace tamvex::batch_counters {

const OwnTable kBatchTable{"BATCH", "BATCHNO NUMBER(15)"};

namespace {

const QString kBatch = QStringLiteral("BATCH");
const QString kBatchNo = QStringLiteral("BATCHNO");
constexpr qint64 kFreshBatch = 100;

QString counterTable(const QString& owner, Counter counter)
{
    return qualified(owner, counter == Counter::Batch ? kBatch : kBatchNo);
}

// Both counters are held by one lock per owner, which also covers making BATCH.
void lockCounter(Db& db, const QString& owner, Counter counter, const LockWait& wait)
{
    lockUntilCommit(db, QStringLiteral("batch counter|") + counterTable(owner, counter), wait);
}

[[noreturn]] void noBatchNoRow(const QString& owner)
{
    throw DbError(QStringLiteral("%1 holds no row: the pay-in files take their batch number from it")
                      .arg(qualified(owner, kBatchNo)));
}

}  // namespace

void ensureBatchTable(Db& db, const QString& owner)
{
    Catalog catalog(db);
    if (catalog.tableExists(owner, kBatch)) return;
    Transaction tx(db);
    lockCounter(db, owner, Counter::Batch, {});
    if (!catalog.tableExists(owner, kBatch)) {
        const QString batch = qualified(owner, kBatch);
        if (catalog.tableExists(owner, kBatchNo))
            ddl::createTableAs(db, owner, kBatch, QStringLiteral("SELECT * FROM %1").arg(qualified(owner, kBatchNo)));
        ensureTable(db, owner, kBatchTable);
        db.exec(QStringLiteral("UPDATE %1 SET BATCHNO = :N").arg(batch), {{QStringLiteral("N"), kFreshBatch}});
        if (!db.first(QStringLiteral("SELECT 1 FROM %1").arg(batch)))
            db.exec(QStringLiteral("INSERT INTO %1 (BATCHNO) VALUES (:N)").arg(batch), {{QStringLiteral("N"), kFreshBatch}});
    }
    tx.commit();
}

qint64 peekNumber(Db& db, const QString& owner, Counter counter)
{
    if (counter == Counter::Batch && !Catalog(db).tableExists(owner, kBatch)) return kFreshBatch + 1;
    const QVariant top = db.scalar(
        QStringLiteral("SELECT MAX(COALESCE(BATCHNO, 0)) FROM %1").arg(counterTable(owner, counter)));
    if (counter == Counter::BatchNo) {
        if (top.isNull()) noBatchNoRow(owner);
        return top.toLongLong();
    }
    return top.isNull() ? kFreshBatch + 1 : top.toLongLong() + 1;
}

qint64 drawNumber(Db& db, const QString& owner, Counter counter, const LockWait& wait)
{
    if (db.transactionDepth() == 0) throw std::logic_error("a batch number is drawn inside the export's transaction");
    lockCounter(db, owner, counter, wait);
    if (counter == Counter::Batch) ensureBatchTable(db, owner);
    const QString table = counterTable(owner, counter);
    const std::vector<Row> moved =
        db.rows(QStringLiteral("UPDATE %1 SET BATCHNO = COALESCE(BATCHNO, 0) + 1 RETURNING BATCHNO").arg(table));
    if (moved.empty()) {
        if (counter == Counter::BatchNo) noBatchNoRow(owner);
        db.exec(QStringLiteral("INSERT INTO %1 (BATCHNO) VALUES (:N)").arg(table), {{QStringLiteral("N"), kFreshBatch + 1}});
        return kFreshBatch + 1;
    }
    // A second row (the counters should hold one) moves too; the highest number is the one taken.
    qint64 top = 0;
    for (const Row& r : moved) top = std::max(top, r.i64(0));
    return counter == Counter::Batch ? top : top - 1;
}

NumberedFile exportWithNumber(Db& db, const QString& owner, Counter counter, const PlacedWriter& write,
                              const LockWait& wait)
{
    if (db.transactionDepth() != 0) throw std::logic_error("a numbered file commits its own transaction");
    Transaction tx(db);
    const qint64 number = drawNumber(db, owner, counter, wait);
    const QString path = write(number);
    if (path.isEmpty()) return {};  // the rollback gives the number back
    try {
        tx.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return {number, path};
}

NumberedFile writeNumberedFile(Db& db, const QString& owner, Counter counter, const NumberedWriter& write,
                               const LockWait& wait)
{
    return exportWithNumber(db, owner, counter, [&](qint64 number) {
        std::unique_ptr<TextFile> file = write(number);
        if (!file) return QString();
        file->commit();
        return file->path();
    }, wait);
}

}  // namespace tamvex::batch_counters
