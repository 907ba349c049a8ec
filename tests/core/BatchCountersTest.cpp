#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "SessionFixture.h"
#include "core/rules/BatchCounters.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/io/TextFile.h"

using namespace tamvex;
using namespace tamvex::batch_counters;
using tamvex::test::BackOfficeDbTest;

namespace {

const QString kCounterOwner = QStringLiteral("SYSADM");

// A connection whose outermost commit fails after everything else went through.
class CommitFailsDb final : public Db {
public:
    explicit CommitFailsDb(std::unique_ptr<Db> inner) : inner_(std::move(inner)) {}
    using Db::exec;
    using Db::query;
    Engine engine() const override { return inner_->engine(); }
    bool isOpen() const override { return inner_->isOpen(); }
    void close() override { inner_->close(); }
    qint64 exec(const QString& sql, const Binds& binds) override { return inner_->exec(sql, binds); }
    qint64 exec(const QString& sql, const QVariantList& positional) override { return inner_->exec(sql, positional); }
    Result query(const QString& sql, const Binds& binds) override { return inner_->query(sql, binds); }
    Result query(const QString& sql, const QVariantList& positional) override { return inner_->query(sql, positional); }
    std::unique_ptr<BulkInsert> bulkInsert(const QString& table, const QStringList& columns) override
    {
        return inner_->bulkInsert(table, columns);
    }
    void ensureOwner(const QString& owner) override { inner_->ensureOwner(owner); }
    bool hasOwner(const QString& owner) override { return inner_->hasOwner(owner); }
    void begin() override { inner_->begin(); }
    void commit() override
    {
        if (inner_->transactionDepth() > 1) return inner_->commit();
        inner_->rollback();
        throw DbError(QStringLiteral("connection lost at commit"));
    }
    void rollback() override { inner_->rollback(); }
    int transactionDepth() const override { return inner_->transactionDepth(); }

private:
    std::unique_ptr<Db> inner_;
};

class BatchCountersTest : public BackOfficeDbTest {
protected:
    void SetUp() override
    {
        BackOfficeDbTest::SetUp();
        setBatchNo(57);
    }
    void setBatchNo(qint64 n)
    {
        db().exec("DELETE FROM SYSADM.BATCHNO");
        db().exec("INSERT INTO SYSADM.BATCHNO (BATCHNO) VALUES (:N)", {{"N", n}});
    }
    qint64 stored(const QString& table) { return db().scalar("SELECT BATCHNO FROM SYSADM." + table).toLongLong(); }

    // An export that writes one line with its number into "<prefix><number>.txt".
    NumberedWriter lineWriter(const QString& prefix = "18IN300999.")
    {
        return [this, prefix](qint64 n) {
            auto file = std::make_unique<TextFile>(dir.filePath(prefix + QString::number(n) + ".txt"));
            file->writeLine(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
            return file;
        };
    }
    // As lineWriter, marking the ledger row of CONTROLNO 1 with the number on `on`.
    NumberedWriter markingWriter(Db& on)
    {
        return [this, &on](qint64 n) {
            on.exec("UPDATE SYSADM.DEMATLGR SET BATCHNO = :N WHERE CONTROLNO = 1", {{"N", QString::number(n)}});
            return lineWriter()(n);
        };
    }
    QString mark() { return db().scalar("SELECT BATCHNO FROM SYSADM.DEMATLGR WHERE CONTROLNO = 1").toString(); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
};

// The first export that needs BATCH makes it from BATCHNO and takes 101; BATCHNO goes its own way.
TEST_P(BatchCountersTest, BatchStartsAsACopyOfBatchNoAt100)
{
    ddl::addColumn(db(), kCounterOwner, "BATCHNO", "BATCHTYPE", "VARCHAR2(10)");
    db().exec("UPDATE SYSADM.BATCHNO SET BATCHTYPE = 'NSDL'");
    EXPECT_FALSE(Catalog(db()).tableExists(kCounterOwner, "BATCH"));
    EXPECT_EQ(peekNumber(db(), kCounterOwner, Counter::Batch), 101);

    const NumberedFile first = writeNumberedFile(db(), kCounterOwner, Counter::Batch, lineWriter());
    EXPECT_EQ(first.number, 101);
    EXPECT_EQ(first.path, dir.filePath("18IN300999.101.txt"));
    EXPECT_EQ(TextReader::readAll(first.path), QStringList{"00000101"});
    EXPECT_EQ(stored("BATCH"), 101);
    EXPECT_EQ(db().scalar("SELECT BATCHTYPE FROM SYSADM.BATCH").toString(), "NSDL");  // BATCHNO's columns and rows
    EXPECT_EQ(writeNumberedFile(db(), kCounterOwner, Counter::Batch, lineWriter()).number, 102);
    EXPECT_EQ(peekNumber(db(), kCounterOwner, Counter::Batch), 103);

    // BATCHNO holds the next number: the file takes it and the counter moves past it.
    EXPECT_EQ(peekNumber(db(), kCounterOwner, Counter::BatchNo), 57);
    EXPECT_EQ(writeNumberedFile(db(), kCounterOwner, Counter::BatchNo, lineWriter("PAYIN")).number, 57);
    EXPECT_EQ(writeNumberedFile(db(), kCounterOwner, Counter::BatchNo, lineWriter("PAYIN")).number, 58);
    EXPECT_EQ(stored("BATCHNO"), 59);
    EXPECT_EQ(stored("BATCH"), 102);

    // An existing BATCH is left as it is.
    ensureBatchTable(db(), kCounterOwner);
    EXPECT_EQ(stored("BATCH"), 102);
}

TEST_P(BatchCountersTest, EmptyOrMissingCounters)
{
    // No BATCHNO row: BATCH still starts at 100; the pay-in counter has nothing to give.
    db().exec("DELETE FROM SYSADM.BATCHNO");
    EXPECT_THROW(writeNumberedFile(db(), kCounterOwner, Counter::BatchNo, lineWriter()), DbError);
    EXPECT_THROW(peekNumber(db(), kCounterOwner, Counter::BatchNo), DbError);
    EXPECT_EQ(writeNumberedFile(db(), kCounterOwner, Counter::Batch, lineWriter()).number, 101);
    // An empty counter value counts as 0.
    db().exec("UPDATE SYSADM.BATCH SET BATCHNO = NULL");
    EXPECT_EQ(peekNumber(db(), kCounterOwner, Counter::Batch), 1);
    EXPECT_EQ(writeNumberedFile(db(), kCounterOwner, Counter::Batch, lineWriter()).number, 1);
    EXPECT_EQ(files(), QStringList({"18IN300999.1.txt", "18IN300999.101.txt"}));

    // A number is drawn inside a transaction, and a numbered file commits its own.
    EXPECT_THROW(drawNumber(db(), kCounterOwner, Counter::Batch), std::logic_error);
    Transaction tx(db());
    EXPECT_THROW(writeNumberedFile(db(), kCounterOwner, Counter::Batch, lineWriter()), std::logic_error);
}

// An empty selection, a failed write and a failed commit take no number, mark no row and leave
// no file.
TEST_P(BatchCountersTest, FailuresTakeNoNumber)
{
    db().exec("INSERT INTO SYSADM.DEMATLGR (CONTROLNO, CLIENTCD) VALUES (1, 'C1')");
    for (const Counter counter : {Counter::Batch, Counter::BatchNo}) {
        db().exec("UPDATE SYSADM.DEMATLGR SET BATCHNO = NULL");
        const QString table = counter == Counter::Batch ? "BATCH" : "BATCHNO";
        const qint64 next = peekNumber(db(), kCounterOwner, counter);

        const NumberedFile none = writeNumberedFile(db(), kCounterOwner, counter, [](qint64) { return nullptr; });
        EXPECT_EQ(none.number, 0);
        EXPECT_TRUE(none.path.isEmpty());

        EXPECT_THROW(writeNumberedFile(db(), kCounterOwner, counter,
                                       [&](qint64 n) -> std::unique_ptr<TextFile> {
                                           auto file = markingWriter(db())(n);
                                           file->writeLine(QStringLiteral("\u20B9"));  // not Windows-1252
                                           return file;
                                       }),
                     TextFileError);

        CommitFailsDb failing(source().connect());
        EXPECT_THROW(writeNumberedFile(failing, kCounterOwner, counter, markingWriter(failing)), DbError);
        // A writer that puts its file in place itself.
        EXPECT_THROW(exportWithNumber(failing, kCounterOwner, counter,
                                      [&](qint64 n) {
                                          auto file = markingWriter(failing)(n);
                                          file->commit();
                                          return file->path();
                                      }),
                     DbError);
        EXPECT_EQ(exportWithNumber(db(), kCounterOwner, counter, [](qint64) { return QString(); }).number, 0);

        EXPECT_EQ(files(), QStringList()) << table.toStdString();
        EXPECT_EQ(mark(), "") << table.toStdString();
        EXPECT_EQ(peekNumber(db(), kCounterOwner, counter), next) << table.toStdString();
        EXPECT_EQ(writeNumberedFile(db(), kCounterOwner, counter, markingWriter(db())).number, next);
        EXPECT_EQ(mark(), QString::number(next));
        QFile::remove(dir.filePath(QStringLiteral("18IN300999.%1.txt").arg(next)));
    }
}

// Two workstations exporting at once never take the same number, from either counter, even when
// both find BATCH missing.
TEST_P(BatchCountersTest, TwoConnectionsNeverTakeOneNumber)
{
    constexpr int kExports = 15;
    std::vector<std::unique_ptr<Db>> conns;
    conns.push_back(source().connect());
    conns.push_back(source().connect());
    std::vector<std::vector<qint64>> batch(conns.size()), batchNo(conns.size());
    std::vector<std::string> errors(conns.size());
    LockWait wait;
    wait.poll = std::chrono::milliseconds(5);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < conns.size(); ++t)
        threads.emplace_back([&, t] {
            try {
                for (int i = 0; i < kExports; ++i) {
                    Transaction tx(*conns[t]);
                    batch[t].push_back(drawNumber(*conns[t], kCounterOwner, Counter::Batch, wait));
                    batchNo[t].push_back(drawNumber(*conns[t], kCounterOwner, Counter::BatchNo, wait));
                    tx.commit();
                }
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        });
    for (std::thread& th : threads) th.join();
    for (const std::string& e : errors) EXPECT_EQ(e, "");
    auto expectRun = [](std::vector<std::vector<qint64>> drawn, qint64 first) {
        std::vector<qint64> all;
        for (const auto& d : drawn) all.insert(all.end(), d.begin(), d.end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), size_t(2 * kExports));
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], first + qint64(i));
    };
    expectRun(batch, 101);
    expectRun(batchNo, 57);
    EXPECT_EQ(stored("BATCH"), 100 + 2 * kExports);
    EXPECT_EQ(stored("BATCHNO"), 57 + 2 * kExports);
}

TAMVEX_ON_ENGINES(BatchCountersTest);

}  // namespace
