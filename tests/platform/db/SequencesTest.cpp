#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/db/CountingDb.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

class SequencesTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        db().ensureOwner("OTHER");
    }
};

TEST_P(SequencesTest, CreateOnceThenDrawInOrder)
{
    EXPECT_FALSE(sequences::exists(db(), "SYSADM", "SYSDBSEQUENCE"));
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE");
    EXPECT_TRUE(sequences::exists(db(), "SYSADM", "SYSDBSEQUENCE"));
    EXPECT_FALSE(sequences::exists(db(), "OTHER", "SYSDBSEQUENCE"));
    EXPECT_FALSE(sequences::exists(db(), "SYSADM", "sysdbsequence"));

    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 2);
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE", 500);  // present: nothing changes
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 3);
    EXPECT_EQ(sequences::currval(db(), "SYSADM", "SYSDBSEQUENCE"), 3);

    // Another sequence, and the same name under another owner, count on their own.
    sequences::create(db(), "SYSADM", "VOUCHERSEQ", 1000);
    sequences::create(db(), "OTHER", "SYSDBSEQUENCE");
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "VOUCHERSEQ"), 1000);
    EXPECT_EQ(sequences::nextval(db(), "OTHER", "SYSDBSEQUENCE"), 1);
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 4);
    EXPECT_EQ(sequences::currval(db(), "SYSADM", "VOUCHERSEQ"), 1000);
    EXPECT_EQ(sequences::currval(db(), "OTHER", "SYSDBSEQUENCE"), 1);
}

TEST_P(SequencesTest, Errors)
{
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE");
    EXPECT_THROW(sequences::currval(db(), "SYSADM", "SYSDBSEQUENCE"), DbError);  // before any nextval
    EXPECT_THROW(sequences::nextval(db(), "SYSADM", "NOSUCHSEQ"), DbError);
    EXPECT_THROW(sequences::nextval(db(), "OTHER", "SYSDBSEQUENCE"), DbError);
    EXPECT_THROW(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE; X"), DbError);
    EXPECT_THROW(sequences::create(db(), "SYSADM", "bad name"), DbError);
    EXPECT_THROW(sequences::currval(db(), "", "SYSDBSEQUENCE"), DbError);
    EXPECT_FALSE(sequences::exists(db(), "", "SYSDBSEQUENCE"));
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);  // the failures drew nothing
}

TEST_P(SequencesTest, CurrvalIsPerConnection)
{
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE");
    auto other = source().connect();
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);
    EXPECT_THROW(sequences::currval(*other, "SYSADM", "SYSDBSEQUENCE"), DbError);
    EXPECT_EQ(sequences::nextval(*other, "SYSADM", "SYSDBSEQUENCE"), 2);
    EXPECT_EQ(sequences::nextval(*other, "SYSADM", "SYSDBSEQUENCE"), 3);
    EXPECT_EQ(sequences::currval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);
    EXPECT_EQ(sequences::currval(*other, "SYSADM", "SYSDBSEQUENCE"), 3);
}

TEST_P(SequencesTest, DrawsInsideACallersTransaction)
{
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE");
    db().exec("CREATE TABLE SYSADM.POSTED (CTRL NUMERIC(12))");
    Transaction tx(db());
    // A failed currval does not spoil the caller's transaction.
    EXPECT_THROW(sequences::currval(db(), "SYSADM", "SYSDBSEQUENCE"), DbError);
    for (int i = 0; i < 3; ++i)
        db().exec("INSERT INTO SYSADM.POSTED (CTRL) VALUES (:C)",
                  Binds{{"C", sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE")}});
    EXPECT_EQ(sequences::currval(db(), "SYSADM", "SYSDBSEQUENCE"), 3);
    tx.commit();
    EXPECT_EQ(db().scalar("SELECT SUM(CTRL) FROM SYSADM.POSTED").toLongLong(), 6);
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 4);
}

// Every value drawn once, and together exactly 1..n.
void expectOneEach(std::vector<qint64> drawn)
{
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end()) << "a value was drawn twice";
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 1);
    EXPECT_EQ(drawn.back(), qint64(drawn.size()));
}

TEST_P(SequencesTest, TwoConnectionsInterleaved)
{
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE");
    auto a = source().connect();
    auto b = source().connect();
    std::vector<qint64> drawn;
    for (int i = 0; i < 20; ++i) {
        const qint64 x = sequences::nextval(*a, "SYSADM", "SYSDBSEQUENCE");
        const qint64 y = sequences::nextval(*b, "SYSADM", "SYSDBSEQUENCE");
        EXPECT_EQ(y, x + 1);
        EXPECT_EQ(sequences::currval(*a, "SYSADM", "SYSDBSEQUENCE"), x);
        drawn.push_back(x);
        drawn.push_back(y);
    }
    expectOneEach(drawn);
}

// One value at a time, and batches: two threads never draw one value, each sees its go up.
TEST_P(SequencesTest, TwoThreadsDrawingAtOnce)
{
    const struct {
        const char* sequence;
        int draws;
        int batch;  // 1: nextval, otherwise nextvals
    } cases[] = {{"SYSDBSEQUENCE", 100, 1}, {"BATCHSEQ", 10, 50}};
    for (const auto& c : cases) {
        sequences::create(db(), "SYSADM", c.sequence);
        std::vector<std::unique_ptr<Db>> conns;
        conns.push_back(source().connect());
        conns.push_back(source().connect());
        std::vector<std::vector<qint64>> drawn(conns.size());
        std::vector<std::string> errors(conns.size());
        std::vector<std::thread> threads;
        for (size_t t = 0; t < conns.size(); ++t)
            threads.emplace_back([&, t] {
                try {
                    for (int i = 0; i < c.draws; ++i) {
                        const std::vector<qint64> values =
                            c.batch == 1 ? std::vector<qint64>{sequences::nextval(*conns[t], "SYSADM", c.sequence)}
                                         : sequences::nextvals(*conns[t], "SYSADM", c.sequence, c.batch);
                        if (values.size() != size_t(c.batch)) throw DbError("a batch came short");
                        for (const qint64 v : values) {
                            if (!drawn[t].empty() && v <= drawn[t].back()) throw DbError("values went backwards");
                            drawn[t].push_back(v);
                        }
                    }
                } catch (const std::exception& e) {
                    errors[t] = e.what();
                }
            });
        for (std::thread& th : threads) th.join();
        std::vector<qint64> all;
        for (size_t t = 0; t < conns.size(); ++t) {
            EXPECT_EQ(errors[t], "") << c.sequence;
            all.insert(all.end(), drawn[t].begin(), drawn[t].end());
        }
        EXPECT_EQ(all.size(), size_t(c.draws * c.batch) * conns.size()) << c.sequence;
        expectOneEach(all);
    }
}

// A batch of numbers costs what one number costs: one statement on PostgreSQL.
TEST_P(SequencesTest, NextvalsDrawsABatchInOneStatement)
{
    sequences::create(db(), "SYSADM", "SYSDBSEQUENCE");
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 1);
    CountingDb counting(source().connect());
    const std::vector<qint64> one = sequences::nextvals(counting, "SYSADM", "SYSDBSEQUENCE", 1);
    const qint64 perDraw = counting.statements;
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front(), 2);

    counting.statements = 0;
    const std::vector<qint64> many = sequences::nextvals(counting, "SYSADM", "SYSDBSEQUENCE", 200000);
    EXPECT_EQ(counting.statements, perDraw);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(counting.statements, 1);
    }
    ASSERT_EQ(many.size(), 200000u);
    EXPECT_EQ(many.front(), 3);
    EXPECT_EQ(many.back(), 200002);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
    EXPECT_EQ(std::adjacent_find(many.begin(), many.end()), many.end());
    EXPECT_EQ(sequences::currval(counting, "SYSADM", "SYSDBSEQUENCE"), 200002);
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 200003);

    // Nothing asked, nothing drawn; a missing sequence draws nothing either.
    counting.statements = 0;
    EXPECT_TRUE(sequences::nextvals(counting, "SYSADM", "SYSDBSEQUENCE", 0).empty());
    EXPECT_TRUE(sequences::nextvals(counting, "SYSADM", "SYSDBSEQUENCE", -5).empty());
    EXPECT_EQ(counting.statements, 0);
    EXPECT_THROW(sequences::nextvals(db(), "SYSADM", "NOSUCHSEQ", 10), DbError);
    EXPECT_EQ(sequences::nextval(db(), "SYSADM", "SYSDBSEQUENCE"), 200004);
}

TAMVEX_ON_ENGINES(SequencesTest);

}  // namespace
}  // namespace tamvex
